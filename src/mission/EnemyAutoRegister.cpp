/*
 * Hands enemies to the radar's list by reference; being static, both functions also work for
 * objects without this component.
 */
#include "mission/EnemyAutoRegister.h"

#include "hud/EnemyIndicator.h"

namespace mission {

void EnemyAutoRegister::register_with_indicator(engine::SceneObject& enemy) {
    hud::EnemyIndicator::RegisterEnemy(enemy.ref());
}
void EnemyAutoRegister::unregister_from_indicator(engine::SceneObject& enemy) {
    hud::EnemyIndicator::UnregisterEnemy(enemy.ref());
}

}  // namespace mission
