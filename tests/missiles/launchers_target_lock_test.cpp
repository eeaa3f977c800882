// The screen-centre target lock.
#include "engine/input/input.h"
#include "engine/render/scene/camera.h"
#include "launchers_fixture.h"
#include "shared/markers.h"
#include "missiles/TargetLock.h"

namespace missiles::test {
namespace {

// A camera, a lock and a second holder of the target, with enemies placed by screen position so
// that tests can speak in pixels from the centre.
class TargetLockTest : public LauncherStage {
public:
    TargetLockTest() {
        engine::SceneObject& c = world.create("Camera");
        c.set_tag("MainCamera");
        camera = &world.add<engine::Camera>(c);
        engine::SceneObject& scud = world.create("ScudAI");
        // A separate object that is expected to receive the same target as the lock itself.
        holder = &world.add<shared::TargetToBeDestroyed>(scud);
        lock = &world.add<TargetLock>(world.create("RadarShower"));
        lock->cam = camera;
        world.step();
    }
    // An enemy `pixels` right of the screen centre, `depth` in front of the camera.
    engine::SceneObject& enemy(const std::string& name, float pixels, float depth = 50) {
        // Offsets are taken from the lock's centre at the time of the call, so a later resize does
        // not move enemies already placed.
        engine::SceneObject& e = world.create(name);
        e.set_tag("Enemy");
        e.transform().set_position(
            camera->screen_to_world_point({lock->center.x + pixels, lock->center.y, depth}));
        return e;
    }
    engine::SceneObject* locked() const { return lock->target_to_be_destroyed.get(); }
    // Eleven frames contain exactly one search, wherever the frame counter stands.
    void search() { world.step(11); }

    engine::Camera* camera = nullptr;
    shared::TargetToBeDestroyed* holder = nullptr;
    TargetLock* lock = nullptr;
};

TEST_F(TargetLockTest, NearestToTheCentreWinsWhateverItsWorldDistance) {
    // Eighty times deeper than the other enemy but 10 pixels closer to the centre, so screen
    // distance has to decide.
    enemy("Far", 30, 400);
    enemy("Near", 40, 5);
    search();
    ASSERT_NE(locked(), nullptr);
    EXPECT_EQ(locked()->name(), "Far");
    EXPECT_EQ(holder->target.get(), locked());
}

TEST_F(TargetLockTest, LockHoldsUntilAnotherEnemyEntersTheCircle) {
    engine::SceneObject& a = enemy("A", 10);
    search();
    ASSERT_EQ(locked(), &a);
    // At 200 pixels A is outside the circle, but with no rival inside it the lock stays.
    a.transform().set_position(camera->screen_to_world_point({lock->center.x + 200, lock->center.y, 50}));
    search();
    EXPECT_EQ(locked(), &a);
    // 49 pixels is still inside the circle, and an enemy there beats a locked one outside.
    enemy("B", 49);
    search();
    EXPECT_EQ(locked()->name(), "B");
}

// After a resize or a switch to full screen the lock still takes what is at the centre.
TEST_F(TargetLockTest, TheLockSearchesAtTheCentreOfTheScreenAsItIsNow) {
    // Half of 1920 x 1080 is the (960, 540) used below; a centre remembered from the old size
    // would miss the enemy.
    world.service<engine::Input>()->set_screen_size(1920, 1080);
    engine::SceneObject& e = world.create("Centre");
    e.set_tag("Enemy");
    e.transform().set_position(camera->screen_to_world_point({960, 540, 50}));
    search();
    EXPECT_EQ(locked(), &e);
    EXPECT_EQ(lock->center, engine::Vec2(960, 540));
}

TEST_F(TargetLockTest, SearchRunsOnceEveryElevenFrames) {
    enemy("A", 0);
    // The step in the fixture's constructor already advanced this frame counter, so it is reset to
    // make the count exact.
    lock->ps = 0;
    world.step(10);
    EXPECT_EQ(locked(), nullptr);
    world.step();
    EXPECT_NE(locked(), nullptr);
}

// Behind the camera a point projects mirrored, possibly onto the centre: never a lock.
TEST_F(TargetLockTest, NeverLocksBehindTheCamera) {
    engine::SceneObject& behind = world.create("Behind");
    behind.set_tag("Enemy");
    behind.transform().set_position({0, 0, -50});
    search();
    EXPECT_EQ(locked(), nullptr);
}

TEST_F(TargetLockTest, WithoutAnEnabledCameraTheLockKeepsItsState) {
    engine::SceneObject& a = enemy("A", 0);
    search();
    ASSERT_EQ(locked(), &a);
    camera->set_enabled(false);
    // A leaves the circle and B takes the centre, so any search that still ran would switch the
    // lock.
    a.transform().set_position(camera->screen_to_world_point({lock->center.x + 300, lock->center.y, 50}));
    engine::SceneObject& b = enemy("B", 0);
    search();
    EXPECT_EQ(locked(), &a);
    // An empty camera reference must behave like a disabled camera: no crash and no change of
    // lock.
    lock->cam.reset();
    search();
    EXPECT_EQ(locked(), &a);
    lock->cam = camera;
    camera->set_enabled(true);
    // With the camera back, the same scene now gives B, which shows that only the camera had held
    // the search up.
    search();
    EXPECT_EQ(locked(), &b);
}

}  // namespace
}  // namespace missiles::test
