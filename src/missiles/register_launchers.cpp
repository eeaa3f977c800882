/*
 * Adds the launcher, weapon selection and target lock components to the same registry as the
 * homing classes, one string key for each type. A new component of this group needs both its
 * include and its line here.
 */
#include "engine/registry.h"
#include "missiles/AutoKheibarShootTime.h"
#include "missiles/ChangeWeapon.h"
#include "missiles/FireNewMissile.h"
#include "missiles/KheibarShooter.h"
#include "missiles/KheibarTargetPointer.h"
#include "missiles/KhordadBottonHandler.h"
#include "missiles/MissileMaker.h"
#include "missiles/TankRocketLauncher_Ov.h"
#include "missiles/TargetLock.h"
#include "missiles/khordadShooter.h"

namespace missiles {

// The player's launchers, the weapon selector and the target lock.
void register_launchers() {
    using engine::registry;
    registry().add<ChangeWeapon>("ChangeWeapon");
    registry().add<TankRocketLauncher_Ov>("TankRocketLauncher_Ov");
    registry().add<KheibarShooter>("KheibarShooter");
    registry().add<AutoKheibarShootTime>("AutoKheibarShootTime");
    registry().add<khordadShooter>("khordadShooter");
    // The key repeats the class's spelling letter for letter; correcting the string alone would
    // change the name it is registered under.
    registry().add<KhordadBottonHandler>("KhordadBottonHandler");
    registry().add<TargetLock>("TargetLock");
    registry().add<KheibarTargetPointer>("KheibarTargetPointer");
    registry().add<MissileMaker>("MissileMaker");
    registry().add<FireNewMissile>("FireNewMissile");
}

}  // namespace missiles
