#include <vector>

#include "engine/ui/selectables.h"
#include "fixture.h"
#include "minigame/field_camera.h"

namespace minigame::test {
namespace {

using engine::Vec3;

class BrickBallGame : public MinigameTest {
protected:
    BallMaker& maker() { return *BallMaker::find(world); }
    // Aims from the resting ball at a point of the field, as a player drags.
    void shoot_at(Vec3 target) {
        const Vec3 from = world.object("ball").transform().position();
        input().move_mouse(world_to_screen(world, from + Vec3(0, 1, 0)));
        input().press_mouse(0);
        world.step(1);
        input().move_mouse(world_to_screen(world, target));
        world.step(5);
        input().release_mouse(0);
        world.step(1);
    }
    // Plays until the volley is home; false if it never is.
    bool wait_for_volley(float seconds) {
        for (float t = 0; t < seconds; t += engine::testing::World::frame_time) {
            world.step(1);
            if (!maker().MakingBall && maker().AvailableBall == 1) return true;
        }
        return false;
    }
};

TEST_F(BrickBallGame, SeveralVolleysDestroyBricksAndRaiseTheLevel) {
    load_scene();
    world.step(1);
    std::vector<engine::SceneObject*> first_bricks;
    world.find_all_with_tag("AjorTag", first_bricks);
    ASSERT_EQ(first_bricks.size(), 5u);
    std::vector<engine::Ref<engine::SceneObject>> bricks(first_bricks.begin(), first_bricks.end());

    const Vec3 targets[] = {{-6, 12, 0}, {0, 12, 0}, {6, 12, 0}, {-3, 10, 0}, {3, 10, 0}, {0, 8, 0}};
    int volley = 0;
    for (Vec3 target : targets) {
        ++volley;
        SCOPED_TRACE(volley);
        shoot_at(target);
        ASSERT_EQ(maker().ballsNumber, volley) << "the aim was not taken";
        ASSERT_TRUE(wait_for_volley(60.0f)) << "the volley never came home";
        EXPECT_EQ(text_of(world.object("level")), std::to_string(1 + volley));
        EXPECT_EQ(world.find("Line0"), nullptr);
    }
    int destroyed = 0;
    for (auto& b : bricks) destroyed += !b;
    EXPECT_GT(destroyed, 0);
    EXPECT_GT(std::stoi(text_of(world.object("score"))), 0);
    std::vector<engine::SceneObject*> balls;
    world.find_all_with_tag("BallTag", balls);
    EXPECT_EQ(balls.size(), 1u);  // only the resting ball is left
}

// A quick second tap while the first balls are still to come launches nothing: the volley
// is one ball bigger than the last, not two, and one row follows it.
TEST_F(BrickBallGame, ASecondTapWhileTheVolleyStartsDoesNothing) {
    load_scene();
    world.step(1);
    shoot_at({0, 12, 0});
    ASSERT_TRUE(maker().MakingBall);
    ASSERT_EQ(maker().AvailableBall, 1);  // the first ball is not out yet
    const Vec3 from = world.object("ball").transform().position();
    input().move_mouse(world_to_screen(world, from + Vec3(0, 1, 0)));
    input().press_mouse(0);
    world.step(1);
    input().move_mouse(world_to_screen(world, {3, 12, 0}));
    world.step(1);
    input().release_mouse(0);
    world.step(1);
    EXPECT_EQ(maker().ballsNumber, 1);
    EXPECT_EQ(world.find("Line0"), nullptr);
    ASSERT_TRUE(wait_for_volley(60.0f));
    EXPECT_EQ(text_of(world.object("level")), "2");
}

TEST_F(BrickBallGame, TheBackButtonLoadsTheMainMenu) {
    load_scene();
    world.step(1);
    auto* back = world.object("Back").get_component<engine::Button>();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->on_click.size(), 1u);
    EXPECT_EQ(back->on_click[0].op, "BackPress_");
    EXPECT_EQ(back->on_click[0].target.get(), &world.object("Back"));
}

}  // namespace
}  // namespace minigame::test
