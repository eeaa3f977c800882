// The environment dressing: sky colours, the sun, smoke, debris, pushers, spinners,
// scalers and the screen fade, as the player sees them.
#include <gtest/gtest.h>

#include "controls/links.h"
#include "engine/engine.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lighting.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/testing/world.h"
#include "environment/motion.h"
#include "environment/scalers.h"
#include "environment/sky.h"
#include "environment/smoke_effects.h"
#include "environment/smork_trail.h"
#include "game_assets.h"

namespace game {
void register_all();
}

namespace environment::test {
namespace {

// The return value exists only so that the call can initialise a static variable.
bool register_game() {
    engine::register_engine_components();
    game::register_all();
    return true;
}

class Environment : public ::testing::Test {
protected:
    Environment() {
        // A static local is initialised once, so registration runs for the first test in the
        // process and is skipped by the others, although each test builds a new fixture.
        [[maybe_unused]] static const bool registered = register_game();
        engine::install_headless(world);
        // The fade test relies on this size when it checks that the cover is 1280 by 720.
        world.service<engine::Input>()->set_screen_size(1280, 720);
    }
    // Alpha is not compared, so the alpha of 1 in the tables is only a filler.
    static void expect_colour(const engine::Color& c, float r, float g, float b) {
        EXPECT_NEAR(c.r, r, 1e-4f);
        EXPECT_NEAR(c.g, g, 1e-4f);
        EXPECT_NEAR(c.b, b, 1e-4f);
    }
    // This gives the shortest signed turn from 0, so an angle read back as 359.99 compares as
    // -0.01, and differences of yaw survive the step from 360 to 0.
    static float deg(float a) { return engine::delta_angle(0, a); }
    engine::testing::World world{game_assets()};
};

TEST_F(Environment, DynamicSkyMixesByWhereTheCameraLooks) {
    // Each row gives a camera pitch, the sky's horizon angle and the background colour expected
    // from them. Looking straight down gives the horizon colour 0.8, 0.9, 1 and, at 15 degrees,
    // straight up gives the top colour 0.2, 0.5, 0.9. At 90 degrees, level is the mean of the
    // horizon colour and the middle colour 0.4, 0.7, 1.
    struct Row {
        const char* view;
        float pitch;         // degrees, down positive
        float horizonAngle;  // degrees
        engine::Color want;
    } rows[] = {
        // Level at 15 degrees: the mid-to-top mix at (0.5 - 0.2588) / (1 - 0.2588) = 0.3254.
        {"level", 0, 15, {0.4f - 0.2f * 0.32540f, 0.7f - 0.2f * 0.32540f, 1.0f - 0.1f * 0.32540f, 1}},
        {"down", 90, 15, {0.8f, 0.9f, 1.0f, 1}},
        {"up", -90, 15, {0.2f, 0.5f, 0.9f, 1}},
        // At 90 degrees the horizon-to-mid mix covers every view: level is halfway.
        {"level at 90", 0, 90, {0.6f, 0.8f, 1.0f, 1}},
        {"up at 90", -90, 90, {0.4f, 0.7f, 1.0f, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view);
        engine::SceneObject& o = world.create("Main Camera");
        o.transform().set_euler_angles({r.pitch, 0, 0});
        auto& cam = world.add<engine::Camera>(o);
        auto& sky = world.add<DynamicSky>(o);
        sky.horizonAngle = r.horizonAngle;
        world.step();
        EXPECT_EQ(cam.clear_flags, engine::CameraClearFlags::SolidColor);
        expect_colour(cam.background_color, r.want.r, r.want.g, r.want.b);
        // The camera is removed and a frame is run before the next row, so that two cameras of the
        // same name never stand side by side.
        world.remove(o);
        world.step();
    }
}

// The sky sits on an object of its own, so it has to reach a camera elsewhere, here the one tagged
// MainCamera. No colours are set, which makes the expected value the midpoint of the component's
// defaults.
TEST_F(Environment, SimpleSkyClearsTheMainCameraToTheMidpoint) {
    engine::SceneObject& o = world.create("Main Camera");
    o.set_tag("MainCamera");
    auto& cam = world.add<engine::Camera>(o);
    world.add<SimpleSky>(world.create("sky"));
    world.step();
    EXPECT_EQ(cam.clear_flags, engine::CameraClearFlags::SolidColor);
    expect_colour(cam.background_color, 0.2645f, 0.7785f, 0.961f);
}

// The controller is on the car and the light on another object. The car's yaw of 120 and roll of 5
// carry over to the light, but its pitch of 10 does not: the light keeps 41.
TEST_F(Environment, TheSunKeeps41DegreesAndTurnsWithTheVehicle) {
    engine::SceneObject& sun = world.create("Directional light");
    world.add<engine::Light>(sun);
    engine::SceneObject& car = world.create("car");
    car.transform().set_euler_angles({10, 120, 5});
    world.add<LightControllerOv>(car);
    world.step();
    const engine::Vec3 e = sun.transform().euler_angles();
    EXPECT_NEAR(deg(e.x), 41, 0.01f);
    EXPECT_NEAR(deg(e.y), 120, 0.01f);
    EXPECT_NEAR(deg(e.z), 5, 0.01f);
}

// The speed rises evenly to downSpeed, so with 30 it is 15 after one second and 30 after two. The
// distance is half of 15 x 2 x 2, which is 30.
TEST_F(Environment, SlowDownReachesFullSpeedInTwoSeconds) {
    engine::SceneObject& flare = world.create("flare");
    flare.transform().set_position({0, 100, 0});
    auto& fall = world.add<SlowDown>(flare);
    fall.downSpeed = 30;
    world.step_seconds(1);
    EXPECT_NEAR(fall.sp, 15, 0.3f);
    world.step_seconds(1);
    EXPECT_FLOAT_EQ(fall.sp, 30);
    EXPECT_NEAR(flare.transform().position().y, 100 - 30, 0.6f);  // half of 15 x 2 squared
    // With time scaled to 0, thirty more frames must not move the flare any further.
    world.time().set_scale(0);
    world.step(30);
    EXPECT_NEAR(flare.transform().position().y, 100 - 30, 0.6f);
}

// Seeding the random source makes each of the four runs repeatable. The body starts without
// gravity, with a drag of 3 and with its trail off, the opposite of what is checked, so the
// component itself has to change all three.
TEST_F(Environment, DebrisWithNoForceFallsAndGoesThreeToNineSecondsLater) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        world.random().seed(seed);
        engine::SceneObject& bit = world.create("debris");
        bit.transform().set_position({0, 500, 0});
        auto& rb = world.add<engine::Rigidbody>(bit);
        rb.use_gravity = false;
        rb.drag = 3;
        auto& trail = world.add<engine::TrailRenderer>(bit);
        trail.set_enabled(false);
        world.add<smork_trail>(bit).trailRenderer = &trail;
        world.step();
        EXPECT_TRUE(trail.enabled());
        EXPECT_GE(trail.end_width, 1.0f);
        EXPECT_LE(trail.end_width, 7.0f);
        EXPECT_GE(trail.start_width, 0.1f);
        EXPECT_LE(trail.start_width, 0.6f);
        EXPECT_GE(trail.time, 0.3f);
        EXPECT_LE(trail.time, 4.3f);
        // The lifetime is tied to the trail's random end width, plus 2 s. Widths of 1 to 7
        // therefore give the three to nine seconds in the test's name.
        const float lives = trail.end_width + 2;
        // The reference turns false once its object is destroyed, which lets the test ask after
        // the debris without touching a dead object.
        const engine::Ref<engine::SceneObject> ref(&bit);
        world.step_seconds(1);
        EXPECT_NEAR(bit.transform().position().x, 0, 1e-4f);  // no push with a force of 0
        // Free fall covers about 4.9 units in the first second, so the bit must have dropped by
        // more than 4.
        EXPECT_LT(bit.transform().position().y, 500 - 4);       // gravity on, no drag
        // With the second already run this stops about 0.1 s short of the lifetime, and the 0.2 s
        // that follow go past it.
        world.step_seconds(lives - 1.1f);
        EXPECT_TRUE(ref);
        world.step_seconds(0.2f);
        EXPECT_FALSE(ref);
    }
}

// The timer stays at 0 for as long as the emitter runs, however long that is, and starts only
// after stop().
TEST_F(Environment, SmokeFadesOnlyOnceItsEmitterStops) {
    engine::SceneObject& o = world.create("smoke");
    auto& ps = world.add<engine::ParticleSystem>(o);
    ps.material().color = {0.5f, 0.5f, 0.5f, 0.8f};
    auto& down = world.add<SmokeDown>(o);
    world.step_seconds(3);
    EXPECT_FLOAT_EQ(ps.material().color.a, 0.8f);  // still emitting: untouched
    EXPECT_FLOAT_EQ(down.timer, 0);
    const engine::Ref<engine::SceneObject> ref(&o);
    ps.stop();
    world.step_seconds(1);
    // Alpha follows the timer and not the material's starting value: halfway through it is 0.5,
    // where half of 0.8 would be 0.4. The colour channels are left alone.
    EXPECT_NEAR(ps.material().color.a, 0.5f, 0.02f);  // half of its 2 s
    EXPECT_FLOAT_EQ(ps.material().color.r, 0.5f);
    world.step_seconds(1.05f);
    EXPECT_FALSE(ref);

    engine::SceneObject& at_once = world.create("smoke");
    world.add<engine::ParticleSystem>(at_once).stop();
    // A lifetime of 0 must end the object straight away, since the elapsed share of the fade
    // cannot be worked out by dividing by it.
    world.add<SmokeDown>(at_once).smokeLifeTime = 0;  // no life: gone at once, no division
    const engine::Ref<engine::SceneObject> ref2(&at_once);
    world.step(2);
    EXPECT_FALSE(ref2);
}

// The smoke leaves its parent in the first frame, so removing the wreck does not take the smoke
// along. Until then it copies the wreck's position. Afterwards it stops emitting and lives for its
// LiveTime of 2 s, so it is still there after 1.9 s and gone 0.2 s later.
TEST_F(Environment, WreckSmokeFollowsItsWreckAndOutlivesIt) {
    engine::SceneObject& wreck = world.create("wreck");
    engine::SceneObject& smoke = world.create("smoke", &wreck);
    world.add<engine::ParticleSystem>(smoke);
    world.add<SmokeAlive>(smoke).LiveTime = 2;
    world.step();
    EXPECT_EQ(smoke.transform().parent(), nullptr);
    wreck.transform().set_position({5, 0, 7});
    world.step();
    EXPECT_EQ(smoke.transform().position(), engine::Vec3(5, 0, 7));
    const engine::Ref<engine::SceneObject> ref(&smoke);
    world.remove(wreck);
    world.step(2);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(smoke.get_component<engine::ParticleSystem>()->is_emitting());
    world.step_seconds(1.9f);
    EXPECT_TRUE(ref);
    world.step_seconds(0.2f);
    EXPECT_FALSE(ref);
}

// The trail is a child of the missile and would normally go with it. FreeSmoke has to release it
// during the removal, which leaves it as a root object.
TEST_F(Environment, FreeSmokeStaysOnlyWhenItsCarrierIsDestroyedInPlay) {
    engine::SceneObject& missile = world.create("missile");
    engine::SceneObject& trail = world.create("trail", &missile);
    world.add<FreeSmoke>(missile).smokeObject = &trail;
    const engine::Ref<engine::SceneObject> kept(&trail);
    world.remove(missile);
    world.step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(trail.transform().parent(), nullptr);
}

// Each kind is chosen by its name in the table and turned for one second. The row "rotation still"
// uses the same component as "rotation" but is given no direction, so it must not turn at all.
TEST_F(Environment, SpinnersTurnByTheirDegreesPerSecond) {
    struct Row {
        const char* kind;
        engine::Vec3 per_second;  // x, y, z euler degrees after one second
    } rows[] = {
        {"ConstantRotate", {0, 90, 0}},
        {"RotationBox", {1, 1, 0}},
        {"RotationObject", {0, 0, 50}},
        {"rotation", {0, 45, 0}},
        {"rotation still", {0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        engine::SceneObject& o = world.create("spinner");
        const std::string kind = r.kind;
        if (kind == "ConstantRotate") world.add<ConstantRotate>(o).amount = {0, 90, 0};
        if (kind == "RotationBox") world.add<RotationBox>(o);
        if (kind == "RotationObject") world.add<RotationObject>(o);
        if (kind == "rotation") world.add<rotation>(o);
        if (kind == "rotation still") world.add<rotation>(o);
        if (kind == "rotation") controls::set_rotation_direction(o, {0, 45, 0});  // the box buttons' seam
        // The starting rotation is read only after one frame, so anything done when the component
        // starts is not counted as turning.
        world.step();  // starts
        const engine::Quat before = o.transform().rotation();
        world.step(60);
        // Multiplying by the inverse of the earlier rotation leaves just the turn made since, in
        // the object's own axes, whatever rotation it started from.
        const engine::Vec3 turned = engine::to_euler(glm::inverse(before) * o.transform().rotation());
        EXPECT_NEAR(deg(turned.x), r.per_second.x, 0.05f);
        EXPECT_NEAR(deg(turned.y), r.per_second.y, 0.05f);
        EXPECT_NEAR(deg(turned.z), r.per_second.z, 0.05f);
        world.remove(o);
        world.step();
    }
}

// The size is random, so twenty trees are tried against the range. The last check demands the same
// factor on all three axes, so a tree is never stretched.
TEST_F(Environment, TreesTiltAndSizeWithinTheirRanges) {
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& tree = world.create("tree");
        world.add<rotateRandomTree>(tree);
        world.step();
        const float s = tree.transform().local_scale().x;
        EXPECT_GE(s, 0.5f);
        EXPECT_LE(s, 1.5f);
        EXPECT_EQ(tree.transform().local_scale(), engine::Vec3(s));
    }
}

// Five objects share one clock, so each is checked at the same 0.5 s and 2 s marks. The three
// using scale differ only in their time: the default and -5 leave the size at 1, while 1 lets it
// grow.
TEST_F(Environment, ScalersPulseGrowAndSink) {
    engine::SceneObject& beacon = world.create("beacon");
    auto& pulse = world.add<SinScale>(beacon);
    pulse.a = engine::Vec3(1);
    pulse.b = engine::Vec3(3);
    pulse.speed = 1;
    engine::SceneObject& ring = world.create("ring");
    world.add<ScaleAndMove>(ring);
    engine::SceneObject& still = world.create("grow default");
    world.add<scale>(still);
    engine::SceneObject& grows = world.create("grows");
    world.add<scale>(grows).time = 1;
    engine::SceneObject& guarded = world.create("guarded");
    world.add<scale>(guarded).time = -5;
    world.step_seconds(0.5f);
    // The sine runs from -1 to 1 and is shifted to 0 to 1, so the pulse swings between a = 1 and b
    // = 3 as 1 + 2u.
    const float u = (std::sin(static_cast<float>(world.time().time())) + 1) / 2;
    EXPECT_NEAR(beacon.transform().local_scale().x, 1 + 2 * u, 1e-4f);
    // Reaching 2.5 after half a second at 5 a second means the ring grows from nothing, not from a
    // scale of 1.
    EXPECT_NEAR(ring.transform().local_scale().x, 2.5f, 0.1f);  // 5 a second
    EXPECT_FLOAT_EQ(ring.transform().position().y, 0);         // no sinking in the first second
    EXPECT_EQ(still.transform().local_scale(), engine::Vec3(1));  // starts at 3: never grows
    EXPECT_GT(grows.transform().local_scale().x, 1.3f);          // 1/1 + ... over half a second
    EXPECT_EQ(guarded.transform().local_scale(), engine::Vec3(1));
    world.step_seconds(1.5f);
    // From 1 s to 2 s it sinks by (t x 0.5 - 0.5) x 60 a second: 15 units on average.
    EXPECT_NEAR(ring.transform().position().y, -15, 0.6f);
    EXPECT_FALSE(std::isnan(guarded.transform().local_scale().x));
}

TEST_F(Environment, TheFadeCoversTheScreenFromFiveSecondsUntilNinetyFivePercent) {
    engine::SceneObject& o = world.create("fade");
    auto& fade = world.add<FadeOut>(o);
    // The cover is recognised by its texture, so other interface drawing is not taken for it. The
    // pointer leads into the current draw list, so it is fetched afresh after stepping and not
    // kept across frames.
    auto cover = [&]() -> const engine::GuiDrawCommand* {
        for (const auto& c : world.service<engine::GuiSystem>()->draw_list())
            if (c.kind == engine::GuiDrawCommand::Kind::Texture && c.texture == fade.blackTexture) return &c;
        return nullptr;
    };
    world.step_seconds(4.9f);
    EXPECT_EQ(cover(), nullptr);
    // The texture is ready before the fade draws anything. It is a single opaque black pixel, so
    // the strength of the fade comes only from the alpha of the draw command.
    ASSERT_TRUE(fade.blackTexture);
    EXPECT_EQ(fade.blackTexture->pixels, (std::vector<uint8_t>{0, 0, 0, 255}));
    // The total is now 6 s, one second into a fade that begins at 5 s and lasts 2 s, hence an
    // alpha of 0.5.
    world.step_seconds(1.1f);  // a second into the 2 s fade
    const engine::GuiDrawCommand* c = cover();
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->color.a, 0.5f, 0.05f);
    EXPECT_EQ(c->rect.width, 1280);
    EXPECT_EQ(c->rect.height, 720);
    // The reference is to the component and not to its object, because it is the fade component
    // whose removal is checked.
    const engine::Ref<engine::Component> ref(&fade);
    // At 6.95 s the fade would stand at 0.975, past the 0.95 at which the component goes.
    world.step_seconds(0.95f);
    EXPECT_FALSE(ref);  // gone at 0.95
    world.step();
    EXPECT_EQ(world.service<engine::GuiSystem>()->draw_list().size(), 0u);
}

}  // namespace
}  // namespace environment::test

