#include <vector>

#include "fixture.h"
#include "engine/physics/components/collider.h"
#include "engine/physics/components/rigidbody.h"
#include "minigame/TopBottomCollider.h"

namespace minigame::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class MinigameVolley : public MinigameTest {
protected:
    // Field limits around the origin; balls that pass one leave the game.
    void limits(BallMove& b) {
        b.leftW = &world.create("LimitLeft");
        b.leftW->transform().set_position({-14, 0, 0});
        b.rightW = &world.create("LimitRight");
        b.rightW->transform().set_position({14, 0, 0});
        b.topW = &world.create("LimitTop");
        b.topW->transform().set_position({0, 19, 0});
        b.BottomW = &world.create("LimitBottom");
        b.BottomW->transform().set_position({0, -19, 0});
    }
    int flying_balls() {
        std::vector<engine::SceneObject*> balls;
        world.find_all_with_tag("BallTag", balls);
        return static_cast<int>(balls.size()) - 1;  // the resting one stays
    }
};

TEST_F(MinigameVolley, LaunchesOneBallMoreThanLastTimeOneEveryDelay) {
    BallMove& resting = ball("ball", {0, -15});
    BallMaker& m = maker(2, &resting.object(), 0.25f);
    resting.direction = {1, 1, 0};
    m.MakeBalls();
    resting.direction = Vec3(0.0f);

    const float frame = 0.125f;  // two frames a delay, exactly
    std::vector<int> launched;
    for (int i = 0; i < 10; ++i) {
        world.step(1, frame);
        launched.push_back(flying_balls());
    }
    EXPECT_EQ(launched, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_EQ(m.ballsNumber, 3);
    EXPECT_EQ(m.AvailableBall, 4);
    EXPECT_FALSE(m.MakingBall);
    for (const char* name : {"ball1", "ball2", "ball3"}) {
        BallMove* b = world.object(name).get_component<BallMove>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->direction, Vec3(1, 1, 0)) << name;
    }
    EXPECT_EQ(resting.direction, Vec3(0.0f));  // the resting ball stays put
}

TEST_F(MinigameVolley, ANewBallHitsNothingInItsFirstTenthOfASecond) {
    // A brick right over the launch point: the ball passes it in under 0.1 s.
    LifeOfAjor& b = brick("5", {0, 1.0f}, {4, 0.6f});
    BallMove& flying = ball("ball1", {0, 0}, {0, 1, 0});
    world.step_seconds(0.09f);
    EXPECT_FALSE(flying.a);
    world.step_seconds(0.3f);
    EXPECT_TRUE(flying.a);
    EXPECT_GT(flying.transform().position().y, 2.0f);
    EXPECT_EQ(text_of(b.lifeStr->object()), "5");
    EXPECT_EQ(text_of(world.object("score")), "0");

    // Once armed, the same brick is hit.
    BallMove& armed = ball("ball2", {0, -3}, {0, 1, 0});
    world.step_seconds(0.5f);
    EXPECT_TRUE(armed.a);
    EXPECT_EQ(text_of(b.lifeStr->object()), "4");
}

