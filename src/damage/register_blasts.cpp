/*
 * Enters the blast and debris components in the engine registry. It is a separate call from
 * register_components(), which does not make it, so a program that wants both groups has to call
 * both.
 */
#include "damage/ExpController.h"
#include "damage/ExplosionController.h"
#include "damage/ExplosiveObject.h"
#include "damage/FallDownExplode.h"
#include "damage/Fragmentation.h"
#include "damage/FragmentationMain.h"
#include "damage/MeshBreaker.h"
#include "damage/OrvelExplosion.h"
#include "damage/ShockOnExplosion.h"
#include "damage/ShockOnExplosionSangar.h"
#include "damage/WaveOfExplosionDistance.h"
#include "damage/delayDestroyedSmoke.h"
#include "engine/registry.h"

namespace damage {

// Blast waves, barrels, fireballs, pushes and debris.
void register_blasts() {
    using engine::registry;
    registry().add<WaveOfExplosionDistance>("WaveOfExplosionDistance");
    registry().add<ExpController>("ExpController");
    registry().add<ExplosiveObject>("ExplosiveObject");
    registry().add<ExplosionController>("ExplosionController");
    registry().add<OrvelExplosion>("OrvelExplosion");
    registry().add<ShockOnExplosion>("ShockOnExplosion");
    registry().add<ShockOnExplosionSangar>("ShockOnExplosionSangar");
    registry().add<Fragmentation>("Fragmentation");
    registry().add<FragmentationMain>("FragmentationMain");
    registry().add<MeshBreaker>("MeshBreaker");
    registry().add<FallDownExplode>("FallDownExplode");
    // The registered name keeps the lower-case first letter of the class. As above, type and
    // string are given separately, and the compiler does not check that they agree.
    registry().add<delayDestroyedSmoke>("delayDestroyedSmoke");
}

}  // namespace damage
