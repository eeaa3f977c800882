/*
 * Shows a health bar next to a target while it is near the screen centre. on_create registers the
 * target and reads its full health, from EnemyHealth or else from the kit's soldier. on_frame
 * projects the target's position, decides whether the bar is available and stores its corner and
 * current health; on_gui only draws from those values. A dead target is never available.
 */
#include "damage/LifeBar.h"

#include <cmath>

#include "damage/EnemyHealth.h"
#include "damage/screen_projection.h"
#include "engine/gui/gui.h"
#include "engine/render/scene/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "mission/results.h"
#include "platform/fps_kit/CharacterDamage.h"
#include "shared/counter_text.h"
#include "shared/targets.h"
#include "state/PauseManagerOrvel.h"

namespace damage {

namespace {

const engine::render::TextureRef& solid(bool green) {
    // Both one-pixel textures are made on the first call and then shared by all bars without a
    // sprite of their own.
    static const engine::render::TextureRef g =
        std::make_shared<engine::render::Texture>(engine::render::Texture::solid(1, 1, {0, 1, 0, 1}));
    static const engine::render::TextureRef r =
        std::make_shared<engine::render::Texture>(engine::render::Texture::solid(1, 1, {1, 0, 0, 1}));
    return green ? g : r;
}

const engine::render::TextureRef& texture_of(const engine::Sprite& s, bool green) {
    return s.texture ? s.texture : solid(green);
}

// A soldier of the on-foot stages has the kit's hit points instead of EnemyHealth.
const platform::CharacterDamage* living_soldier(const engine::SceneObject& o) {
    const auto* soldier = o.get_component<platform::CharacterDamage>();
    return soldier && !soldier->dead ? soldier : nullptr;
}

// Rounds up so that a soldier with 0.2 hit points left shows 1, not 0.
int rounded_up(float hp) { return shared::to_int_clamped(std::ceil(static_cast<double>(hp))); }

// a * b / c in integers, 0 for a zero divisor, saturated.
int scaled(int a, long long b, int c) {
    if (c == 0) return 0;
    // Multiplies in 64 bits before dividing, so small fractions are not lost: 100 * 20 / 80 gives
    // 25.
    return shared::saturate(static_cast<long long>(a) * b / c);
}

}  // namespace

void LifeBar::on_create() {
    engine::World& w = world();
    mission::target_came_into_play(w);
    // The function passed along tells whether the target still lives, by either kind of hit
    // points.
    shared::enter_target(*this, [](const engine::Component& bar) {
        return living_health(&bar.object()) != nullptr || living_soldier(bar.object()) != nullptr;
    });
    cam = w.find_with_tag("MainCamera");
    // The health at creation serves as the maximum, as EnemyHealth has no separate one; a soldier
    // brings its own.
    if (EnemyHealth* health = get_component<EnemyHealth>()) maxHealth = curHealth = health->health;
    else if (const auto* soldier = living_soldier(object())) {
        maxHealth = rounded_up(soldier->maxHitPoints);
        curHealth = rounded_up(soldier->hitPoints);
    }
    if (w.scene_name() != "UI_New")
        if (engine::SceneObject* t = w.find("Tozihat")) Tozihat = t->get_component<platform::RtlText>();
}

void LifeBar::on_removed(engine::RemoveReason reason) {
    // Acts on a scene unload only; a target removed in play does not reach this call.
    if (reason == engine::RemoveReason::SceneUnload) mission::targets_unloaded(world());
}

void LifeBar::on_frame() {
    engine::SceneObject* camera = cam.get();
    if (!camera) return;
    // The screen's current size: a resize or a switch to full screen moves the crosshair.
    const engine::Vec2 screen = engine::ui_screen_size(world());
    center = {std::floor(screen.x / 2), std::floor(screen.y / 2)};
    // The camera component is looked up again only when the object behind cam changes, not every
    // frame.
    if (!camera_ || !(camera_of_ == camera->handle())) {
        camera_ = camera->get_component<engine::Camera>();
        camera_of_ = camera->handle();
    }
    const std::optional<engine::Vec3> at = world_to_screen_point(*camera, camera_.get(), transform().position(), screen);
    EnemyHealth* own = health_.get();
    // The cached pointer is refreshed when it is gone or belongs to another object.
    if (!own || &own->object() != &object()) health_ = own = get_component<EnemyHealth>();
    EnemyHealth* health = own && !own->dead() ? own : nullptr;
    // The kit's soldier is consulted only when there is no living EnemyHealth.
    const platform::CharacterDamage* soldier = health ? nullptr : living_soldier(object());
    // Nothing behind the camera, and nothing for a target already destroyed.
    if (!at || !(health || soldier)) {
        available = false;
        return;
    }
    playerScreen = {at->x, at->y};
    // Measured in screen pixels from the centre; exactly 50 is already too far.
    available = glm::length(engine::Vec2(at->x, at->y) - center) < 50;
    if (available) {
        curHealth = health ? health->health : rounded_up(soldier->hitPoints);
        if (platform::RtlText* t = Tozihat.get()) t->set_text(description);
    }
    // The corner lies 10 pixels right of the target. Projected y runs up from the bottom and the
    // GUI's runs down from the top, hence the flip: on a screen 1080 high, y = 540 gives top =
    // 520.
    left = shared::saturate(static_cast<long long>(shared::to_int_clamped(at->x)) + 10);
    top = shared::saturate(static_cast<long long>(shared::to_int_clamped(screen.y)) -
                            shared::to_int_clamped(at->y) - 20);
}

void LifeBar::on_gui(engine::Gui& gui) {
    // Nothing is drawn while the game is paused or the results are showing.
    if (state::PauseManagerOrvel::IsPaused(world()) || !available || mission::results_showing(world())) return;
    const auto f = [](long long v) { return static_cast<float>(v); };
    // Green is drawn at full width first; the red part then covers what was lost, so this order
    // matters.
    gui.draw_texture({f(left), f(top), f(WidthInPixel), f(HeightInPixel)}, texture_of(GreenhealthBar, true));
    const int lost = shared::saturate(static_cast<long long>(maxHealth) - curHealth);
    // With a width of 100, maxHealth 80 and curHealth 20, red starts 25 pixels in and is 75 wide.
    // A maxHealth of 0 gives red no width.
    gui.draw_texture({f(static_cast<long long>(left) + scaled(WidthInPixel, curHealth, maxHealth)), f(top),
                      f(scaled(WidthInPixel, lost, maxHealth)), f(HeightInPixel)},
                     texture_of(RedhealthBar, false));
}

void LifeBar::describe(engine::Describe<LifeBar>& d) {
    // The scene's field "name" fills the member description, the text shown in Tozihat; renaming
    // the string would break the link to scene data.
    d.field("maxHealth", &LifeBar::maxHealth)
        .field("curHealth", &LifeBar::curHealth)
        .field("cam", &LifeBar::cam)
        .field("GreenhealthBar", &LifeBar::GreenhealthBar)
        .field("RedhealthBar", &LifeBar::RedhealthBar)
        .field("name", &LifeBar::description)
        .field("left", &LifeBar::left)
        .field("top", &LifeBar::top)
        .field("playerScreen", &LifeBar::playerScreen)
        .field("WidthInPixel", &LifeBar::WidthInPixel)
        .field("HeightInPixel", &LifeBar::HeightInPixel)
        .field("min_dis", &LifeBar::min_dis)
        .field("center", &LifeBar::center)
        .field("available", &LifeBar::available)
        .field("Tozihat", &LifeBar::Tozihat);
}

}  // namespace damage
