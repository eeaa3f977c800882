/*
 * Each command finds its box by name and hands it a random rotation vector no longer than 50.
 */
#include "controls/Buttonleft.h"

#include "controls/links.h"

namespace controls {

void Buttonleft::spin(std::string_view box) {
    engine::SceneObject* o = world().find(box);
    if (!o) return;
    set_rotation_direction(*o, world().random().inside_unit_sphere() * 50.0f);
}

void Buttonleft::RotateBoxLeft() { spin("leftbox"); }
void Buttonleft::RotateBoxRight() { spin("rightbox"); }

}  // namespace controls
