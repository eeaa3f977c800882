/*
 * Plays aiming as a user would: press, drag and release, with a world step after each so that the
 * game sees them as separate frames. The fixture sets up a camera, a resting ball, a ball maker
 * and the aim line; field points become pixels through that camera, so the first test proves this
 * mapping in both directions. The others check which releases start a volley, what blocks an aim,
 * how the turret turns, and how the ball that comes home last takes over as launch ball.
 */
#include <cmath>

#include "engine/math.h"
#include "engine/render/scene/camera.h"
#include "fixture.h"
#include "minigame/TurretController.h"
#include "minigame/field_camera.h"

namespace minigame::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class MinigameAim : public MinigameTest {
protected:
    MinigameAim() {
        // The scene's view: orthographic, 17 units above and below the centre.
        engine::SceneObject& eye = world.create("Main Camera");
        eye.set_tag("MainCamera");
        eye.transform().set_position({0, 0, -10});
        auto& camera = world.add<engine::Camera>(eye);
        camera.orthographic = true;
        camera.orthographic_size = 17;
        resting = &ball("ball", {0, -15});
        // The maker starts at 0 and each launch adds one, so ballsNumber doubles as a count of the
        // volleys launched.
        m = &maker(0, &resting->object());
        aim = &world.add<DrawLine>(world.create("DrawLine"));
        aim->Ball = &resting->object();
        world.step(1);
    }
    Vec2 pixels_at(Vec3 p) { return world_to_screen(world, p); }
    // Press at the ball, drag to `to`, release.
    void drag_and_release(Vec3 to) {
        // The press lands 2 units above the ball's centre; the launch angle is checked against the
        // release point as seen from the ball, not from here.
        input().move_mouse(pixels_at(resting->transform().position() + Vec3(0, 2, 0)));
        input().press_mouse(0);
        world.step(1);
        input().move_mouse(pixels_at(to));
        world.step(1);
        input().release_mouse(0);
        world.step(1);
    }

    BallMove* resting = nullptr;
    BallMaker* m = nullptr;
    DrawLine* aim = nullptr;
};