// However a ball leaves, it is counted out once, and the last one starts the next row.
TEST_F(MinigameVolley, ABallLeavingTheGameIsRetiredOnceAndTheNextAimStarts) {
    struct Case {
        const char* how;
        Vec2 at;
        bool into_bottom_wall;
    };
    BallMove& resting = ball("ball", {0, -15});
    BallMaker& m = maker(1, &resting.object());
    row_maker();
    engine::SceneObject& bottom = world.create("Bottom");
    auto& wall = world.add<UpDownWallTrigger>(bottom);
    int level = 1;
    for (const Case& c : {Case{"sideways below the bottom limit", {-20, -25}, false},
                          Case{"sideways above the top limit", {20, 25}, false},
                          Case{"through the bottom limit", {0, -25}, false},
                          Case{"into the bottom wall and past the limits", {-20, -25}, true}}) {
        SCOPED_TRACE(c.how);
        m.AvailableBall = 2;
        BallMove& b = ball("ball1", {0, -16}, {0, -1, 0});
        limits(b);
        world.step(1);  // starts it, in the field
        if (c.into_bottom_wall) wall.on_trigger_enter_2d(*b.get_component<engine::CircleCollider2D>());
        b.transform().set_position({c.at, 0.0f});
        world.step(1);
        EXPECT_EQ(world.find("ball1"), nullptr);
        EXPECT_EQ(m.AvailableBall, 1);
        EXPECT_EQ(text_of(world.object("level")), std::to_string(++level));  // a new row came
        // and the next aim is accepted
        EXPECT_EQ(BallMaker::find(world), &m);
    }
    const float x = resting.transform().position().x;
    EXPECT_GE(x, -10.0f);
    EXPECT_LE(x, 9.0f);
    EXPECT_EQ(x, static_cast<float>(static_cast<int>(x)));
}

// The first ball of a volley comes home before the others are out: no row yet and no aim;
// the row comes once, when the whole volley is out and home.
TEST_F(MinigameVolley, TheNextRowAndAimWaitUntilTheVolleyIsOutAndHome) {
    BallMove& resting = ball("ball", {0, -15});
    BallMaker& m = maker(2, &resting.object(), 0.25f);
    row_maker();
    auto& bottom = world.add<UpDownWallTrigger>(world.create("Bottom"));
    resting.direction = {0, 1, 0};
    m.MakeBalls();
    resting.direction = Vec3(0.0f);
    world.step_seconds(0.3f);
    ASSERT_EQ(m.AvailableBall, 2);
    auto home = [&](const char* name) {
        bottom.on_trigger_enter_2d(*world.object(name).get_component<engine::CircleCollider2D>());
        world.step(1);
    };
    home("ball1");
    EXPECT_EQ(m.AvailableBall, 1);
    EXPECT_EQ(text_of(world.object("level")), "1");
    EXPECT_FALSE(m.ready_to_aim());
    world.step_seconds(0.6f);  // the other two are out
    ASSERT_EQ(m.AvailableBall, 3);
    home("ball1");  // the second ball took the free name
    home("ball2");
    EXPECT_EQ(text_of(world.object("level")), "1");  // the volley ends a delay after its last ball
    world.step_seconds(0.25f);
    EXPECT_FALSE(m.MakingBall);
    EXPECT_EQ(text_of(world.object("level")), "2");
    EXPECT_TRUE(m.ready_to_aim());

    // All home before the volley is over: the row comes as it ends, once.
    resting.direction = {0, 1, 0};
    m.MakeBalls();
    resting.direction = Vec3(0.0f);
    for (int i = 0; i < 4; ++i) {
        world.step_seconds(0.25f);
        if (engine::SceneObject* b = world.find("ball1")) home(b->name().c_str());
    }
    EXPECT_EQ(text_of(world.object("level")), "2");
    world.step_seconds(0.5f);
    EXPECT_FALSE(m.MakingBall);
    EXPECT_EQ(text_of(world.object("level")), "3");
    EXPECT_TRUE(m.ready_to_aim());
}

