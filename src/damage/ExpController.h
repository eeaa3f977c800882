#pragma once
// The fire holder a blast wave leaves behind: 0.1 s later it sets fire to everything in
// range, larger near the centre, and goes.
#include <tuple>
#include <vector>

#include "engine/describe.h"

namespace engine {
class Collider;
}

namespace damage {

class ExpController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> fire;
    float distance = 10;
    float damageByDistance = 100;  // copied from the blast; not used

    void Init(engine::Ref<engine::SceneObject> fire_template);

    static void describe(engine::Describe<ExpController>& d);
    // A pooled copy rebuilt in this one's memory keeps the room of its list.
    auto reused_buffers() { return std::tie(found_); }

private:
    engine::Routine spread();
    std::vector<engine::Collider*> found_;
};

}  // namespace damage
