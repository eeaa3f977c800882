// The enemy fires back in the built stages: stage 2's tanks turn toward the player's
// camera and shell it, stage 23's launchers stop their trucks and fire their racks.
#include <set>

#include "armour/EnemyRocketLauncher.h"
#include "armour/TankShootController.h"
#include "armour_fixture.h"
#include "vehicles/MoveToWaypoint.h"

namespace armour::test {
namespace {

class StageGunnery : public GunneryTest {
protected:
    // Copies of a template made so far (each seen once, while it lives).
    void count_copies(const char* name, std::set<const engine::SceneObject*>& seen) {
        for (const engine::SceneObject* root : world.roots())
            if (root->name() == name) seen.insert(root);
    }
};

TEST_F(StageGunnery, StageTwoTanksTurnTowardThePlayerAndFire) {
    world.load_scene_now("stage2");
    world.step();
    std::vector<TankShootController*> tanks;
    world.find_components(tanks);
    EXPECT_GE(tanks.size(), 8u);
    const engine::SceneObject* camera = world.find("Camera");
    ASSERT_NE(camera, nullptr);
    for (const TankShootController* t : tanks) EXPECT_EQ(t->target.get(), camera);
    std::set<const engine::SceneObject*> shells;
    bool turned = false;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        world.step(1, kFrame);
        count_copies("TankShell(Clone)", shells);
        for (const TankShootController* t : tanks)
            if (t->isFiring && t->turret) {
                engine::Vec3 to = camera->transform().position() - t->turret->transform().position();
                to.y = 0;
                turned |= glm::dot(engine::forward(t->turret->transform().rotation()), glm::normalize(to)) > 0.999f &&
                          glm::dot(engine::forward(t->object().transform().rotation()), glm::normalize(to)) < 0.9f;
            }
    }
    EXPECT_TRUE(turned) << "a turret faced the camera across its hull's heading";
    EXPECT_GE(shells.size(), 2u);  // one command every 4 s, dropped by a tank still busy
}

TEST_F(StageGunnery, StageTwentyThreeLaunchersStopTheirTrucksAndFire) {
    world.load_scene_now("stage23");
    world.step();
    std::vector<EnemyRocketLauncher*> launchers;
    world.find_components(launchers);
    ASSERT_EQ(launchers.size(), 8u);
    std::set<const engine::SceneObject*> bullets, rockets;
    bool stopped_while_firing = false, drove = false;
    for (int frame = 0; frame < 45 * 60; ++frame) {
        world.step(1, kFrame);
        count_copies("LauncherBullet(Clone)", bullets);
        count_copies("LauncherRocket(Clone)", rockets);
        for (const EnemyRocketLauncher* l : launchers) {
            const auto* mover = l->get_component<vehicles::MoveToWaypoint>();
            ASSERT_NE(mover, nullptr);
            if (l->borjak_status == EnemyRocketLauncher::BORJAK_READY_TO_FIRE) stopped_while_firing |= !mover->Allow_Move;
            drove |= l->borjak_status == EnemyRocketLauncher::FREE && mover->Allow_Move;
        }
    }
    EXPECT_TRUE(stopped_while_firing);
    EXPECT_TRUE(drove);
    EXPECT_GE(bullets.size(), 10u);  // the timed salvos of the west trucks
    EXPECT_GE(bullets.size() + rockets.size(), 15u);
}

}  // namespace
}  // namespace armour::test
