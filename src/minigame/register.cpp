// Registers the brick-and-ball mini-game's components.
#include "engine/registry.h"
#include "minigame/AjorMakerScript.h"
#include "minigame/BallMaker.h"
#include "minigame/BallMove.h"
#include "minigame/ColliderOut.h"
#include "minigame/CornetCollider.h"
#include "minigame/DestroyCube.h"
#include "minigame/DrawLine.h"
#include "minigame/LeftRightCollider.h"
#include "minigame/LeftRightWallTrigger.h"
#include "minigame/LifeOfAjor.h"
#include "minigame/TopBottomCollider.h"
#include "minigame/TurretController.h"
#include "minigame/UpDownWallTrigger.h"
#include "minigame/WorldLabel.h"

namespace minigame {

// Adds the component types to the shared engine registry, each under a string equal to its class
// name. The registry is taken by reference, so the entries land in the shared object and not in a
// local copy. A new component needs both its include above and a line here. The string is
// independent of the type, so renaming a class does not change its registered name.
void register_components() {
    engine::Registry& r = engine::registry();
    r.add<BallMaker>("BallMaker");
    r.add<BallMove>("BallMove");
    r.add<TopBottomCollider>("TopBottomCollider");
    r.add<LeftRightCollider>("LeftRightCollider");
    r.add<CornetCollider>("CornetCollider");
    r.add<LeftRightWallTrigger>("LeftRightWallTrigger");
    r.add<UpDownWallTrigger>("UpDownWallTrigger");
    r.add<ColliderOut>("ColliderOut");
    r.add<LifeOfAjor>("LifeOfAjor");
    r.add<AjorMakerScript>("AjorMakerScript");
    r.add<DestroyCube>("DestroyCube");
    r.add<TurretController>("TurretController");
    r.add<DrawLine>("DrawLine");
    r.add<WorldLabel>("WorldLabel");
}

}  // namespace minigame
