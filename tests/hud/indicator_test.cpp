// Off-screen arrows: placement and turn on and off screen, enemies behind the camera,
// enemies that leave the list or are removed, and the shared list itself.
#include <cmath>

#include "engine/math.h"
#include "engine/render/scene/render_assets.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "hud_fixture.h"
#include "mission/EnemyAutoRegister.h"

namespace hud::test {
namespace {

class IndicatorTest : public HudTest {
protected:
    IndicatorTest() {
        engine::SceneObject& cam = world.create("Camera");
        cam.set_tag("MainCamera");
        engine::Camera& camera = world.add<engine::Camera>(cam);
        engine::SceneObject& canvas = world.create("Canvas");
        engine::Canvas& c = world.add<engine::Canvas>(canvas);
        c.ui_scale_mode = engine::CanvasScaleMode::ConstantPixelSize;
        c.scale_factor = 2;  // arrows land on the screen point whatever the canvas scale
        engine::SceneObject& arrow = world.create("Arrow");
        arrow.set_active(false);
        auto& rt = world.add<engine::RectTransform>(arrow);
        rt.size_delta = {20, 20};
        rt.anchor_min = rt.anchor_max = {0, 1};  // the template's anchors must not matter
        world.add<engine::Image>(arrow).sprite.id = "indicator_arrow";

        engine::SceneObject& o = world.create("Indicators");
        ind = &world.add<EnemyIndicator>(o);
        ind->mainCamera = engine::Ref<engine::Camera>(&camera);
        ind->canvasRect = engine::Ref<engine::RectTransform>(&world.add<engine::RectTransform>(canvas));
        ind->indicatorPrefab = arrow.ref();
    }
    engine::SceneObject& registered(const std::string& name, engine::Vec3 at) {
        engine::SceneObject& e = enemy(name, at);
        EnemyIndicator::RegisterEnemy(e.ref());
        return e;
    }
    engine::SceneObject* arrow_of(const engine::SceneObject& e) {
        for (const auto& i : ind->indicators)
            if (i.enemy == &e) return i.arrow.get();
        return nullptr;
    }
    // The arrow's pivot in screen pixels from the bottom left, and the way its up points.
    static void read(engine::SceneObject& arrow, engine::Vec2& at, engine::Vec2& up) {
        const engine::UiLayout l = arrow.get_component<engine::RectTransform>()->layout();
        const engine::Vec2 p = engine::transform_point(l.to_screen, {0, 0});
        const engine::Vec2 tip = engine::transform_point(l.to_screen, {0, 1});
        at = {p.x, 720 - p.y};
        up = engine::normalise(engine::Vec3(tip.x - p.x, p.y - tip.y, 0));
    }
    EnemyIndicator* ind = nullptr;
};

TEST_F(IndicatorTest, OnScreenNoArrowOffScreenOneAtTheEdgePointingAtIt) {
    struct Case {
        const char* what;
        engine::Vec3 enemy;
        bool shown;
        float x, y;  // expected place; negative: only on that side of the centre
    };
    const Case cases[] = {
        {"ahead", {0, 0, 50}, false, 0, 0},
        {"far right", {500, 0, 50}, true, 1260, 360},
        {"far left and up", {-500, 300, 50}, true, 20, 700},
        {"far down", {0, -500, 50}, true, 640, 20},
        {"behind, to the right", {5, 0, -50}, true, 1260, 360},
        {"straight behind", {0, 0, -50}, true, 640, 20},
        {"far behind, left", {-500, 0, -50}, true, 20, 360},
    };
    for (const Case& c : cases) {
        engine::SceneObject& e = registered(c.what, c.enemy);
        world.step();
        engine::SceneObject* arrow = arrow_of(e);
        ASSERT_NE(arrow, nullptr) << c.what;
        EXPECT_EQ(arrow->transform().parent(), &world.object("Canvas")) << c.what;
        EXPECT_EQ(arrow->active_self(), c.shown) << c.what;
        if (c.shown) {
            engine::Vec2 at, up;
            read(*arrow, at, up);
            EXPECT_NEAR(at.x, c.x, 0.05) << c.what;
            EXPECT_NEAR(at.y, c.y, 0.05) << c.what;
            // Drawn pointing up, it now points from the centre out to where it is.
            const engine::Vec2 out = engine::Vec2(engine::normalise(engine::Vec3(at.x - 640, at.y - 360, 0)));
            EXPECT_NEAR(glm::dot(up, out), 1, 1e-3) << c.what;
        }
        world.remove(e);
        world.step();
    }
    EXPECT_NE(engine::render_assets(world).find_texture("indicator_arrow"), nullptr);
}

TEST(IndicatorPlace, BehindTheCameraTheArrowShowsTheWayToTurn) {
    struct Case {
        const char* what;
        engine::Vec3 screen;  // as projected; z < 0 behind
        float x, y, degrees;
    };
    const Case cases[] = {
        {"behind, mirror off screen", {-3000, 360, -10}, 1260, 360, -90},
        {"straight behind: turn round", {640, 360, -10}, 640, 20, 180},
        {"behind, projected low right", {1000, 100, -10}, 169.2308f, 700, 54.1623f},
        {"in front, off to the right", {1500, 360, 10}, 1260, 360, -90},
        {"in front, off below left", {300, -200, 10}, 300, 20, 135},
    };
    for (const Case& c : cases) {
        const EnemyIndicator::Placement p = EnemyIndicator::place(c.screen, 1280, 720);
        EXPECT_NEAR(p.at.x, c.x, 2e-3) << c.what;
        EXPECT_NEAR(p.at.y, c.y, 2e-3) << c.what;
        const float expected = std::atan2(c.y - 360, c.x - 640) * engine::kRad2Deg - 90;
        EXPECT_NEAR(engine::delta_angle(p.degrees, expected), 0, 1e-3) << c.what;
        EXPECT_NEAR(engine::delta_angle(p.degrees, c.degrees), 0, 1e-3) << c.what;
    }
    // A point behind that lands inside the screen goes out to the edge along its line
    // from the centre: (500, 300) turned back is (780, 420), up and to the right.
    const EnemyIndicator::Placement p = EnemyIndicator::place({500, 300, -10}, 1280, 720);
    EXPECT_NEAR(p.at.x, 1260, 1e-3);
    EXPECT_NEAR((p.at.y - 360) / (p.at.x - 640), 60.0f / 140.0f, 1e-4);
    // A screen narrower than both margins still gives a point, not a reversed clamp.
    EXPECT_EQ(EnemyIndicator::place({-5, 50, 1}, 30, 30).at, engine::Vec2(20, 20));
}

TEST_F(IndicatorTest, ArrowsOfRemovedEnemiesGoThoseThatLeaveTheListHide) {
    engine::SceneObject& gone = registered("Gone", {500, 0, 50});
    engine::SceneObject& left = registered("Left", {-500, 0, 50});
    world.step();
    engine::Ref<engine::SceneObject> gone_arrow = arrow_of(gone)->ref();
    engine::Ref<engine::SceneObject> left_arrow = arrow_of(left)->ref();
    ASSERT_TRUE(gone_arrow->active_self());
    ASSERT_TRUE(left_arrow->active_self());

    world.remove(gone);
    EnemyIndicator::UnregisterEnemy(left.ref());
    world.step(2);
    EXPECT_FALSE(gone_arrow);  // removed with its enemy
    ASSERT_TRUE(left_arrow);
    EXPECT_FALSE(left_arrow->active_self());
    EXPECT_EQ(ind->indicators.size(), 1u);

    EnemyIndicator::RegisterEnemy(left.ref());
    world.step();
    EXPECT_EQ(arrow_of(left), left_arrow.get());  // the same arrow comes back
    EXPECT_TRUE(left_arrow->active_self());
}

// Deaths in any order: each enemy left keeps its own arrow, still pointing at it.
TEST_F(IndicatorTest, EnemiesLeftKeepTheirArrowsWhateverDiesFirst) {
    const engine::Vec3 places[] = {{500, 0, 50}, {-500, 0, 50}, {0, 400, 50}, {0, -400, 50}, {500, 400, 50}};
    std::vector<engine::SceneObject*> enemies;
    for (int k = 0; k < 5; ++k) enemies.push_back(&registered("E" + std::to_string(k), places[k]));
    world.step();
    std::vector<engine::Ref<engine::SceneObject>> arrows;
    std::vector<engine::Vec2> at(5), up(5);
    for (int k = 0; k < 5; ++k) {
        arrows.push_back(arrow_of(*enemies[k])->ref());
        read(*arrows[k], at[k], up[k]);
    }
    world.remove(*enemies[0]);  // the first, then the last, then one in the middle
    world.step();
    world.remove(*enemies[4]);
    world.step();
    world.remove(*enemies[2]);
    world.step(2);
    ASSERT_EQ(ind->indicators.size(), 2u);
    for (int k : {1, 3}) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(arrows[k]);
        EXPECT_EQ(arrow_of(*enemies[k]), arrows[k].get());
        engine::Vec2 now_at, now_up;
        read(*arrows[k], now_at, now_up);
        EXPECT_NEAR(now_at.x, at[k].x, 0.01f);
        EXPECT_NEAR(now_at.y, at[k].y, 0.01f);
    }
    for (int k : {0, 2, 4}) EXPECT_FALSE(arrows[k]);
    engine::SceneObject& late = registered("Late", {-500, 400, 50});  // a newcomer gets an arrow of its own
    world.step();
    ASSERT_EQ(ind->indicators.size(), 3u);
    EXPECT_NE(arrow_of(late), arrows[1].get());
    EXPECT_NE(arrow_of(late), arrows[3].get());
}

TEST_F(IndicatorTest, TheSharedListFollowsEachEnemysRegistrar) {
    engine::SceneObject& e = enemy("Tank", {0, 0, 10});
    world.add<mission::EnemyAutoRegister>(e);
    world.add<mission::EnemyAutoRegister>(e);  // a second registrar does not add it twice
    world.step();
    ASSERT_EQ(EnemyIndicator::enemies(world).size(), 1u);
    EXPECT_EQ(EnemyIndicator::enemies(world)[0], &e);
    EnemyIndicator::UnregisterEnemy(world.create("Stranger").ref());  // not in the list: nothing
    EXPECT_EQ(EnemyIndicator::enemies(world).size(), 1u);
    e.set_active(false);
    EXPECT_TRUE(EnemyIndicator::enemies(world).empty());
    e.set_active(true);
    EXPECT_EQ(EnemyIndicator::enemies(world).size(), 1u);
    world.remove(e);
    world.step();
    EXPECT_TRUE(EnemyIndicator::enemies(world).empty());
}

}  // namespace
}  // namespace hud::test
