#include "mission/EnemyAutoRegister.h"

namespace mission {

void EnemyAutoRegister::register_with_indicator(engine::SceneObject&) {}
void EnemyAutoRegister::unregister_from_indicator(engine::SceneObject&) {}

}  // namespace mission
