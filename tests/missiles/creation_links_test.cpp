// Launchers that look their partners up at creation find them even when the partner comes
// later in the scene: the Khordad button its radar in stage 1, the automatic Kheibar fire
// its enemy.
#include "engine/physics/components/physics_3d_system.h"
#include "launchers_fixture.h"
#include "missiles/AutoKheibarShootTime.h"
#include "missiles/KheibarShooter.h"
#include "missiles/KhordadBottonHandler.h"
#include "missiles/TargetLock.h"
#include "missiles/khordadShooter.h"
#include "missiles/newHomin.h"
#include "missiles/newHomingKheibarShekan.h"

namespace missiles::test {
namespace {

class CreationLinks : public ::testing::Test {
protected:
    CreationLinks() : world_(LauncherStage::make(false)), world(*world_) { engine::install_headless(world); }
    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
};

TEST_F(CreationLinks, StageOnesKhordadButtonAimsItsMissilesAtTheRadarsLock) {
    world.load_scene_now("stage1");
    world.step();
    engine::SceneObject& radar = world.object("RadarShower");
    auto* button = world.find_component<KhordadBottonHandler>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->RadarShower.get(), &radar);  // the button comes first in the frame

    // A Khordad rail and one unit of stock, and the radar locked on a target of the stage.
    engine::SceneObject* enemy = world.find_with_tag("Enemy");
    ASSERT_NE(enemy, nullptr);
    radar.get_component<TargetLock>()->target_to_be_destroyed = enemy->ref();
    engine::SceneObject& tpl = world.create("KhordadMissile");
    tpl.transform().set_position({0, -1000, 0});
    world.add<engine::Rigidbody>(tpl).use_gravity = false;
    world.add<newHomin>(tpl).set_enabled(false);
    world.add<khordadShooter>(world.create("KhordadRail")).Missile = tpl.ref();
    world.object("Khordad_number").get_component<platform::RtlText>()->set_text("1");
    button->Shelik();
    engine::SceneObject* missile = world.find("KhordadMissile1");
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->get_component<newHomin>()->target.get(), enemy);
}

TEST_F(CreationLinks, AutomaticKheibarFireFindsAnEnemyLaterInTheLoad) {
    world.load_objects(R"([
        {"name": "Launcher", "components": [{"type": "KheibarShooter", "Missile": "KheibarMissile"},
                                            {"type": "AutoKheibarShootTime", "enemyName": "Boss", "delay": 0.5}]},
        {"name": "KheibarMissile", "active": false, "components": [{"type": "newHomingKheibarShekan"}]},
        {"name": "Boss"}
    ])");
    engine::SceneObject& boss = world.object("Boss");
    auto* fire = world.find_component<AutoKheibarShootTime>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->target.get(), &boss);
    world.step_seconds(0.6f);
    engine::SceneObject* tpl = fire->get_component<KheibarShooter>()->Missile.get();
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->get_component<newHomingKheibarShekan>()->target.get(), &boss);
}

}  // namespace
}  // namespace missiles::test
