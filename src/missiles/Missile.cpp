/*
 * Each frame before hand-over checks for a press, then checks the height. A press sets a constant
 * upward force, adding the force component when it is missing, and plays a clip if one is set.
 * Once the height is reached, done makes later frames return at once.
 */
#include "missiles/Missile.h"

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "missiles/HomingMissileC.h"

namespace missiles {

void Missile::on_frame() {
    if (done) return;
    const engine::Input* input = world().service<engine::Input>();
    if (input && input->get_button_down("Fire1")) {
        // One push component: a second press renews it rather than doubling it.
        engine::ConstantForce* push = get_component<engine::ConstantForce>();
        if (!push) push = &world().add<engine::ConstantForce>(object());
        push->force = engine::Vec3(0, static_cast<float>(Shetab), 0);
        if (!audio.empty())
            if (const auto& clip = audio.resolve(world()))
                engine::audio(world()).play_clip_at_point(clip, transform().position(), 0.2f);
    }
    // Exactly 500 already hands over, since only lower heights return. A press in that same frame
    // still plays its clip, but its force is zeroed below.
    if (transform().position().y < kHandOverHeight) return;
    done = true;
    if (auto* push = get_component<engine::ConstantForce>()) push->force = engine::Vec3(0.0f);
    if (auto* homing = get_component<HomingMissileC>()) homing->set_enabled(true);
}

void Missile::describe(engine::Describe<Missile>& d) {
    d.field("Shetab", &Missile::Shetab).field("audio", &Missile::audio).field("done", &Missile::done);
}

}  // namespace missiles
