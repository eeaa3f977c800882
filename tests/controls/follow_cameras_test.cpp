// The cameras that ride along: the drawing-away follow, the fixed follow, the hull's turn
// copied to the view, and the look-at helpers.
#include "controls/CameraFollow.h"
#include "controls/FollowRotate.h"
#include "controls/LookAtCam.h"
#include "controls/keepPosition.h"
#include "controls_fixture.h"

namespace controls::test {
namespace {

using engine::Vec3;

// The direction `o` faces, as a unit vector.
Vec3 facing(const engine::SceneObject& o) { return o.transform().forward(); }

// Compares axis by axis, so a failure shows which coordinate is off.
void expect_near(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Fixture with the three objects the cameras work between. They are created before any object a
// test adds, which decides who is first when a component searches the world.
class FollowCamerasTest : public ControlsTest {
protected:
    engine::SceneObject& hull = world.create("ShooterTankPowerFire");
    engine::SceneObject& target = world.create("Target");
    engine::SceneObject& view = world.create("View");
};

TEST_F(FollowCamerasTest, CameraFollowDrawsAwayAUnitASecondPerAxisLookingTwoThirdsOfTheWay) {
    hull.transform().set_position({10, 0, 0});
    target.transform().set_position({10, 0, 30});
    auto& follow = world.add<CameraFollow>(view);
    follow.objectToFollow = &hull;
    follow.target_object = &target;
    follow.x_distance = 0;
    follow.y_distance = 5;
    follow.z_distance = -10;
    // After 2 s the offset (0, 5, -10) has grown by 2 on each axis to (2, 7, -8). Added to the
    // hull at (10, 0, 0), that gives (12, 7, -8).
    world.step_seconds(2);
    expect_near(view.transform().position(), {12, 7, -8}, 0.05f);
    // Two thirds of the way to the target: (10, 0, 20).
    expect_near(facing(view), glm::normalize(Vec3(10, 0, 20) - view.transform().position()));
    // The followed object moves: the camera keeps its growing offset from it.
    hull.transform().set_position({-5, 0, 0});
    // The third second makes the offset (3, 8, -7), and from the hull's new place at (-5, 0, 0)
    // the camera lands on (-2, 8, -7). Growth therefore carries on across the move and does not
    // restart.
    world.step_seconds(1);
    expect_near(view.transform().position(), {-2, 8, -7}, 0.05f);
}

// With no object to follow, the camera must not jump to the bare offset, and dis has to stay 0 so
// that no distance builds up meanwhile.
TEST_F(FollowCamerasTest, CameraFollowWithoutItsObjectStaysAndStopsCounting) {
    view.transform().set_position({1, 2, 3});
    auto& follow = world.add<CameraFollow>(view);
    world.step_seconds(1);
    expect_near(view.transform().position(), {1, 2, 3});
    EXPECT_FLOAT_EQ(follow.dis, 0);
}

TEST_F(FollowCamerasTest, CameraFollowWithTagKeepsItsOffsetAndSkipsWhatItLacks) {
    struct Case {
        bool followed, looks;
        Vec3 position, forward;
    };
    // Following puts the view 2 above the hull at (3, 0, 1), so the line to the target at (3, 0,
    // 30) is (0, -2, 29). Without a hull it stays at (0, 50, 0) and the line is (3, -50, 30).
    // Without a target the forward direction is left as it was.
    for (const Case c : {Case{true, true, {3, 2, 1}, glm::normalize(Vec3(0, -2, 29))},
                         Case{true, false, {3, 2, 1}, {0, 0, 1}}, Case{false, true, {0, 50, 0}, glm::normalize(Vec3(3, -50, 30))},
                         Case{false, false, {0, 50, 0}, {0, 0, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.followed << c.looks);
        // A new view for each case, so no position, turn or reference carries over from the one
        // before.
        engine::SceneObject& v = world.create("View");
        v.transform().set_position({0, 50, 0});
        auto& follow = world.add<CameraFollowWithTag>(v);
        hull.transform().set_position({3, 0, 1});
        target.transform().set_position({3, 0, 30});
        if (c.followed) follow.objectToFollow = &hull;
        if (c.looks) follow.target_object = &target;
        follow.y_distance = 2;
        world.step();
        expect_near(v.transform().position(), c.position);
        expect_near(facing(v), c.forward);
    }
}

TEST_F(FollowCamerasTest, FollowRotateCopiesTheHullsTurn) {
    engine::SceneObject& root = world.create("Rig");
    hull.transform().set_parent(&root);
    root.transform().set_euler_angles({0, 30, 0});  // a turned parent: the hull's own turn is what is copied
    world.add<FollowRotate>(view);
    // The hull's local heading is what counts: at 45 under the parent's 30 the view must get 45,
    // not 75. Both sides go through signed_deg because 190 and -170 are the same heading.
    for (const float heading : {0.0f, 45.0f, 190.0f, -90.0f}) {
        hull.transform().set_local_euler_angles({0, heading, 0});
        world.step();
        EXPECT_NEAR(signed_deg(view.transform().local_euler_angles().y), signed_deg(heading), 1e-3f) << heading;
    }
    world.remove(hull);
    world.step(2);  // the hull gone: the view keeps its last turn
    EXPECT_NEAR(signed_deg(view.transform().local_euler_angles().y), -90, 1e-3f);
}

// Both objects ask for the camera, and the one added first gets it; the later one must not take it
// over. Moving the first object afterwards shows that the camera tracks it and does not just turn
// once.
TEST_F(FollowCamerasTest, TheFirstLookAtMeTakesTheCameraAndItFollowsIt) {
    engine::SceneObject& camera = world.create("Camera");
    auto& look = world.add<LookAtCam>(camera);
    engine::SceneObject& first = world.create("First");
    first.transform().set_position({10, 0, 0});
    world.add<LookAtMe>(first);
    engine::SceneObject& second = world.create("Second");
    world.add<LookAtMe>(second);
    world.step();
    EXPECT_EQ(look.LookAtToThisObject.get(), &first);
    expect_near(facing(camera), {1, 0, 0});
    first.transform().set_position({0, 0, -4});
    world.step();
    expect_near(facing(camera), {0, 0, -1});
}

TEST_F(FollowCamerasTest, LookAtWithTagFindsTheFirstOfTheTagAndKeepsIt) {
    hull.set_tag("Player");
    hull.transform().set_position({0, 0, -8});
    engine::SceneObject& names = world.create("Names");  // a later object of the tag
    names.set_tag("Player");
    auto& look = world.add<LookAtWithTag>(view);
    world.step();  // no tag named: nothing to face
    expect_near(facing(view), {0, 0, 1});
    // TargetTag refers to an object whose own tag is the one to search for. That object therefore
    // matches too, and the hull wins because it was created earlier.
    look.TargetTag = &names;
    world.step();
    EXPECT_EQ(look.other_transform.get(), &hull);
    expect_near(facing(view), {0, 0, -1});
    hull.transform().set_position({8, 0, 0});  // it stays on the one it found
    world.step();
    expect_near(facing(view), {1, 0, 0});
}

TEST_F(FollowCamerasTest, KeepPositionHoldsItsOwnObject) {
    auto& keep = world.add<keepPosition>(hull);
    world.step();
    EXPECT_EQ(keep.m4.get(), &hull);
}

}  // namespace
}  // namespace controls::test
