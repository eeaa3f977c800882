/*
 * Per-frame animations that write straight to their own object's transform. The facing and
 * spinning parts work out a rotation each frame from a looked-up object or from the frame time.
 * The recoil is a small state machine: toop_effect_start sets fire and a full scale, and on_frame
 * shortens the barrel, clears fire and lets it grow back.
 */
#include "armour/gun_animations.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/world.h"

namespace armour {

void charkheshLooleh::on_create() { go = engine::Ref<engine::SceneObject>(world().find("ShooterTankPowerFire")); }

void charkheshLooleh::on_frame() {
    if (!lookat) return;
    if (const engine::SceneObject* player = go.get())
        transform().set_rotation(engine::look(player->transform().position() - transform().position()));
}

void charkheshLooleh::describe(engine::Describe<charkheshLooleh>& d) {
    d.field("lookat", &charkheshLooleh::lookat).field("go", &charkheshLooleh::go);
}

void Charkhesh::on_frame() {
    // The down arrow holds the dish: a test key, so only with --dev-keys.
    if (world().dev_keys())
        if (const auto* input = world().service<engine::Input>()) {
            if (input->get_key_down("down")) becharkh = true;
            // Releasing the key also stops a part that was already spinning without it, and it
            // stays stopped until the next press.
            if (input->get_key_up("down")) {
                becharkh = false;
                return;
            }
        }
    if (!becharkh) return;
    engine::Transform& t = transform();
    // Multiplying on the right makes z the part's own axis. At 30 degrees per second a frame of
    // 0.02 s adds 0.6 degrees.
    t.set_local_rotation(t.local_rotation() * engine::angle_axis(speed * world().time().delta(), engine::Vec3(0, 0, 1)));
}

void Charkhesh::describe(engine::Describe<Charkhesh>& d) {
    d.field("becharkh", &Charkhesh::becharkh).field("speed", &Charkhesh::speed);
}

void ShelikToopTank::on_create() { currentScale = transform().local_scale(); }

void ShelikToopTank::toop_effect_start() {
    fire = true;
    scale = 1;
}

void ShelikToopTank::on_frame() {
    const float step = world().time().delta() * AghabNeshiniToop_Speed;
    const float shortest = std::clamp(AghabNeshiniToop, 0.0f, 1.0f);
    if (fire) {
        // With a shortest length of 0.7 and steps of 0.1, scale goes 1, 0.9, 0.8, 0.7; the next
        // frame clears fire and, through the block below, already grows back to 0.8.
        if (scale > shortest) scale = std::max(scale - step, shortest);
        else fire = false;
    }
    if (!fire) {
        if (scale >= 1) return;  // at rest: the barrel keeps whatever scale it was made with
        scale = std::min(scale + step, 1.0f);
    }
    transform().set_local_scale({currentScale.x, currentScale.y, currentScale.z * scale});
}

void ShelikToopTank::describe(engine::Describe<ShelikToopTank>& d) {
    d.field("AghabNeshiniToop", &ShelikToopTank::AghabNeshiniToop)
        .field("AghabNeshiniToop_Speed", &ShelikToopTank::AghabNeshiniToop_Speed)
        .field("scale", &ShelikToopTank::scale)
        .field("fire", &ShelikToopTank::fire)
        .field("currentScale", &ShelikToopTank::currentScale)
        .op("toop_effect_start", &ShelikToopTank::toop_effect_start);
}

}  // namespace armour
