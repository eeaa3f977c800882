// Enemy tanks, launchers, turrets and naval guns.
#include "armour/EnemyRocketLauncher.h"
#include "armour/ShootByTime.h"
#include "armour/TankRandomShooter.h"
#include "armour/TankShootController.h"
#include "armour/ToopPosition.h"
#include "armour/gun_animations.h"
#include "engine/registry.h"

namespace armour {

// Ties each component class to the name the registry knows it by. The strings repeat the class
// names letter for letter but are separate literals: renaming a class leaves its string unchanged,
// and changing a string breaks whatever refers to the component by that name.
void register_components() {
    using engine::registry;
    registry().add<TankShootController>("TankShootController");
    registry().add<TankRandomShooter>("TankRandomShooter");
    registry().add<EnemyRocketLauncher>("EnemyRocketLauncher");
    registry().add<ToopPosition>("ToopPosition");
    registry().add<ShootByTime>("ShootByTime");
    registry().add<EnemyShootByTime>("EnemyShootByTime");
    registry().add<charkheshLooleh>("charkheshLooleh");
    registry().add<Charkhesh>("Charkhesh");
    registry().add<ShelikToopTank>("ShelikToopTank");
}

}  // namespace armour
