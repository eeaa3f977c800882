/*
 * Adds the homing missiles and their helper components to the engine's registry, each under a
 * string equal to its class name. The string is written separately from the type, so renaming a
 * class leaves its key unchanged until the string is edited too.
 */
#include "engine/registry.h"
#include "missiles/EnableNewHoming.h"
#include "missiles/GuidedMissile.h"
#include "missiles/HasSelected.h"
#include "missiles/HomingKhordad.h"
#include "missiles/HomingMissileC.h"
#include "missiles/HomingRocket.h"
#include "missiles/LookatTargetAndMissile.h"
#include "missiles/Missile.h"
#include "missiles/MissileRotation.h"
#include "missiles/MissileSmoks.h"
#include "missiles/checkDistanceToTarget.h"
#include "missiles/kill.h"
#include "missiles/newHomin.h"
#include "missiles/newHominBig.h"
#include "missiles/newHominEnemy.h"
#include "missiles/newHominShip.h"
#include "missiles/newHomingKheibarShekan.h"
#include "missiles/smoke.h"

namespace missiles {

// Homing guidance, its companions and the simple homers.
void register_homing() {
    using engine::registry;
    // newHomin, newHominEnemy, newHominBig, newHominShip and newHomingKheibarShekan share the
    // HomingFamily base, yet each needs its own entry.
    registry().add<newHomin>("newHomin");
    registry().add<HomingKhordad>("HomingKhordad");
    registry().add<newHominEnemy>("newHominEnemy");
    registry().add<newHominBig>("newHominBig");
    registry().add<newHominShip>("newHominShip");
    registry().add<newHomingKheibarShekan>("newHomingKheibarShekan");
    registry().add<kill>("kill");
    // newHominBig looks for this component on ships to read and set their claim; a ship without it
    // can be targeted but not claimed.
    registry().add<HasSelected>("HasSelected");
    registry().add<checkDistanceToTarget>("checkDistanceToTarget");
    registry().add<EnableNewHoming>("EnableNewHoming");
    registry().add<HomingRocket>("HomingRocket");
    registry().add<HomingMissileC>("HomingMissileC");
    registry().add<Missile>("Missile");
    registry().add<GuidedMissile>("GuidedMissile");
    registry().add<LookatTargetAndMissile>("LookatTargetAndMissile");
    registry().add<MissileRotation>("MissileRotation");
    registry().add<smoke>("smoke");
    registry().add<MissileSmoks>("MissileSmoks");
}

}  // namespace missiles
