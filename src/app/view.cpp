#include "app/view.h"

#include "engine/render/scene/collect_scene.h"

namespace app {

const engine::render::RenderFrame& View::build(const engine::World& world, int width, int height) {
    frame_.clear();
    engine::render::collect_scene(world, frame_, width, height);
    ui_.present(world, frame_, width, height);
    return frame_;
}

}  // namespace app
