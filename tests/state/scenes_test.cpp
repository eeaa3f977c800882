// The menu scenes load with the state components and lead from start-up to the menu.
#include "fixture.h"
#include "state/CenarioOfStages.h"

namespace state::test {
namespace {

TEST(StateScenes, EveryBuiltSceneLoadsAndStartUpReachesTheMainMenu) {
    register_all();
    engine::WorldOptions o;
    o.assets = SEPAR_ASSET_DIR;
    engine::testing::World world(std::move(o));
    for (const std::string& name : world.build_list()) EXPECT_NO_THROW(world.load_scene_now(name)) << name;
    world.load_scene_now("Startup");
    world.step(3);
    EXPECT_EQ(world.scene_build_index(), 8);
    world.step_seconds(3.5f);
    EXPECT_EQ(world.scene_name(), "MY_UI");
}

TEST(StateScenes, StageListBriefingsNameTheirStage) {
    register_all();
    engine::WorldOptions o;
    o.assets = SEPAR_ASSET_DIR;
    engine::testing::World world(std::move(o));
    world.load_scene_now("StageBuy");
    auto* cenario = world.object("Description").get_component<CenarioOfStages>();
    ASSERT_NE(cenario, nullptr);
    ASSERT_EQ(cenario->CenarioString.size(), 28u);
    for (int n = 1; n <= 28; ++n)
        EXPECT_EQ(cenario->CenarioString[static_cast<size_t>(n - 1)].rfind("مرحله " + std::to_string(n) + " - ", 0), 0u);
    auto tail = [&](int n) {
        const std::string& s = cenario->CenarioString[static_cast<size_t>(n - 1)];
        return s.substr(s.find(" - "));
    };
    EXPECT_EQ(tail(25), tail(28));
    world.step();
    EXPECT_EQ(world.store().get_string("IsFirstTime"), "true");  // the stock manager set up the store
}

}  // namespace
}  // namespace state::test
