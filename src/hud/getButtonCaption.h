#pragma once
// A stage button that shows what its stage is about: the text of its child "note" goes to
// the screen's "StageDescription" when the button is pressed.
#include <string>

#include "engine/describe.h"

namespace hud {

class getButtonCaption : public engine::Component {
public:
    engine::Ref<engine::SceneObject> captionObjet;  // kept for scenes that set it; nothing reads it
    std::string text;  // the note's text as written (logical order), taken at start

    void on_start();
    void setStageDescription();
    static void describe(engine::Describe<getButtonCaption>& d) {
        d.field("captionObjet", &getButtonCaption::captionObjet)
            .field("text", &getButtonCaption::text)
            .op("setStageDescription", &getButtonCaption::setStageDescription);
    }
};

}  // namespace hud
