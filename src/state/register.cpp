/*
 * Ties component classes to the names under which the engine's registry knows them. The names are
 * separate strings, so renaming a class does not change its registered name, and a changed string
 * no longer matches whatever refers to the old one.
 */
#include <string>

#include "engine/registry.h"
#include "state/AddGiftCoin.h"
#include "state/BuyByCoin.h"
#include "state/CenarioOfStages.h"
#include "state/ChangeBuyText.h"
#include "state/ChangeLevelUI.h"
#include "state/CheckLockAndUnlockStage.h"
#include "state/CoinHolder.h"
#include "state/DiamondBuy.h"
#include "state/GamePrameter.h"
#include "state/LastUnlockedStageBtnAnimator.h"
#include "state/LoadingScreen46.h"
#include "state/LoadingText.h"
#include "state/NewBehaviourScript1.h"
#include "state/PauseManagerOrvel.h"
#include "state/SaveLevel.h"
#include "state/Stages.h"
#include "state/UpgradeBar.h"
#include "state/market_links.h"
#include "state/scene_movers.h"
#include "state/test_scene_links.h"
#include "state/weaponeCounter.h"

namespace state {

// The shared bases LoadingText and MainMenuButtons are not registered; only the classes derived
// from them are.
void register_components() {
    using engine::registry;
    // Stored game state and the equipment screen.
    registry().add<weaponeCounter>("weaponeCounter");
    registry().add<CoinHolder>("CoinHolder");
    registry().add<BuyByCoin>("BuyByCoin");
    registry().add<DiamondBuy>("DiamondBuy");
    registry().add<ChangeBuyText>("ChangeBuyText");
    registry().add<UpgradeBar>("UpgradeBar");
    registry().add<AddGiftCoin>("AddGiftCoin");
    registry().add<GamePrameter>("GamePrameter");
    // No included header bears this class's name; it is declared in one of the others.
    registry().add<PriceHolder>("PriceHolder");

    // Start-up, loading and the stage lists.
    registry().add<CenarioOfStages>("CenarioOfStages");
    registry().add<CheckLockAndUnlockStage>("CheckLockAndUnlockStage");
    registry().add<LastUnlockedStageBtnAnimator>("LastUnlockedStageBtnAnimator");
    registry().add<PauseManagerOrvel>("PauseManagerOrvel");
    registry().add<LoadingScreen46>("LoadingScreen46");
    // This and the next three derive from LoadingText and differ in what triggers the load;
    // load_bazi_loading does not share that base.
    registry().add<load_loading>("load_loading");
    registry().add<SceneLoader>("SceneLoader");
    registry().add<tamttt>("tamttt");
    registry().add<load_bazi>("load_bazi");
    registry().add<load_bazi_loading>("load_bazi_loading");
    registry().add<Stages>("Stages");
    // Stands outside the loop because one instance handles all nine stages and needs no number.
    registry().add<SaveLevelReset>("SaveLevelReset");
    for (int n = 1; n <= 9; ++n) {
        // One class goes in under nine names, and init gives each its own number. Without it
        // SaveLevel7 would keep the default 1 and open stage 1. The lambda copies n, since a
        // reference would outlive the loop variable.
        registry().add<SaveLevel>("SaveLevel" + std::to_string(n)).init([n](SaveLevel& s) { s.number = n; });
        registry().add<HideLoced>("HideLoced" + std::to_string(n)).init([n](HideLoced& h) { h.number = n; });
    }
    // Both menus carry the shared MainMenuButtons handlers, so a handler added there has to be
    // listed in describe_buttons to be described for NewBehaviourScript1.
    registry().add<ChangeLevelUI>("ChangeLevelUI");
    registry().add<NewBehaviourScript1>("NewBehaviourScript1");
    registry().add<NextUI>("NextUI");
    registry().add<TimeToGoNextLeve>("TimeToGoNextLeve");
    registry().add<ReturnToBack>("ReturnToBack");
    registry().add<GotoLevel>("GotoLevel");
    registry().add<ApplicationManager>("ApplicationManager");
    registry().add<loaind_code>("loaind_code");
    registry().add<LoadLevel>("LoadLevel");
    registry().add<menuTest>("menuTest");
    registry().add<ChangeLevelButton>("ChangeLevelButton");
    registry().add<eeeeeee>("eeeeeee");
    registry().add<StringArray>("StringArray");
    // These three come from market_links.h and open store pages.
    registry().add<CafeIntent>("CafeIntent");
    registry().add<MyketRate>("MyketRate");
    registry().add<openWeb>("openWeb");
    registry().add<Wall_Game_In_Amoozesh>("Wall_Game_In_Amoozesh");
    registry().add<GoToLevelN>("GoToLevelN");
    registry().add<MELORTAMRIN>("MELORTAMRIN");
}

}  // namespace state
