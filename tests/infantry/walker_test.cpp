// The player on foot: the kit's walker and hit points, the camera rig and the level pieces.
#include "foot_fixture.h"

#include <cmath>

#include "infantry/level_pieces.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"

namespace infantry::test {
namespace {

// A whole player on a floor, already at rest when each test body starts. The pointers are borrowed
// from the world, which owns the objects; a test that removed the body or the rig would leave them
// dangling.
class OnFoot : public FootTest {
public:
    OnFoot() {
        // The floor has to exist before the steps below, or the body would fall instead of
        // settling.
        floor();
        body = &player();
        walker = body->get_component<platform::FPSWalker>();
        kick = world.find("Rig")->get_component<CameraKick>();
        world.step(10);  // settles on the floor
    }
    // Taps the key for exactly one frame. It goes through the engine's raw keyboard, not the
    // virtual input the other tests use, and the step must come between press and release for the
    // walker to see the key down.
    void jump() {
        engine::Input& keys = *world.service<engine::Input>();
        keys.press_key("space");
        world.step();
        keys.release_key("space");
    }
    engine::SceneObject* body = nullptr;
    platform::FPSWalker* walker = nullptr;
    CameraKick* kick = nullptr;
};

TEST_F(OnFoot, WalksLooksWithinThePitchLimitAndJumps) {
    ASSERT_TRUE(walker->grounded);
    input().set_axis("Joystick Move Y", 1);
    world.step_seconds(1);
    // A full stick passes a dead zone of 0.25 as (1 - 0.25) / 0.75 = 1, so one second covers 4
    // units; the tolerance leaves room for getting up to speed.
    EXPECT_NEAR(body->transform().position().z, 4.0f * (1 - 0.25f) / 0.75f, 0.4f);  // walkSpeed 4
    input().set_axis("Joystick Move Y", 0);
    // Far more upward motion than the limit allows. The comparison after it is exact, so the pitch
    // has to be clamped to the limit itself and not merely come near it.
    for (int i = 0; i < 200; ++i) {
        input().set_axis("Mouse Y", 1);
        world.step();
    }
    input().set_axis("Mouse Y", 0);
    EXPECT_EQ(walker->pitch, walker->maxPitch);
    jump();
    EXPECT_TRUE(walker->jumping);
    world.step_seconds(2);
    EXPECT_FALSE(walker->jumping);
    EXPECT_TRUE(walker->grounded);
}

TEST_F(OnFoot, LandingAfterAJumpOrALongFallDipsTheGunAndASmallDropDoesNot) {
    // Runs one landing and tells whether the gun went below its rest position at any frame. The
    // second's wait first lets the previous case's motion die down, so that its dip isn't counted
    // again.
    const auto dipped_after = [&](auto&& start) {
        world.step_seconds(1);
        start();
        float lowest = 0;
        // At 60 steps a second this is 3 s, enough for the jump or fall, the landing and the dip.
        // The lowest value is kept because the gun may be back up by the end.
        for (int i = 0; i < 180; ++i) {
            world.step();
            lowest = std::min(lowest, kick->gunDown);
        }
        return lowest < 0;
    };
    EXPECT_TRUE(dipped_after([&] { jump(); }));
    EXPECT_TRUE(dipped_after([&] { body->transform().set_position({0, 4, 0}); }));   // a fall of 3
    EXPECT_FALSE(dipped_after([&] { body->transform().set_position({0, 1.5f, 0}); }));  // half a unit
}

TEST_F(OnFoot, TheCameraSnapsToThePlayerRightAfterARecenterAndSmoothsOtherwise) {
    world.step_seconds(2);
    // A jump of 5 units with no recenter recorded: after one frame the rig must still be well
    // short of the body.
    body->transform().set_position({5, 1, 0});
    world.step();
    EXPECT_LT(world.find("Rig")->transform().position().x, 4.5f);  // smoothing towards it
    // The recenter time is set to the present before the step, so the camera's next update sees a
    // recenter that has just happened and skips the smoothing.
    body->get_component<platform::WorldRecenter>()->lastRecenterTime = world.time().time();
    body->transform().set_position({10, 1, 0});
    world.step();
    EXPECT_NEAR(world.find("Rig")->transform().position().x, 10, 0.05f);
}

// A smoothing time of nothing or less follows at once (it counts as 0.0001 s) instead of
// throwing the camera off to nowhere.
TEST_F(OnFoot, ASmoothingTimeOfNothingOrLessKeepsTheCameraOnThePlayer) {
    world.step_seconds(2);
    for (const float s : {0.0f, -1.0f}) {
        SCOPED_TRACE(s);
        // Both smoothing values are set, since either one at zero or below could spoil the result.
        kick->camSmoothSpeed = kick->lerpSpeedAmt = s;
        // Each pass moves the body a further 3 units from where it stands, so a rig that stopped
        // following would be caught.
        body->transform().set_position(body->transform().position() + engine::Vec3(3, 0, 0));
        world.step(2);
        const engine::Vec3 rig = world.find("Rig")->transform().position();
        EXPECT_NEAR(rig.x, body->transform().position().x, 0.05f);
        // A NaN in x already fails the closeness check above; y has no such check and needs its
        // own.
        EXPECT_TRUE(std::isfinite(rig.y));
    }
}

TEST_F(OnFoot, LifeIsTakenFromTheStageAndKeptInStepBothWays) {
    engine::testing::World& w = world;
    engine::SceneObject& life = w.create("Life");
    auto& text = w.add<engine::Text>(life);
    text.text = "250";
    // A fresh body reads "Life" at its first frame.
    engine::SceneObject& other = w.create("Other");
    // The fixture's player has had its first frames before "Life" existed, so a second component
    // is needed to show the starting value being taken from the text.
    auto& hp = w.add<platform::PlayerHitPoints>(other);
    w.step();
    EXPECT_EQ(hp.maxHitPoints, 250);
    EXPECT_EQ(hp.hitPoints, 250);
    struct Case {
        const char* full_life;
        const char* full_option;
        float damage;
        const char* shown;
    };
    // The hit points carry over from case to case: 250 is untouched by the first two, since either
    // option alone blocks damage, then 250 - 10.5 = 239.5 shows 240, and 239.5 - 239.2 = 0.3 shows
    // 1. Reordering the cases changes the expected texts.
    for (const Case c : {Case{"True", "False", 10, "250"}, Case{"False", "True", 10, "250"},
                         Case{"False", "False", 10.5f, "240"}, Case{"False", "False", 239.2f, "1"}}) {
        SCOPED_TRACE(std::string(c.full_life) + c.full_option);
        w.store().set_string("FullLife", c.full_life);
        w.store().set_string("FullOption", c.full_option);
        hp.ApplyDamage(c.damage);
        // Read with no step in between: the damage call itself must write the text.
        EXPECT_EQ(text.text, c.shown);  // rounded up: a living player never shows 0
    }
    // The other direction: a text changed from outside is read back into the hit points at the
    // next step, and a negative value means dead.
    text.text = "-3";  // others' damage and the test key
    w.step();
    EXPECT_EQ(hp.hitPoints, -3);
    EXPECT_TRUE(hp.dead());
}

TEST_F(OnFoot, ADeadPlayerNeitherWalksNorShoots) {
    auto* hp = body->get_component<platform::PlayerHitPoints>();
    // One point more than the full amount, so the player is dead whatever its maximum is.
    hp->apply_fatal_damage(hp->maxHitPoints + 1);
    auto* gun = body->get_component<platform::PlayerWeapon>();
    // The gun gets a real bullet to fire; without one, a full clip would not show that death is
    // what stopped the shot.
    gun->bulletPrefab = world.load_template("projectiles/FootBullet");
    const engine::Vec3 before = body->transform().position();
    input().set_axis("Joystick Move Y", 1);
    input().press("Fire");
    world.step_seconds(0.5f);
    EXPECT_NEAR(glm::length(body->transform().position() - before), 0, 0.01f);
    EXPECT_EQ(gun->bulletsLeft, gun->bulletsPerClip);
}

TEST_F(OnFoot, TheElevatorCarriesThePlayerAndItsCrushVolumeKillsOnce) {
    engine::SceneObject& lift = box("Lift", {0, 5.25f, 6}, {3, 0.5f, 3});
    auto& body_rb = world.add<engine::Rigidbody>(lift);
    body_rb.is_kinematic = true;
    engine::SceneObject& bottom = world.create("Bottom");
    // Far below anything reached in the second of travel, so the lift is still moving when it is
    // measured.
    bottom.transform().set_position({0, -10, 6});
    auto& elevator = world.add<MovingElevator>(lift);
    elevator.pointB = bottom.ref();
    elevator.speed = 0;  // parked while the player steps on
    // The lift's top is at 5.25 + 0.25 = 5.5 and the body's centre rests about 1.05 above what it
    // stands on, so it starts just clear of the deck. The 1.3 checked further down is that 1.05
    // plus the lift's half thickness of 0.25.
    body->transform().set_position({0, 6.6f, 6});
    world.step(20);
    // Riding works by parenting: the body becomes a child of the lift and moves down with it.
    EXPECT_EQ(body->transform().parent(), &lift);
    elevator.speed = 0.05f;  // 3 units/s
    world.step_seconds(1);
    EXPECT_NEAR(lift.transform().position().y, 5.25f - 3, 0.3f);
    EXPECT_NEAR(body->transform().position().y - lift.transform().position().y, 1.3f, 0.1f);

    // This option blocks ordinary damage, so a crush that went through the ordinary damage call
    // would leave the player alive.
    world.store().set_string("FullLife", "True");  // unharmable: the crush kills all the same
    // Built around the body where it now stands, so the overlap begins at the next step. It is a
    // separate object and does not follow the lift.
    engine::SceneObject& crush = box("Crush", body->transform().position() + engine::Vec3(0, 0, 0), {4, 4, 4});
    crush.get_component<engine::BoxCollider>()->is_trigger = true;
    world.add<ElevatorCrushCollider>(crush).squishSnd = "squish";
    world.add_clip("squish", 0.2f);
    world.step(3);
    EXPECT_TRUE(body->get_component<platform::PlayerHitPoints>()->dead());
    // Lifts the body 20 units, clear of the 4-unit cube, then puts it back to cause a second
    // entry. The player is already dead by then, so the sound must still have played only once.
    body->transform().set_position(body->transform().position() + engine::Vec3(0, 20, 0));
    world.step(3);
    body->transform().set_position(crush.transform().position());
    world.step(3);
    EXPECT_EQ(audio().events(engine::AudioEventKind::PlayAtPoint, "squish").size(), 1u);
}

// As in the stage: the crush volume is a trigger under the lift's kinematic car; the player
// it meets is a collider tagged "Player" on a child of the kit player's object.
TEST_F(OnFoot, TheCrushVolumeFindsTheKitPlayerAboveTheColliderItMeets) {
    // Hit points sit on the parent and the tagged collider on the child, so the crush volume has
    // to search upwards from what it touched.
    engine::SceneObject& kit = world.create("Body");
    kit.transform().set_position({10, 1, 0});
    auto& hp = world.add<platform::PlayerHitPoints>(kit);
    engine::SceneObject& hitbox = world.create("Hitbox", &kit);
    hitbox.set_tag("Player");
    hitbox.set_layer(11);
    world.add<engine::BoxCollider>(hitbox).size = {0.8f, 2, 0.8f};
    engine::SceneObject& bottom = world.create("Bottom");
    bottom.transform().set_position({10, 0.05f, 0});
    engine::SceneObject& car = box("Car", {10, 6, 0}, {3, 0.5f, 3});
    world.add<engine::Rigidbody>(car).is_kinematic = true;
    auto& lift = world.add<MovingElevator>(car);
    lift.pointB = bottom.ref();
    lift.speed = 0.05f;
    engine::SceneObject& crush = world.create("Crush", &car);
    // The volume is 1.2 high and centred 1.1 below the car, so it reaches from 0.5 to 1.7 under
    // the car's centre and meets the player before the car does. As a child it travels with the
    // car.
    crush.transform().set_local_position({0, -1.1f, 0});
    auto& volume = world.add<engine::BoxCollider>(crush);
    volume.size = {2.8f, 1.2f, 2.8f};
    volume.is_trigger = true;
    world.add<ElevatorCrushCollider>(crush);
    // The volume's underside starts at 6 - 1.7 = 4.3 and the hitbox's top is at 2. At 3 units a
    // second that gap closes in under a second, which leaves ample time for the elevator's first
    // steps.
    world.step_seconds(3);
    EXPECT_TRUE(hp.dead());
    // The fixture's own player stands 10 units away: only the player that was met may die.
    EXPECT_FALSE(body->get_component<platform::PlayerHitPoints>()->dead());
}

TEST_F(OnFoot, ElevatorsAndPlatformsTravelAtSixtyTimesTheirSpeed) {
    engine::SceneObject& lift = world.create("Lift");
    lift.transform().set_position({0, 100, 0});
    engine::SceneObject& low = world.create("Low");
    low.transform().set_position({0, -1000, 0});
    // The speed is left as created; the 60 units expected in one second correspond to a speed of
    // 1. All ends lie so far off that none is reached while measuring.
    world.add<MovingElevator>(lift).pointB = low.ref();
    engine::SceneObject& deck = world.create("Deck");
    engine::SceneObject& a = world.create("A");
    engine::SceneObject& b = world.create("B");
    a.transform().set_position({0, 0, -1000});
    b.transform().set_position({0, 0, 1000});
    auto& platform = world.add<MovingPlatform>(deck);
    platform.pointA = a.ref();
    platform.pointB = b.ref();
    world.step(2);  // the first steps: the elevator records its top and goes up once
    // The start is sampled after the first steps, so the elevator's single upward move does not
    // count against its descent.
    const float lift_y = lift.transform().position().y;
    const engine::Vec3 deck_at = deck.transform().position();
    world.step(60);
    EXPECT_NEAR(lift.transform().position().y - lift_y, -60, 1.5f);
    EXPECT_NEAR(deck.transform().position().z - deck_at.z, 60, 1e-3f);
    // The deck covers 60 units along -x as well as along +z, though its two ends differ only in z.
    EXPECT_NEAR(deck.transform().position().x - deck_at.x, -60, 1e-3f);
    // Without its ends a piece stays.
    engine::SceneObject& idle = world.create("Idle");
    world.add<MovingPlatform>(idle);
    world.step(10);
    EXPECT_EQ(idle.transform().position(), engine::Vec3(0));
}

TEST_F(OnFoot, ItClimbsOnlyInsideAClimbVolumeSwitchedOnByItsEdgeTrigger) {
    engine::SceneObject& face = box("Face", {0, 3, 1}, {2, 6, 1.5f});
    auto* volume = face.get_component<engine::BoxCollider>();
    volume->is_trigger = true;
    // Only the collider is switched off, the climb component stays enabled; the edge trigger holds
    // a reference to this same collider and turns it on.
    volume->set_enabled(false);
    world.add<platform::ClimbVolume>(face);
    engine::SceneObject& edge = box("Edge", {0, 1, -3}, {2, 2, 1});
    edge.get_component<engine::BoxCollider>()->is_trigger = true;
    world.add<EdgeClimbTriggerActivate>(edge).triggerToActivate = engine::Ref<engine::Collider>(volume);
    body->transform().set_position({0, 1, 0.8f});
    // Barely past the dead zone: (0.3 - 0.25) / 0.75 is about 0.07 of full speed, or 0.13 units in
    // half a second. The body thus stays inside the face, which spans z from 0.25 to 1.75.
    input().set_axis("Joystick Move Y", 0.3f);  // a slow step forward inside the face
    world.step_seconds(0.5f);
    EXPECT_LT(body->transform().position().y, 1.2f);  // switched off: no climbing
    body->transform().set_position({0, 1, -3});       // through the edge trigger
    world.step(3);
    EXPECT_TRUE(volume->enabled());
    body->transform().set_position({0, 1, 0.8f});
    world.step_seconds(0.5f);
    EXPECT_TRUE(walker->climbing);
    EXPECT_GT(body->transform().position().y, 1.8f);
}

}  // namespace
}  // namespace infantry::test

