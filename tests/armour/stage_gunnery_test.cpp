// The enemy fires back in the built stages: stage 2's tanks turn toward the player's
// camera and shell it, stage 23's launchers stop their trucks and fire their racks.
#include <algorithm>

#include "armour/EnemyRocketLauncher.h"
#include "armour/TankShootController.h"
#include "armour_fixture.h"
#include "vehicles/MoveToWaypoint.h"

namespace armour::test {
namespace {

// Copies of a template made so far, each counted once while it lives (a removed copy's
// memory may be used again by the next one, so they are told apart by their handles).
struct Copies {
    std::vector<engine::Ref<engine::SceneObject>> live;
    int made = 0;
    void look(const engine::World& world, const char* name) {
        std::erase_if(live, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
        for (engine::SceneObject* root : world.roots())
            if (root->name() == name && std::none_of(live.begin(), live.end(), [&](const auto& r) { return r.get() == root; })) {
                live.push_back(root->ref());
                ++made;
            }
    }
};

class StageGunnery : public GunneryTest {};

TEST_F(StageGunnery, StageTwoTanksTurnTowardThePlayerAndFire) {
    world.load_scene_now("stage2");
    world.step();
    std::vector<TankShootController*> tanks;
    world.find_components(tanks);
    EXPECT_GE(tanks.size(), 8u);
    const engine::SceneObject* camera = world.find("Camera");
    ASSERT_NE(camera, nullptr);
    for (const TankShootController* t : tanks) EXPECT_EQ(t->target.get(), camera);
    Copies shells;
    bool turned = false;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        world.step(1, kFrame);
        shells.look(world, "TankShell(Clone)");
        for (const TankShootController* t : tanks)
            if (t->isFiring && t->turret) {
                engine::Vec3 to = camera->transform().position() - t->turret->transform().position();
                to.y = 0;
                turned |= glm::dot(engine::forward(t->turret->transform().rotation()), glm::normalize(to)) > 0.999f &&
                          glm::dot(engine::forward(t->object().transform().rotation()), glm::normalize(to)) < 0.9f;
            }
    }
    EXPECT_TRUE(turned) << "a turret faced the camera across its hull's heading";
    EXPECT_GE(shells.made, 5);  // one command every 4 s, some dropped by a tank still busy
}

TEST_F(StageGunnery, StageTwentyThreeLaunchersStopTheirTrucksAndFire) {
    world.load_scene_now("stage23");
    world.step();
    std::vector<EnemyRocketLauncher*> launchers;
    world.find_components(launchers);
    ASSERT_EQ(launchers.size(), 8u);
    Copies bullets, rockets;
    bool stopped_while_firing = false, drove = false;
    for (int frame = 0; frame < 45 * 60; ++frame) {
        world.step(1, kFrame);
        bullets.look(world, "LauncherBullet(Clone)");
        rockets.look(world, "LauncherRocket(Clone)");
        for (const EnemyRocketLauncher* l : launchers) {
            const auto* mover = l->get_component<vehicles::MoveToWaypoint>();
            ASSERT_NE(mover, nullptr);
            if (l->borjak_status == EnemyRocketLauncher::BORJAK_READY_TO_FIRE) stopped_while_firing |= !mover->Allow_Move;
            drove |= l->borjak_status == EnemyRocketLauncher::FREE && mover->Allow_Move;
        }
    }
    EXPECT_TRUE(stopped_while_firing);
    EXPECT_TRUE(drove);
    EXPECT_GE(bullets.made, 10);  // the timed salvos of the west trucks
    EXPECT_GE(bullets.made + rockets.made, 15);
}

}  // namespace
}  // namespace armour::test
