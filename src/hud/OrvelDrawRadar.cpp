#include "hud/OrvelDrawRadar.h"

#include "engine/render/scene/render_assets.h"

#include <cmath>
#include <string_view>

#include "engine/render/scene/render_system.h"

namespace hud {

void OrvelDrawRadar::describe(engine::Describe<OrvelDrawRadar>& d) {
    d.field("radarLocation", &OrvelDrawRadar::radarLocation)
        .field("center_of_radar_object", &OrvelDrawRadar::center_of_radar_object)
        .field("_radarSize", &OrvelDrawRadar::_radarSize)
        .field("_radarCenter", &OrvelDrawRadar::_radarCenter)
        .field("radarTexture", &OrvelDrawRadar::radarTexture)
        .field("playertex", &OrvelDrawRadar::playertex)
        .field("abrams_texture", &OrvelDrawRadar::abrams_texture)
        .field("jeep_texture", &OrvelDrawRadar::jeep_texture)
        .field("Helicopter_texture", &OrvelDrawRadar::Helicopter_texture)
        .field("enemy_tank_texture", &OrvelDrawRadar::enemy_tank_texture)
        .field("landrover_Orvel_texture", &OrvelDrawRadar::landrover_Orvel_texture)
        .field("Scud_texture_missile", &OrvelDrawRadar::Scud_texture_missile)
        .field("scope", &OrvelDrawRadar::scope)
        .field("zoom", &OrvelDrawRadar::zoom)
        .field("small_circle_size", &OrvelDrawRadar::small_circle_size)
        .field("rotation_speed", &OrvelDrawRadar::rotation_speed)
        .field("angle", &OrvelDrawRadar::angle)
        .field("gos", &OrvelDrawRadar::gos)
        .field("available", &OrvelDrawRadar::available);
}

engine::Vec2 OrvelDrawRadar::center_for(RadarLocations location, int size, int width, int height) {
    // Whole-pixel halving, as the layout was authored; 64 bits so no size overflows.
    const long long half = size / 2;
    const long long w = width, h = height;
    long long x = 0, y = 0;
    switch (location) {
        case RadarLocations::TopLeft: x = half, y = half; break;
        case RadarLocations::TopCenter: x = w / 2, y = half; break;
        case RadarLocations::TopRight: x = w - half, y = half; break;
        case RadarLocations::BottomLeft: x = half, y = h - half; break;
        case RadarLocations::BottomCenter: x = w / 2, y = h - half; break;
        case RadarLocations::BottomRight: x = w - half, y = h - half; break;
        case RadarLocations::Left: x = half, y = h / 2; break;
        case RadarLocations::Center: x = w / 2, y = h / 2; break;
        case RadarLocations::Right: x = w - half, y = h / 2; break;
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The screen as it is now: after a resize or a switch to full screen the radar keeps its corner.
void OrvelDrawRadar::place() {
    int w = 0, h = 0;
    engine::screen_size(world(), w, h);
    _radarCenter = center_for(radarLocation, _radarSize, w, h);
}

void OrvelDrawRadar::on_start() {
    place();
    engine::World& wd = world();
    screen_ = engine::sprite_texture(wd, radarTexture);
    player_ = engine::sprite_texture(wd, playertex);
    abrams_ = engine::sprite_texture(wd, abrams_texture);
    jeep_ = engine::sprite_texture(wd, jeep_texture);
    helicopter_ = engine::sprite_texture(wd, Helicopter_texture);
    tank_ = engine::sprite_texture(wd, enemy_tank_texture);
    landrover_ = engine::sprite_texture(wd, landrover_Orvel_texture);
    scud_ = engine::sprite_texture(wd, Scud_texture_missile);
    scope_ = engine::sprite_texture(wd, scope);
}

void OrvelDrawRadar::on_frame() {
    angle += rotation_speed * world().time().delta();
    if (angle >= 360) angle = 0;  // back to 0, not to the remainder
}

const engine::render::TextureRef* OrvelDrawRadar::icon_for(const engine::SceneObject& enemy) const {
    const std::string_view n = enemy.name();
    if (n.starts_with("Abrams")) return &abrams_;
    if (n.starts_with("Jeep")) return &jeep_;
    if (n.starts_with("EnemyTankShooter")) return &tank_;
    if (n.starts_with("landrover_Orvel")) return &landrover_;
    if (n.starts_with("OrvelScudMissile")) return &scud_;
    if (n.starts_with("uh60")) return &helicopter_;
    return nullptr;
}

void OrvelDrawRadar::on_gui(engine::Gui& gui) {
    place();
    const float half = static_cast<float>(_radarSize / 2);
    const float side = static_cast<float>(_radarSize);
    const engine::Rect screen{_radarCenter.x - half, _radarCenter.y - half, side, side};
    gui.draw_texture(screen, screen_);
    const float s = static_cast<float>(small_circle_size);
    gui.draw_texture({_radarCenter.x - s, _radarCenter.y - s, 2 * s, 2 * s}, player_);

    draw_enemies(gui);

    const engine::Mat3 before = gui.matrix;
    gui.rotate_around_pivot(angle, _radarCenter);
    gui.draw_texture(screen, scope_);
    gui.matrix = before;  // the turn is the sweep's alone, not the next drawer's
}

void OrvelDrawRadar::draw_enemies(engine::Gui& gui) {
    found_.clear();
    world().find_all_with_tag("Enemy", found_);
    gos.resize(found_.size());
    for (size_t i = 0; i < found_.size(); ++i) gos[i] = engine::Ref<engine::SceneObject>(found_[i]);
    available = !found_.empty();
    const engine::SceneObject* own = center_of_radar_object.get();
    // Without the player's vehicle there is nothing to place icons around; a zero zoom
    // would put them at infinity.
    if (!available || !own || zoom == 0) return;

    const engine::Vec3 at = own->transform().position();
    // An icon sits at distance r and angle heading - atan2(dx, dz) (3.14 for pi, as the radar
    // always drew); r sin and r cos of that angle come from the heading's sine and cosine,
    // taken once, with no trigonometry per enemy.
    const float heading = own->transform().euler_angles().y * 3.14f / 180.0f;
    const float sin_h = std::sin(heading), cos_h = std::cos(heading);
    const float s = static_cast<float>(small_circle_size);
    for (const engine::SceneObject* enemy : found_) {
        const engine::render::TextureRef* icon = icon_for(*enemy);
        if (!icon) continue;
        const engine::Vec3 p = enemy->transform().position();
        const float dx = p.x - at.x, dz = p.z - at.z;
        const float across = sin_h * dz - cos_h * dx;  // r sin(angle)
        const float along = cos_h * dz + sin_h * dx;   // r cos(angle)
        gui.draw_texture({_radarCenter.x - s - across / zoom, _radarCenter.y - s - along / zoom, 2 * s, 2 * s}, *icon);
    }
}

}  // namespace hud
