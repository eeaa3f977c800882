// The first-person kit's pieces, registered under the names the scenes use.
#include "engine/registry.h"
#include "platform/fps_kit/BreakableObject.h"
#include "platform/fps_kit/CharacterDamage.h"
#include "platform/fps_kit/FPSWalker.h"
#include "platform/fps_kit/IronSights.h"
#include "platform/fps_kit/ItemImpact.h"
#include "platform/fps_kit/KitBullet.h"
#include "platform/fps_kit/MineExplosion.h"
#include "platform/fps_kit/NPCWeapon.h"
#include "platform/fps_kit/PlayerHitPoints.h"
#include "platform/fps_kit/PlayerWeapon.h"

namespace platform {

// Each string is a key that scenes refer to, so it has to stay the same when its C++ class is
// renamed. NpcTargeting has no entry because it serves as a base for the game's own soldier brain.
void register_fps_kit() {
    using engine::registry;
    registry().add<PlayerHitPoints>("PlayerHitPoints");
    registry().add<FPSWalker>("FPSWalker");
    // ClimbVolume, like WorldRecenter below, has no header of its own name and comes in through
    // another piece's.
    registry().add<ClimbVolume>("ClimbVolume");
    registry().add<PlayerWeapon>("PlayerWeapon");
    registry().add<IronSights>("IronSights");
    registry().add<WorldRecenter>("WorldRecenter");
    registry().add<KitBullet>("KitBullet");
    registry().add<NPCWeapon>("NPCWeapon");
    registry().add<CharacterDamage>("CharacterDamage");
    registry().add<BreakableObject>("BreakableObject");
    registry().add<MineExplosion>("MineExplosion");
    registry().add<ItemImpact>("ItemImpact");
}

}  // namespace platform
