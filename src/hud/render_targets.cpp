#include "hud/render_targets.h"

#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace hud {

namespace {
// Render target ids handed out to these cameras, one world's worth.
struct ScreenTargets {
    int next = 0x5c000001;  // far from the small ids scenes write by hand
};
}  // namespace

void textureRendererSizeMatcher::on_start() {
    auto* camera = get_component<engine::Camera>();
    if (!camera) return;
    const engine::Vec2 screen = engine::ui_screen_size(world());
    rt = world().service_or_make<ScreenTargets>().next++;
    camera->target_texture = rt;
    camera->target_width = static_cast<int>(screen.x);
    camera->target_height = static_cast<int>(screen.y);
}

}  // namespace hud
