#pragma once
// The opening flight's title: when the plane or the camera enters this trigger, the mesh
// of "TextGroupBazi" is switched on.
#include "engine/describe.h"
#include "engine/physics/components/collider.h"

namespace hud {

class ShowTextInBesmeAllah : public engine::Component {
public:
    void on_trigger_enter(engine::Collider& other);
    static void describe(engine::Describe<ShowTextInBesmeAllah>&) {}
};

}  // namespace hud
