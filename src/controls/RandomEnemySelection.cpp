/*
 * Waits until the interval is over and no enemy is held, then draws one tagged object at random
 * and hands it to the friendly soldiers.
 */
#include "controls/RandomEnemySelection.h"

#include "controls/links.h"

namespace controls {

// Counting from the start delays the first pick by rate seconds.
void RandomEnemySelection::on_start() { ti = static_cast<float>(world().time().time()); }

void RandomEnemySelection::on_frame() {
    const float now = static_cast<float>(world().time().time());
    if (now - ti < rate || enemy) return;
    found_.clear();
    world().find_all_with_tag("Enemy", found_);
    gos.resize(found_.size());
    for (size_t i = 0; i < found_.size(); ++i) gos[i] = engine::Ref<engine::SceneObject>(found_[i]);
    if (found_.empty()) return;
    // Needs range to leave out its upper end: 3 enemies give index 0 to 2.
    engine::SceneObject* pick = found_[static_cast<size_t>(world().random().range(0, static_cast<int>(found_.size())))];
    if (pick->name().starts_with("BigShip")) return;  // another pick next frame
    // ti moves on a successful pick alone, so an empty search is repeated next frame.
    ti = now;
    enemy = pick;
    set_friend_soldiers_target(world(), *pick);
}

void RandomEnemySelection::describe(engine::Describe<RandomEnemySelection>& d) {
    d.field("enemy", &RandomEnemySelection::enemy)
        .field("ti", &RandomEnemySelection::ti)
        .field("rate", &RandomEnemySelection::rate)
        .field("gos", &RandomEnemySelection::gos);
}

}  // namespace controls
