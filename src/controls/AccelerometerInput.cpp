/*
 * Maps device x to the object's x and negated device z to its z, leaving y out.
 */
#include "controls/AccelerometerInput.h"

#include "engine/input/input.h"

namespace controls {

void AccelerometerInput::on_frame() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    const engine::Vec3 a = input->acceleration();
    transform().translate({a.x, 0, -a.z});
}

}  // namespace controls
