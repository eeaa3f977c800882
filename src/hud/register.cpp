#include "engine/registry.h"
#include "hud/AudioManager.h"
#include "hud/CircleFillUI.h"
#include "hud/EnemyIndicator.h"
#include "hud/OrvelDrawRadar.h"
#include "hud/Radar.h"
#include "hud/TargetIconHider.h"
#include "hud/hudManage.h"
#include "hud/warningAudioBlinker.h"

namespace hud {

void register_components() {
    using engine::registry;
    // Radar and target indicators.
    registry().add<OrvelDrawRadar>("OrvelDrawRadar");
    registry().add<Radar>("Radar");
    registry().add<EnemyIndicator>("EnemyIndicator");
    registry().add<warningAudioBlinker>("warningAudioBlinker");
    registry().add<AudioManager>("AudioManager");
    // Small helpers of the stage HUD.
    registry().add<CircleFillUI>("CircleFillUI");
    registry().add<TargetIconHider>("TargetIconHider");
    registry().add<hudManage>("hudManage");
}

}  // namespace hud
