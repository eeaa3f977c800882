/*
 * Turns four keys into a constant force on its own object. on_start adds the force component, and
 * on_frame updates the key flags and then writes the force for the flags that are set.
 */
#include "aircraft/MoveJet.h"

#include "engine/input/input.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"

namespace aircraft {
namespace {

void follow_key(const engine::Input& in, const char* key, bool& flag) {
    // Flags change only on press and release, so they hold their value in between.
    if (in.get_key_down(key)) flag = true;
    if (in.get_key_up(key)) flag = false;
}

}  // namespace

void MoveJet::on_start() { push_ = engine::Ref<engine::ConstantForce>(object().add_component<engine::ConstantForce>()); }

void MoveJet::on_frame() {
    if (const engine::Input* in = world().service<engine::Input>()) {
        follow_key(*in, "w", forward);
        follow_key(*in, "s", back);
        follow_key(*in, "a", left);
        follow_key(*in, "d", right);
    }
    engine::ConstantForce* push = push_.get();
    if (!push) return;
    const float f = static_cast<float>(speed);
    // Each line replaces the whole force, so directions do not add up and the last one set wins:
    // with speed 5, W and D together give (5, 0, 0).
    if (forward) push->force = {0, 0, f};
    if (back) push->force = {0, 0, -f};
    if (left) push->force = {-f, 0, 0};
    if (right) push->force = {f, 0, 0};
}

void MoveJet::describe(engine::Describe<MoveJet>& d) {
    d.field("forward", &MoveJet::forward)
        .field("back", &MoveJet::back)
        .field("left", &MoveJet::left)
        .field("right", &MoveJet::right)
        .field("speed", &MoveJet::speed);
}

}  // namespace aircraft
