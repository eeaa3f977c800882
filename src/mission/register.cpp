/*
 * One call enters the mission components, and a few shared ones, in the engine's registry under
 * string names. Each string is separate from its C++ type, so renaming a class does not change the
 * name it is registered under.
 */
#include "engine/registry.h"
#include "mission/ChangeLevel.h"
#include "mission/EnemyAutoRegister.h"
#include "mission/GameTimer.h"
#include "mission/PauseManager.h"
#include "mission/ScoreCalculate.h"
#include "mission/Targets_Dest.h"
#include "mission/TimerDownCounter.h"
#include "mission/TotalWeaponeFired.h"
#include "mission/WhichLevel.h"
#include "shared/markers.h"

namespace mission {

// A new component needs both its header above and a line here to be registered by this call.
void register_components() {
    using engine::registry;
    // Outcome, results, clocks and counters.
    registry().add<TotalWeaponeFired>("TotalWeaponeFired");
    // This and the next four differ only in the FiredCounts field that their shared FiredCounter
    // base raises on start.
    registry().add<BulletCounter>("BulletCounter");
    registry().add<RocketCounter>("RocketCounter");
    registry().add<DroneCounter>("DroneCounter");
    registry().add<KheibarCounter>("KheibarCounter");
    registry().add<KhordadCounter>("KhordadCounter");
    registry().add<ChangeLevel>("ChangeLevel");
    registry().add<TimerDownCounter>("TimerDownCounter");
    registry().add<GameTimer>("GameTimer");
    registry().add<Targets_Dest>("Targets_Dest");
    registry().add<ScoreCalculate>("ScoreCalculate");
    registry().add<PercentCalculate>("PercentCalculate");
    registry().add<WhichLevel>("WhichLevel");
    registry().add<EnemyAutoRegister>("EnemyAutoRegister");
    registry().add<shared::TargetToBeDestroyed>("TargetToBeDestroyed");
    // Registers the shared type, which is separate from the bool member of the same name in
    // PauseManager.
    registry().add<shared::Shoarha>("Shoarha");

    // Pause and the in-mission menus.
    registry().add<PauseManager>("PauseManager");
    registry().add<shared::setting_pause>("setting_pause");
    registry().add<shared::NewBehaviourScript>("NewBehaviourScript");
}

}  // namespace mission
