#include "aircraft/EnemyMaker.h"

#include "aircraft/spawn_waves.h"
#include "engine/world.h"
#include "missiles/launcher_seams.h"

namespace aircraft {

void EnemyMaker::on_start() { current_time = static_cast<float>(world().time().time()); }

void EnemyMaker::on_frame() {
    const float now = static_cast<float>(world().time().time());
    if (now - current_time < static_cast<float>(EnemyBuildTime) || enemy_ctr >= NumberOfEnemy) return;
    current_time = now;
    enemies_.clear();
    world().find_all_with_tag("Enemy", enemies_);
    if (static_cast<int>(enemies_.size()) > MaxEnemyInScene) return;
    spawn();
}

void EnemyMaker::spawn() {
    const engine::SceneObject* tpl = EnemyType.get();
    if (!tpl) return;
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(EnemyType, transform().position(), transform().rotation());
    engine::SceneObject* enemy = copy.get();
    if (!enemy) return;
    missiles::next_number(enemy_ctr);
    if (tpl->name().starts_with("ScudLauncher")) {
        enemy->set_tag("Untagged");
        world().remove(*enemy, kScudLifetime);
    } else {
        enemy->set_tag("Enemy");
    }
    name_after(*enemy, *tpl, enemy_ctr);
    hand_route(object(), *enemy);
}

void EnemyMaker::describe(engine::Describe<EnemyMaker>& d) {
    d.field("NumberOfEnemy", &EnemyMaker::NumberOfEnemy)
        .field("MaxEnemyInScene", &EnemyMaker::MaxEnemyInScene)
        .field("EnemyBuildTime", &EnemyMaker::EnemyBuildTime)
        .field("EnemyType", &EnemyMaker::EnemyType)
        .field("enemy_ctr", &EnemyMaker::enemy_ctr)
        .field("current_time", &EnemyMaker::current_time);
}

}  // namespace aircraft
