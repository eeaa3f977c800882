#include "controls/ChatrMouseDown.h"

#include "controls/links.h"
#include "controls/pointers.h"

namespace controls {

void ChatrMouseDown::on_frame() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    for (int i = 0; i < input->touch_count(); ++i) {
        const engine::Touch& t = input->touch(i);
        if (t.phase != engine::TouchPhase::Began) continue;
        const auto hit = pick(world(), t.position);
        // By name: another object of the same name counts too.
        if (hit && hit->object && hit->object->name() == name()) fire_friend_launcher(world(), object());
    }
}

}  // namespace controls