namespace infantry::test {
namespace {

// The on-screen stick floats to where the finger lands; the look area turns finger motion
// into the look axes.
TEST_F(OnFoot, TheOnScreenStickAndLookAreaFeedTheInput) {
    engine::Input& in = *world.service<engine::Input>();
    in.set_screen_size(1280, 720);
    engine::SceneObject& canvas = world.create("Canvas");
    world.add<engine::Canvas>(canvas);
    world.add<engine::RectTransform>(canvas);
    // Anchors are fractions of the canvas and the zero size delta adds nothing to them, so each
    // control fills its part: the stick the left half, the look area the right. The component is
    // created by its registered name, and that name must exist, because the lookup is dereferenced
    // unchecked.
    const auto area = [&](const char* name, engine::Vec2 lo, engine::Vec2 hi, const char* type) {
        engine::SceneObject& o = world.create(name, &canvas);
        auto& r = world.add<engine::RectTransform>(o);
        r.anchor_min = lo;
        r.anchor_max = hi;
        r.size_delta = {0, 0};
        world.add<engine::Image>(o);
        world.add(o, *engine::registry().find(type));
        return &o;
    };
    area("Stick", {0, 0}, {0.5f, 1}, "VirtualStick");
    area("Look", {0.5f, 0}, {1, 1}, "VirtualLookArea");
    world.step();
    auto* control = world.find("InputControl")->get_component<InputControl>();
    // The step after the landing fixes the stick's centre under the finger. If the finger moved
    // before it, there would be no starting point to measure the push from.
    in.touch_down(1, {300, 400});
    world.step();
    in.touch_move(1, {300, 310});  // 90 pixels up: a full forward push
    // A second finger with its own id lands in the look half while the first still holds the
    // stick, so the two must be tracked apart.
    in.touch_down(2, {900, 300});
    world.step();
    in.touch_move(2, {920, 300});
    world.step();
    world.step();  // the controls here come after the input component: it reads them a frame later
    EXPECT_NEAR(control->moveY, 1, 0.01f);
    // Twenty pixels at 0.15 a pixel give 3, with no frame time in the product.
    EXPECT_NEAR(control->lookX, 20 * 0.15f, 1e-4f);
    in.touch_up(1);
    in.touch_up(2);
    // Two steps for the same one-frame lag: the controls let go in the first and the input
    // component reads that in the second.
    world.step(2);
    EXPECT_EQ(control->moveY, 0);
    EXPECT_EQ(control->lookX, 0);
}

}  // namespace
}  // namespace infantry::test
