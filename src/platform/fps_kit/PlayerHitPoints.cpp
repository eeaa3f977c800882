/*
 * Keeps a float of hit points in step with an integer counter shown in a text. Frames after the
 * first look for a drop in the counter, while damage and healing change the float and then write
 * the rounded figure out. shown_ joins the two directions: it holds the last figure seen, so a
 * figure written here is not mistaken for an outside change.
 */
#include "platform/fps_kit/PlayerHitPoints.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/world.h"
#include "platform/fps_kit/life_text.h"

namespace platform {

void PlayerHitPoints::on_frame() {
    if (!started_) {
        started_ = true;
        lifeObj = world().find("Life");
        if (std::optional<int> life = read_life(lifeObj.get())) {
            maxHitPoints = hitPoints = static_cast<float>(*life);
            shown_ = *life;
        } else {
            write_life();
        }
        return;
    }
    std::optional<int> life = read_life(lifeObj.get());
    if (!life) return;
    // With 62.4 points the counter shows 63: reading 63 leaves the fraction alone, reading 60 sets
    // 60. A higher figure never heals; it only becomes the new mark.
    if (*life < shown_) hitPoints = static_cast<float>(*life);
    shown_ = *life;
}

void PlayerHitPoints::ApplyDamage(float amount) {
    const engine::Store& store = world().store();
    if (store.get_string("FullLife") != "False" || store.get_string("FullOption") != "False") return;
    take(amount);
}

void PlayerHitPoints::apply_fatal_damage(float amount) { take(amount); }

void PlayerHitPoints::take(float amount) {
    // The negated test also turns away NaN.
    if (!(amount > 0) || dead()) return;
    hitPoints -= amount;
    write_life();
}

void PlayerHitPoints::HealPlayer(float amount) {
    if (!(amount > 0) || dead()) return;
    hitPoints = std::min(hitPoints + amount, maxHitPoints);
    write_life();
}

void PlayerHitPoints::write_life() {
    // Rounded up, so that a living player never shows 0 (which the stage reads as the loss).
    const double up = std::ceil(static_cast<double>(hitPoints));
    // Clamped first, because casting a double outside int's range is undefined.
    shown_ = static_cast<int>(std::clamp(up, -2147483648.0, 2147483647.0));
    write_life_text(lifeObj.get(), shown_);
}

void PlayerHitPoints::use_item(engine::SceneObject& item) { world().send_message(item, "PickUpItem"); }

void PlayerHitPoints::describe(engine::Describe<PlayerHitPoints>& d) {
    d.field("hitPoints", &PlayerHitPoints::hitPoints)
        .field("maxHitPoints", &PlayerHitPoints::maxHitPoints)
        .field("lifeObj", &PlayerHitPoints::lifeObj)
        .op("ApplyDamage", &PlayerHitPoints::ApplyDamage)
        .op("HealPlayer", &PlayerHitPoints::HealPlayer);
}

}  // namespace platform
