/*
 * Rolls an object at a steady rate while an arrow key is held, keeping the key state in two flags
 * between press and release. With both held the two equal turns cancel out.
 */
#include "aircraft/PlaneRotate.h"

#include "engine/input/input.h"
#include "engine/world.h"

namespace aircraft {

void PlaneRotate::on_frame() {
    if (const engine::Input* in = world().service<engine::Input>()) {
        if (in->get_key_down("down")) allow_downrotate = true;
        if (in->get_key_up("down")) allow_downrotate = false;
        if (in->get_key_down("up")) allow_uprotate = true;
        if (in->get_key_up("up")) allow_uprotate = false;
    }
    const float step = kRollSpeed * world().time().delta();
    if (allow_downrotate) transform().rotate({0, 0, step});
    if (allow_uprotate) transform().rotate({0, 0, -step});
}

}  // namespace aircraft
