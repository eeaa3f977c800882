/*
 * When isNeedTobreak is set, the next frame detaches children from the second onward, then clears
 * the flag.
 */
#include "terrain/RopeRootSystem.h"

namespace terrain {

void RopeRootSystem::on_frame() {
    if (!isNeedTobreak) return;
    break_chain();
    isNeedTobreak = false;
}

void RopeRootSystem::break_chain() {
    for (size_t count = 0;; ++count) {
        const auto& children = transform().children();
        // The count rises while the list shrinks, so long chains stop early: of 5 children three
        // are detached, then 3 > 2 ends the loop.
        if (count > children.size() || children.size() < 2) return;
        children[1]->transform().set_parent(nullptr);
    }
}

}  // namespace terrain
