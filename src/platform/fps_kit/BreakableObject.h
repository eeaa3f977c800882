#pragma once
// The first-person kit's breakable (a crate, a pane): damage wears its hit points down; at 0
// its broken copy takes its place, it plays its sound and is removed.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace platform {

class BreakableObject : public engine::Component {
public:
    float hitPoints = 50;
    engine::Ref<engine::SceneObject> brokenObject;  // template copied in its place (none: nothing)
    float brokenLifeTime = 8;                       // seconds the pieces stay
    engine::ClipRef breakSound;
    bool broken = false;

    void ApplyDamage(float amount);

    static void describe(engine::Describe<BreakableObject>& d);
};

}  // namespace platform
