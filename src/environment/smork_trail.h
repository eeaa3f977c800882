#pragma once
// Blast debris: falls under gravity with a smoke trail of random width and length after one
// small random push, and goes a few seconds later.
#include "engine/describe.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/world.h"

namespace environment {

class smork_trail : public engine::Component {
public:
    float force = 0;  // the push's largest component
    engine::Ref<engine::TrailRenderer> trailRenderer;

    void on_start();
    static void describe(engine::Describe<smork_trail>& d) {
        d.field("force", &smork_trail::force).field("trailRenderer", &smork_trail::trailRenderer);
    }
};

}  // namespace environment
