#pragma once
// Holders the scenes carry without behaviour of their own: `keepPosition` marks a gun
// model (`m4`, its own object, taken at start) for the first-person weapons to find;
// `LookatWithNoise` keeps the fields of an unused look-at.
#include <vector>

#include "engine/describe.h"

namespace controls {

class keepPosition : public engine::Component {
public:
    engine::Ref<engine::SceneObject> m4;
    void on_start() { m4 = &object(); }
    static void describe(engine::Describe<keepPosition>& d) { d.field("m4", &keepPosition::m4); }
};

class LookatWithNoise : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    std::string tagToLook;
    float random = 0;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    static void describe(engine::Describe<LookatWithNoise>& d) {
        d.field("target", &LookatWithNoise::target)
            .field("tagToLook", &LookatWithNoise::tagToLook)
            .field("random", &LookatWithNoise::random)
            .field("targets", &LookatWithNoise::targets);
    }
};

}  // namespace controls