namespace environment::test {
namespace {

// Stage 1 as built: its sky, its fade, its watchtowers drawn combined with their dish turning.
TEST_F(Environment, StageOneIsDressed) {
    // The scene is loaded as it ships and its objects are looked up by name, so renaming
    // Watchtower, Mast/Dish, Barracks or RoofFan breaks this test even when the scene still looks
    // right.
    world.load_scene_now("stage1");
    world.step();
    engine::SceneObject& cam = world.object("ShooterTankPowerFire");
    auto* sky = cam.get_component_in_children<DynamicSky>();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->cam->clear_flags, engine::CameraClearFlags::SolidColor);
    EXPECT_NE(world.find_component<FadeOut>(), nullptr);
    engine::SceneObject& tower = world.object("Watchtower");
    int combined = 0;
    // The comparison adds 1 for each child that has the combined name, so other children of the
    // tower do not matter.
    for (engine::SceneObject* c : tower.transform().children()) combined += c->name() == "Combined mesh";
    EXPECT_EQ(combined, 3);  // dark legs and slit, the brick cabin, the roof
    engine::SceneObject* dish = tower.transform().find("Mast/Dish");
    ASSERT_NE(dish, nullptr);
    const float before = dish->transform().euler_angles().y;
    world.step_seconds(0.5f);
    // The dish turns at 60 degrees a second, 30 in half a second. The difference goes through deg
    // in case the yaw passes 360 in between.
    EXPECT_NEAR(deg(dish->transform().euler_angles().y - before), 30, 1.0f);
    // The barracks' roof fan turns at 240 degrees a second.
    engine::SceneObject* fan = world.object("Barracks").transform().find("RoofFan");
    ASSERT_NE(fan, nullptr);
    const float fan_before = fan->transform().local_euler_angles().y;
    // A quarter of a second at 240 degrees a second is 60 degrees, well short of the half turn at
    // which deg would change sign.
    world.step_seconds(0.25f);
    EXPECT_NEAR(deg(fan->transform().local_euler_angles().y - fan_before), 60, 2.0f);
}

// The rest of stage 1's dressing at work: the sun wheels round at 41 degrees, the trees were
// grown apart, the flares light in turn and sink, and the far-off shelling bursts with a
// growing shock ring and debris that trail smoke.
TEST_F(Environment, StageOnesSunFlaresTreesAndShellingMove) {
    // The waits follow the stage's timetable. About 4 s in, the burst of 3 s has happened but no
    // flare is lit yet; about 9 s in, the flare of 8 s is falling. Changing one wait shifts every
    // check after it.
    world.load_scene_now("stage1");
    world.step();
    engine::SceneObject& sun = world.object("Directional light");
    EXPECT_NEAR(sun.transform().euler_angles().x, 41, 0.5f);
    const float yaw = sun.transform().euler_angles().y;
    std::vector<rotateRandomTree*> trees;
    world.find_components(trees);
    ASSERT_GE(trees.size(), 2u);
    // Two trees of equal size would suggest that the random sizing had not run on them.
    EXPECT_NE(trees[0]->transform().local_scale().x, trees[1]->transform().local_scale().x);
    world.step_seconds(4.0f);  // the first burst went off at 3 s
    EXPECT_NEAR(deg(sun.transform().euler_angles().y - yaw), 2.0f, 0.2f);  // 0.5 degrees a second
    const engine::SceneObject* ring = world.find("ShockRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_GT(ring->transform().local_scale().x, 1.0f);
    std::vector<engine::TrailRenderer*> trails;
    world.find_components(trails);
    int lit = 0;
    // Only trails that are enabled on active objects are counted, so debris whose trail is still
    // switched off does not help to reach three.
    for (const engine::TrailRenderer* t : trails) lit += t->is_active_and_enabled();
    EXPECT_GE(lit, 3);
    EXPECT_EQ(world.find("Flare"), nullptr);  // the first flare lights at 8 s
    world.step_seconds(5.0f);
    const engine::SceneObject* flare = world.find("Flare");
    ASSERT_NE(flare, nullptr);
    const float high = flare->transform().position().y;
    world.step_seconds(2.0f);
    // Two seconds at 1.5 units each make a drop of 3.
    EXPECT_NEAR(high - flare->transform().position().y, 3.0f, 0.3f);  // 1.5 units a second
}

// The menus clear behind their panels to the simple sky's colour.
TEST_F(Environment, TheMenusHaveTheSimpleSky) {
    // No sky is added here: the scene has to bring its own, and the colour must match the one a
    // SimpleSky with default settings gives above.
    world.load_scene_now("MY_UI");
    world.step();
    auto* cam = world.object("Main Camera").get_component<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clear_flags, engine::CameraClearFlags::SolidColor);
    expect_colour(cam->background_color, 0.2645f, 0.7785f, 0.961f);
}

}  // namespace
}  // namespace environment::test
