/*
 * Follows a brick from its first hit to its explosion, then the rows that arrive after each
 * volley. Hits are made by calling the trigger handlers directly with a ball's collider, so no
 * flight or collision timing decides them. The outcome is read from the life and score texts, the
 * tint, the recorded sounds and the objects left in the world. Removed objects are looked for only
 * after a step. The last test takes pieces away and expects the rest of the work to go on without
 * a log line.
 */
#include <set>
#include <vector>

#include "fixture.h"
#include "minigame/CornetCollider.h"
#include "minigame/LeftRightCollider.h"
#include "minigame/TopBottomCollider.h"

namespace minigame::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class MinigameBricks : public MinigameTest {
protected:
    // Dereferences the result unchecked, so the ball must have a 2D circle, as those from the
    // fixture's ball() do.
    engine::CircleCollider2D& collider_of(BallMove& b) { return *b.get_component<engine::CircleCollider2D>(); }
    std::string life_of(LifeOfAjor& b) { return b.lifeStr->text; }
};

TEST_F(MinigameBricks, ThreeHitsSpeedTheBallUpToTheCapOf75) {
    LifeOfAjor& b = brick("10");
    BallMove& flying = ball("ball1", {0, 0}, {0, 1, 0});
    world.step(1);
    std::vector<float> speeds;
    for (int i = 0; i < 3; ++i) {
        b.on_trigger_enter_2d(collider_of(flying));
        speeds.push_back(flying.speed);
    }
    // Each hit multiplies the speed by 1.5 from 25: 37.5, 56.25, then 84.375, which the cap cuts
    // to 75.
    EXPECT_EQ(speeds, (std::vector<float>{37.5f, 56.25f, 75.0f}));
    EXPECT_EQ(life_of(b), "7");
    EXPECT_EQ(text_of(world.object("score")), "3");
}

TEST_F(MinigameBricks, ReddensAsItWearsDownAndExplodesAtZero) {
    // With a life of 4, three hits leave the brick standing and the fourth ends it.
    LifeOfAjor& b = brick("4");
    b.Effect = world.load_template("minigame/HitEffect");
    b.Explosion = world.load_template("minigame/Explosion");
    b.EffectAudio = {"hit_brick", "ball_bounce"};
    b.ExpAudio = "explosion";
    BallMove& flying = ball("ball1", {0, 0}, {0, 1, 0});
    auto* look = b.object().get_component_in_children<engine::MeshRenderer>();
    // The Ref turns false once the brick is gone, whereas the plain reference b must not be used
    // after that.
    engine::Ref<engine::SceneObject> brick_ref = &b.object();

    // A hit adds one over the life left after it, here 3, 2 and 1, to the starting red of 0.1.
    std::vector<float> reds;
    for (int i = 0; i < 3; ++i) {
        b.on_trigger_enter_2d(collider_of(flying));
        reds.push_back(look->tint.r);
    }
    // 0.1 + 1/3, + 1/2, + 1 (a colour tops out at 1)
    EXPECT_NEAR(reds[0], 0.1f + 1.0f / 3, 1e-5f);
    EXPECT_NEAR(reds[1], 0.1f + 1.0f / 3 + 0.5f, 1e-5f);
    EXPECT_EQ(reds[2], 1.0f);
    // Either clip may play on a hit, so only the sum over both is fixed at one per hit.
    EXPECT_EQ(audio().events(engine::AudioEventKind::PlayAtPoint, "hit_brick").size() +
                  audio().events(engine::AudioEventKind::PlayAtPoint, "ball_bounce").size(),
              3u);
    EXPECT_NE(world.find("HitEffect(Clone)"), nullptr);

    b.on_trigger_enter_2d(collider_of(flying));
    b.on_trigger_enter_2d(collider_of(flying));  // a second ball in the same step: no second blast
    world.step(1);
    EXPECT_FALSE(brick_ref);
    const auto blasts = audio().events(engine::AudioEventKind::PlayAtPoint, "explosion");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].position, Vec3(0.0f));
    EXPECT_NE(world.find("Explosion(Clone)"), nullptr);
    world.step_seconds(2.1f);
    EXPECT_EQ(world.find("Explosion(Clone)"), nullptr);
    EXPECT_EQ(world.find("HitEffect(Clone)"), nullptr);
}

