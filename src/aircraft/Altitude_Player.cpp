#include "aircraft/Altitude_Player.h"

#include <charconv>

#include "engine/world.h"
#include "shared/counter_text.h"

namespace aircraft {

// Seven significant digits with the trailing zeros dropped: "300", "300.25", "0.3333333".
std::string altitude_text(float height) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, height, std::chars_format::general, 7).ptr;
    return std::string(buf, end);
}

void Altitude_Player::on_frame() {
    engine::SceneObject* v = world().find("ShooterTankPowerFire");
    if (!v) return;
    engine::Transform& t = v->transform();
    // The limits are tested before the step, so the vehicle passes one by a step at most.
    if (t.position().y < MinAltMojaz) god = false;
    const float step = speedALT * world().time().delta();
    if (t.position().y > MaxAltMojaz) goh = false;
    else if (goh) move(t, step);
    if (god) move(t, -step);
}

void Altitude_Player::move(engine::Transform& v, float dy) {
    v.set_position(v.position() + engine::Vec3(0, dy, 0));
    shared::write_text(txt.get(), altitude_text(v.position().y));
}

void Altitude_Player::describe(engine::Describe<Altitude_Player>& d) {
    d.field("txt", &Altitude_Player::txt)
        .field("MaxAltMojaz", &Altitude_Player::MaxAltMojaz)
        .field("MinAltMojaz", &Altitude_Player::MinAltMojaz)
        .field("speedALT", &Altitude_Player::speedALT)
        .field("goh", &Altitude_Player::goh)
        .field("god", &Altitude_Player::god)
        .field("Palyerws", &Altitude_Player::Palyerws)
        .op("UP_Altitude", &Altitude_Player::UP_Altitude)
        .op("Down_Altitude", &Altitude_Player::Down_Altitude);
}

}  // namespace aircraft
