// Soldiers, their shooters and spawners, and the glue of the stages fought on foot.
#include "engine/registry.h"
#include "infantry/AI.h"
#include "infantry/Bullet.h"
#include "infantry/CameraKick.h"
#include "infantry/InputControl.h"
#include "infantry/ScreenBullet.h"
#include "infantry/level_pieces.h"
#include "platform/fps_kit/KitInput.h"
#include "platform/fps_kit/NpcTargeting.h"

namespace infantry {

void register_components() {
    using engine::registry;
    // The enemy soldier and its bullets.
    registry().add<AI>("AI").index_as<platform::NpcTargeting>();
    registry().add<Bullet>("Bullet");
    registry().add<ShootBullet>("ShootBullet");
    registry().add<ScreenBullet>("ScreenBullet");
    registry().add<WaypointForSoldier>("WaypointForSoldier");
    // The player on foot: input, camera and the moving level pieces.
    registry().add<InputControl>("InputControl").index_as<platform::KitInput>();
    registry().add<CameraKick>("CameraKick");
    registry().add<MovingElevator>("MovingElevator");
    registry().add<MovingPlatform>("MovingPlatform");
    registry().add<ElevatorCrushCollider>("ElevatorCrushCollider");
    registry().add<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate");
    registry().add<ChainLink>("ChainLink");
}

}  // namespace infantry
