#include "hud/EnableWithDelay.h"

namespace hud {

void EnableWithDelay::on_start() { start_routine(enable_later()); }

engine::Routine EnableWithDelay::enable_later() {
    co_await engine::wait_seconds(delay);
    if (engine::SceneObject* c = child.get()) c->set_active(true);
    world().remove(*this);
}

void DelayMake::on_frame() {
    if (done_) return;
    ti += world().time().delta();
    if (ti < Delay) return;
    done_ = true;  // the removal takes effect at the end of the frame
    if (engine::SceneObject* c = child.get()) {
        c->set_active(true);
        c->transform().set_parent(nullptr);
    }
    world().remove(object());
}

}  // namespace hud