TEST_F(MinigameAim, ScreenAndWorldPointsRoundTrip) {
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(-11, 16, 0), Vec3(9, -15, 0)}) {
        const Vec3 back = screen_to_world(world, pixels_at(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // Pixel y grows downwards, so the higher world point has the smaller y.
    EXPECT_LT(pixels_at({0, 10, 0}).y, pixels_at({0, -10, 0}).y);  // up on screen is up in the world

    // The camera's view decides: its top edge is orthographic_size above its centre.
    world.object("Main Camera").transform().set_position({3, 2, -10});
    // Pixel (640, 0) is the middle of the top edge: x is the camera's 3, and y is 2 + 17 = 19.
    const Vec3 top = screen_to_world(world, {640, 0});
    EXPECT_NEAR(top.x, 3.0f, 1e-3f);
    EXPECT_NEAR(top.y, 19.0f, 1e-3f);
}

TEST_F(MinigameAim, TheLineFollowsTheDragAndGoesOnRelease) {
    input().move_mouse(pixels_at({0, -10, 0}));
    input().press_mouse(0);
    world.step(1);
    ASSERT_TRUE(aim->lineGO);
    EXPECT_EQ(aim->lineGO->name(), "Line0");
    ASSERT_TRUE(aim->line);
    EXPECT_EQ(&aim->line->object(), aim->lineGO.get());
    EXPECT_EQ(aim->line->position_count(), 2);
    EXPECT_EQ(aim->line->start_width, 0.5f);
    EXPECT_EQ(aim->line->end_width, 0.1f);
    EXPECT_EQ(aim->line->position(0), resting->transform().position());
    input().move_mouse(pixels_at({5, 5, 0}));
    world.step(1);
    // The far end went through pixels and back, hence the tolerance; the near end is compared
    // exactly with the ball's position.
    const Vec3 end = aim->line->position(1);
    EXPECT_NEAR(end.x, 5.0f, 1e-3f);
    EXPECT_NEAR(end.y, 5.0f, 1e-3f);
    EXPECT_EQ(end.z, 0.0f);
    input().release_mouse(0);
    world.step(2);
    EXPECT_FALSE(aim->lineGO);
    EXPECT_EQ(world.find("Line0"), nullptr);
    // From the ball at (0, -15), the release at (5, 5) lies at about 76 degrees, inside the
    // launching range.
    EXPECT_EQ(m->ballsNumber, 1);  // launched
}

// Only an upward shot, between 10 and 170 degrees, launches the volley.
TEST_F(MinigameAim, ReleasingWithThePointerBelowTheBallLaunchesNothing) {
    struct Case {
        float degrees;
        bool launches;
    };
    int volleys = 0;
    // The refused angles come first, so the count must still be 0 when 11 degrees launches. 185
    // degrees points left and slightly down, which atan2 would give as -175.
    for (Case c : {Case{-30, false}, Case{5, false}, Case{185, false}, Case{11, true}, Case{90, true},
                   Case{169, true}}) {
        SCOPED_TRACE(c.degrees);
        const float r = c.degrees * engine::kDeg2Rad;
        drag_and_release(resting->transform().position() + Vec3(std::cos(r), std::sin(r), 0) * 10.0f);
        if (c.launches) ++volleys;
        EXPECT_EQ(m->ballsNumber, volleys);
        EXPECT_EQ(m->MakingBall, c.launches);
        EXPECT_FALSE(aim->lineGO);
        EXPECT_EQ(resting->direction, Vec3(0.0f));
        if (c.launches) {
            EXPECT_NEAR(std::atan2(m->d3.y, m->d3.x) * engine::kRad2Deg, c.degrees, 0.5f);
            // Stands in for the end of the volley; while MakingBall is set, the next aim would be
            // refused.
            m->MakingBall = false;
        }
    }
}

TEST_F(MinigameAim, NoAimWhileBallsAreInPlayOrWithoutABallMaker) {
    // The count includes the resting ball, so 2 means that one ball is still in flight.
    m->AvailableBall = 2;
    drag_and_release({0, 10, 0});
    EXPECT_EQ(m->ballsNumber, 0);
    EXPECT_EQ(world.find("Line0"), nullptr);

    // Back to 1, so that only the absent maker can block the second aim.
    m->AvailableBall = 1;
    world.remove(m->object());
    world.step(1);
    drag_and_release({0, 10, 0});
    EXPECT_EQ(world.find("Line0"), nullptr);
}

TEST_F(MinigameAim, TheTurretPointsAtThePointer) {
    engine::SceneObject& turret = world.create("Turret");
    turret.transform().set_position({2, 3, 0});
    world.add<TurretController>(turret);
    for (Vec3 towards : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(-1, -1, 0)}) {
        input().move_mouse(pixels_at(Vec3(2, 3, 0) + towards * 5.0f));
        world.step(3);
        const Vec3 up = turret.transform().up();
        // The pointer is 5 times the offset away, but up has length 1: (-1, -1) gives about
        // (-0.707, -0.707).
        const Vec3 want = engine::normalise(towards);
        EXPECT_NEAR(up.x, want.x, 1e-3f);
        EXPECT_NEAR(up.y, want.y, 1e-3f);
    }
}

// The 3D walls: the last ball home rests and becomes the next launch ball.
TEST_F(MinigameAim, TheLastBallHomeIn3DIsTheNextLaunchBall) {
    engine::SceneObject& bottom = world.create("Bottom");
    auto& wall = world.add<UpDownWallTrigger>(bottom);
    m->AvailableBall = 2;
    BallMove& first = ball("ball1", {3, -16}, {0, -1, 0});
    BallMove& last = ball("ball2", {-3, -16}, {0, -1, 0});
    first.speed = 60;
    wall.ball_entered_3d(first.object());
    // The same ball entering again before the step must not be counted out twice: 2 drops to 1,
    // not 0.
    wall.ball_entered_3d(first.object());
    EXPECT_EQ(m->AvailableBall, 1);
    wall.ball_entered_3d(last.object());
    // Coming home also undoes the speed gained from bricks, 60 back to 25.
    EXPECT_EQ(first.speed, 25.0f);
    world.step(1);
    EXPECT_EQ(world.find("ball1"), nullptr);
    EXPECT_EQ(last.direction, Vec3(0.0f));
    EXPECT_EQ(m->ball.get(), &last.object());
    EXPECT_EQ(aim->Ball.get(), &last.object());
    // The last ball is not subtracted, because it stays on as the resting ball.
    EXPECT_EQ(m->AvailableBall, 1);
}

}  // namespace
}  // namespace minigame::test