// A ball of the 3D variant: a sphere on a 3D body. Its sphere is off for its first 0.1 s,
// it flies on its 3D body, the top wall turns it, and at the bottom wall it is retired
// while others are in play, or rests as the next launch ball when it is the last.
TEST_F(MinigameVolley, A3DBallFliesOnItsBodyAndComesHomeThroughThe3DWalls) {
    auto ball_3d = [&](const std::string& name, Vec3 at, Vec3 direction) -> BallMove& {
        engine::SceneObject& o = world.create(name);
        o.set_tag("BallTag");
        o.transform().set_position(at);
        world.add<engine::Rigidbody>(o).use_gravity = false;
        auto& sphere = world.add<engine::SphereCollider>(o);
        sphere.is_trigger = true;
        sphere.radius = 0.4f;
        auto& move = world.add<BallMove>(o);
        move.direction = direction;
        return move;
    };
    auto wall = [&](const char* name, float y) {
        engine::SceneObject& o = world.create(name);
        o.transform().set_position({0, y, 0});
        auto& box = world.add<engine::BoxCollider>(o);
        box.is_trigger = true;
        box.size = {40, 1, 4};
        world.add<UpDownWallTrigger>(o);
    };
    wall("Top", 6);
    wall("Bottom", -16);
    BallMove& resting = ball_3d("ball", {8, -15, 0}, Vec3(0.0f));
    BallMaker& m = maker(1, &resting.object());
    auto& aim = world.add<DrawLine>(world.create("DrawLine"));
    m.AvailableBall = 3;
    BallMove& first = ball_3d("ball1", {-3, -5, 0}, {0, -1, 0});  // home after about 0.4 s
    BallMove& last = ball_3d("ball2", {3, 0, 0}, {0, 1, 0});  // the top at 0.2 s, home at 1 s

    world.step_seconds(0.05f);
    EXPECT_FALSE(first.get_component<engine::SphereCollider>()->enabled());
    const Vec3 v = last.get_component<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.y, 25.0f, 1e-3f);
    EXPECT_NEAR(glm::length(v), 25.0f, 1e-3f);
    world.step_seconds(0.1f);
    EXPECT_TRUE(first.get_component<engine::SphereCollider>()->enabled());
    EXPECT_FALSE(resting.get_component<engine::SphereCollider>()->enabled());  // resting: never armed

    world.step_seconds(0.4f);  // the first is home; the last has met the top wall
    EXPECT_EQ(world.find("ball1"), nullptr);
    EXPECT_EQ(m.AvailableBall, 2);
    EXPECT_LT(last.direction.y, 0.0f);
    m.AvailableBall = 1;  // the last ball in play
    world.step_seconds(1.5f);
    ASSERT_NE(world.find("ball2"), nullptr);
    EXPECT_EQ(last.direction, Vec3(0.0f));
    EXPECT_NEAR(glm::length(last.get_component<engine::Rigidbody>()->velocity()), 0.0f, 1e-4f);
    EXPECT_EQ(m.ball.get(), &last.object());
    EXPECT_EQ(aim.Ball.get(), &last.object());
}

TEST_F(MinigameVolley, WallsTurnTheBallAndTwoEdgesInOneStepTurnItOnce) {
    BallMove& b = ball("ball1", {0, 0}, {1, 1, 0});
    auto& collider = *b.get_component<engine::CircleCollider2D>();
    engine::SceneObject& top = world.create("Top");
    auto& up_down = world.add<UpDownWallTrigger>(top);
    up_down.on_trigger_enter_2d(collider);
    EXPECT_EQ(b.direction, Vec3(1, -1, 0));

    // An edge and a corner of a brick met in the same physics step.
    engine::SceneObject& edge = world.create("EdgeTop");
    edge.transform().set_position({0, 3, 0});
    auto& box = world.add<engine::BoxCollider2D>(edge);
    box.is_trigger = true;
    box.size = {4, 0.7f};
    world.add<TopBottomCollider>(edge);
    engine::SceneObject& corner = world.create("CornerTopLeft");
    corner.transform().set_position({0, 3, 0});
    auto& box2 = world.add<engine::BoxCollider2D>(corner);
    box2.is_trigger = true;
    box2.size = {4, 0.7f};
    world.add<TopBottomCollider>(corner);
    b.direction = {0, 1, 0};
    world.step_seconds(0.2f);
    EXPECT_LT(b.direction.y, 0.0f) << "the two flips cancelled out";
    EXPECT_LT(b.transform().position().y, 2.5f);
}

}  // namespace
}  // namespace minigame::test
