#include "minigame/WorldLabel.h"

#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace minigame {

void WorldLabel::place() {
    auto* rect = get_component<engine::RectTransform>();
    const auto* canvas = object().get_component_in_parent<engine::Canvas>();
    const engine::Camera* camera = engine::Camera::main(world());
    if (!rect || !canvas || !camera) return;
    const engine::SceneObject* parent = canvas->object().transform().parent();
    const engine::SceneObject& target = parent ? *parent : canvas->object();
    // Camera screen points and canvas units both run up from the bottom left; the
    // interface may be laid out for another screen size than the one drawn at.
    const engine::Vec3 at = camera->world_to_screen_point(target.transform().position());
    const engine::Vec2 ui = engine::ui_screen_size(world());
    const engine::Vec2 drawn(static_cast<float>(camera->screen_width()), static_cast<float>(camera->screen_height()));
    rect->anchor_min = rect->anchor_max = engine::Vec2(0.0f);
    rect->anchored_position = engine::Vec2(at.x, at.y) * (ui / drawn) / canvas->scale_factor_for(ui);
}

}  // namespace minigame
