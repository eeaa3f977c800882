/*
 * Gathers the objects tagged "EnemypathTag" into a list local to on_start.
 */
#include "hud/hudManage.h"

#include <vector>

#include "engine/world.h"

namespace hud {

void hudManage::on_start() {
    std::vector<engine::SceneObject*> paths;
    world().find_all_with_tag("EnemypathTag", paths);
}

}  // namespace hud
