#pragma once
// A stock offer button: picks how many units the buy button brings and what it costs.
#include "engine/describe.h"

namespace state {

class ChangeBuyText : public engine::Component {
public:
    static constexpr engine::Color Grey{0.5f, 0.5f, 0.5f, 1};
    static constexpr engine::Color Green{0, 1, 0, 1};
    static constexpr engine::Color Black{0, 0, 0, 1};

    engine::Ref<engine::SceneObject> buyButton;

    void buttonText();

    static void describe(engine::Describe<ChangeBuyText>& d);
};

}  // namespace state