TEST_F(MinigameBricks, ANewRowAfterEachVolleyCarriesTwiceTheBallsPlusOne) {
    BallMove& resting = ball("ball", {0, -15});
    BallMaker& m = maker(0, &resting.object());
    AjorMakerScript& rows = row_maker({-9, 13});
    // Rows are spaced by the brick height plus 3 percent, so each new row pushes the old ones down
    // by 2.06.
    const float step_down = 1.03f * 2.0f;  // the brick template is 2 high
    world.step(1);  // the row maker finds "level"

    std::set<int> counts;
    for (int volley = 1; volley <= 12; ++volley) {
        // MakeBalls raises ballsNumber at once, before any ball is out, and the new row's life is
        // worked out from it: volley 3 gives 3 * 2 + 1 = 7.
        m.MakeBalls();
        m.MakingBall = false;  // taken as out and home
        std::vector<engine::SceneObject*> before;
        world.find_all_with_tag("AjorTag", before);
        std::vector<float> heights;
        for (auto* o : before) heights.push_back(o->transform().position().y);
        rows.MakeWallsNewRow();
        world.step(1);

        std::vector<engine::SceneObject*> after;
        world.find_all_with_tag("AjorTag", after);
        // Relies on the tag search listing the old bricks first and in the same order, with the
        // new row's bricks after them.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(before[i]->transform().position().y, heights[i] - step_down, 1e-4f);
        std::set<int> columns;
        for (size_t i = before.size(); i < after.size(); ++i) {
            engine::SceneObject& b = *after[i];
            EXPECT_EQ(b.name(), "Ajor(Clone)");
            EXPECT_EQ(LifeOfAjor::life_text_of(b)->text, std::to_string(m.ballsNumber * 2 + 1));
            EXPECT_FLOAT_EQ(b.transform().position().y, 13.0f);
            // Turns x back into a column number. Columns are 8.4 * 0.5 * 1.03 = 4.326 apart from x
            // = -9, so a brick at -0.348 is column 2; adding 0.5 rounds rather than truncates.
            const float k = (b.transform().position().x + 9.0f) / (8.4f * 0.5f * 1.03f);
            columns.insert(static_cast<int>(k + 0.5f));
        }
        const int c = static_cast<int>(after.size() - before.size());
        counts.insert(c);
        // As many distinct columns as bricks means that no two overlap; a highest column of c - 1
        // then rules out gaps.
        EXPECT_EQ(static_cast<int>(columns.size()), c);  // columns 0..c-1, each once
        if (!columns.empty()) {
            EXPECT_EQ(*columns.rbegin(), c - 1);
        }
        EXPECT_EQ(text_of(world.object("level")), std::to_string(1 + volley));
    }
    EXPECT_EQ(m.ballsNumber, 12);
    EXPECT_GE(*counts.begin(), 1);
    EXPECT_LE(*counts.rbegin(), 5);
    // Twelve rows must show at least three different brick counts.
    EXPECT_GT(counts.size(), 2u);  // the count is drawn, not fixed
}

// Missing pieces skip only what needs them.
TEST_F(MinigameBricks, MissingReferencesSkipOnlyTheirStep) {
    // Captures the log for the whole test; the final check needs it empty, so each skipped step
    // must be silent.
    engine::LogCapture log;
    // A life that is not a base-10 number counts as 0: the first hit ends the brick.
    for (const char* life : {"abc", "", "12x", " 3"}) {
        SCOPED_TRACE(life);
        LifeOfAjor& b = brick(life);
        engine::Ref<engine::SceneObject> gone = &b.object();
        BallMove& flying = ball("ball1", {0, 0});
        b.on_trigger_enter_2d(collider_of(flying));
        world.step(1);
        EXPECT_FALSE(gone);
        // Clears the ball away before the next case creates another "ball1".
        world.remove(flying.object());
        world.step(1);
    }

    // Fewer than two hit clips, no effect templates, no "score": the hit still counts.
    world.remove(world.object("score"));
    world.step(1);
    LifeOfAjor& b = brick("5");
    // brick() creates a "score" text whenever none exists, so it has to be removed again and the
    // brick's own reference cleared.
    world.remove(world.object("score"));
    world.step(1);
    b.score.reset();
    b.EffectAudio = {"hit_brick"};
    BallMove& flying = ball("ball1", {0, 0});
    b.on_trigger_enter_2d(collider_of(flying));
    EXPECT_EQ(life_of(b), "4");
    EXPECT_GT(b.object().get_component_in_children<engine::MeshRenderer>()->tint.r, 0.1f);
    // Covers the four bricks destroyed above as well: without an explosion clip they make no sound
    // either.
    EXPECT_TRUE(audio().events(engine::AudioEventKind::PlayAtPoint).empty());

    // Colliders without BallMove: walls, bricks and the bottom let them be.
    engine::SceneObject& plain = world.create("rock");
    // Carries the ball's tag but no BallMove, so a handler that trusts the tag alone would reach
    // for a missing component.
    plain.set_tag("BallTag");
    auto& rock = world.add<engine::CircleCollider2D>(plain);
    engine::SceneObject& walls = world.create("Bottom");
    world.add<TopBottomCollider>(walls).on_trigger_enter_2d(rock);
    world.add<LeftRightCollider>(walls).on_trigger_enter_2d(rock);
    world.add<CornetCollider>(walls).on_trigger_enter_2d(rock);
    world.add<UpDownWallTrigger>(walls).on_trigger_enter_2d(rock);
    b.on_trigger_enter_2d(rock);
    // The brick still loses a life to the tagged collider, 4 to 3; only what needs a BallMove is
    // left out.
    EXPECT_EQ(life_of(b), "3");

    // No "BallMaker": a ball past the limits still goes; a new row keeps the template life.
    BallMove& lost = ball("ball2", {0, -30}, {0, -1, 0});
    // Only the bottom limit is set. The ball at y = -30 is already past -19, and the other limits
    // stay empty.
    lost.BottomW = &world.create("LimitBottom");
    lost.BottomW->transform().set_position({0, -19, 0});
    row_maker().MakeWallsNewRow();
    world.step(2);
    EXPECT_EQ(world.find("ball2"), nullptr);
    engine::SceneObject& fresh = world.object("Ajor(Clone)");
    // With no ball count to work from, the clone keeps the number its template came with.
    EXPECT_EQ(LifeOfAjor::life_text_of(fresh)->text, "1");

    // A row maker without its template or level text only counts what it can.
    auto& bare = world.add<AjorMakerScript>(world.create("Bare"));
    bare.MakeWallsNewRow();
    // The streamed front() is evaluated only when the check fails, so it never runs on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
}  // namespace minigame::test
