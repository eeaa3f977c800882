// One step of each homing law against hand-computed values, and the phases around it:
// terminal flight, loss of the target, self-destruct, speed build-up.
#include <climits>
#include <functional>

#include "../vehicles/vehicles_fixture.h"
#include "missiles/HasSelected.h"
#include "missiles/HomingKhordad.h"
#include "platform/RtlText.h"
#include "missiles/checkDistanceToTarget.h"
#include "missiles/EnableNewHoming.h"
#include "missiles/kill.h"
#include "missiles/newHomin.h"
#include "missiles/newHominBig.h"
#include "missiles/newHominEnemy.h"
#include "missiles/newHominShip.h"
#include "missiles/newHomingKheibarShekan.h"
#include "engine/physics/components/collider.h"
#include "vehicles/MoveToWaypoint.h"

namespace missiles::test {
namespace {

using engine::Vec3;

// Scene builders shared by the tests below. Only moving_target gives its target a mover with a
// velocity; tests that need no lead place a bare target instead.
class HomingTest : public vehicles::test::MoverTest {
protected:
    // A target at `p` that rides a (parked) waypoint mover with the given velocity.
    engine::SceneObject& moving_target(Vec3 p, Vec3 velocity, const std::string& name = "Target") {
        engine::SceneObject& t = at(name, p);
        auto& m = world.add<vehicles::MoveToWaypoint>(t);
        // The target stays parked while moveVector still holds the given velocity, so distances
        // stay exact and the lead can only come from moveVector, not from observed motion.
        m.Allow_Move = false;
        m.moveVector = velocity;
        return t;
    }
    template <class H>
    H& missile(Vec3 p, engine::SceneObject* target, const std::string& name = "Missile") {
        engine::SceneObject& m = at(name, p);
        free_body(m);
        auto& h = world.add<H>(m);
        // A null target is allowed and gives a missile that was never aimed, which several tests
        // below rely on.
        h.target = engine::Ref<engine::SceneObject>(target);
        return h;
    }
    // The lookup is dereferenced unchecked, so the component must sit on an object with a
    // Rigidbody, as the ones built by missile() do.
    Vec3 velocity(engine::Component& c) { return c.get_component<engine::Rigidbody>()->velocity(); }
};

// Compares axis by axis, so a failure shows which component is off and the last argument says
// which quantity it belongs to.
void expect_near(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Missile at the origin facing +z, target 100 ahead moving sideways at 10 units a second.
struct LawCase {
    const char* law;
    // Returns the missile as the common base, so a single test body can read the same fields from
    // every law.
    std::function<HomingFamily&(HomingTest&, engine::SceneObject*)> make;
    Vec3 sp;
    // Vector from the missile at the origin to the led target, not normalised: lead (5, 0, 0) plus
    // target (0, 0, 100) gives (5, 0, 100). Two of the laws aim 0.5 higher, hence their y.
    Vec3 dir;
    float speed;        // units per second after the step
    int missile_speed;  // MissileSpeed after the step
};
void PrintTo(const LawCase& c, std::ostream* os) { *os << c.law; }  // the case's name, not its bytes

// The using declaration makes the protected missile() builder public, because the free function
// make() has to call it from outside the class.
class HomingLawStep : public HomingTest, public ::testing::WithParamInterface<LawCase> {
public:
    using HomingTest::missile;
};

TEST_P(HomingLawStep, OneStepMatchesHandComputedValues) {
    const LawCase& c = GetParam();
    // Distance 100 over a MissileSpeed of 10000 gives the 0.01 that the expected leads are built
    // from.
    engine::SceneObject& t = moving_target({0, 0, 100}, {10, 0, 0});
    HomingFamily& h = c.make(*this, &t);
    // Exactly one step: the speed, turn and Rotationforce values below hold only after the first
    // one.
    physics_steps();
    expect_near(h.sp, c.sp, 1e-3f, "lead");
    expect_near(h.dir, c.dir, 1e-3f, "aim vector");
    EXPECT_NEAR(glm::length(velocity(h)), c.speed, 1e-3f);
    EXPECT_EQ(h.MissileSpeed, c.missile_speed);
    // Rotationforce starts at 2 and grows by a tenth of the step time, so a 0.02 step leaves
    // 2.002.
    EXPECT_FLOAT_EQ(h.Rotationforce, 2 + kStep / 10);
    // The nose turned toward the aim point by Rotationforce x dt of the way.
    const float full = engine::angle(Vec3(0, 0, 1), c.dir);
    // The turn covers 2 x 0.02 = 4 percent of the full angle. Whether the law turns with 2 or the
    // grown 2.002 makes a difference far below the tolerance. For newHominShip the full angle is
    // zero, so the nose must not move.
    EXPECT_NEAR(engine::angle(h.transform().forward(), Vec3(0, 0, 1)), full * 2 * kStep, 1e-3f);
}

// The cast is valid only because these makers run from HomingLawStep's own test body; another
// fixture passed in here would be undefined behaviour.
template <class H>
HomingFamily& make(HomingTest& t, engine::SceneObject* target) {
    H& h = static_cast<HomingLawStep&>(t).missile<H>({0, 0, 0}, target);
    // The compile-time branch drops this line for the other laws, so they need no PositionError
    // member.
    if constexpr (std::is_same_v<H, newHomingKheibarShekan>) h.PositionError = 0;
    return h;
}

// lead = moveVector x factor x distance / MissileSpeed = (10, 0, 0) x factor x 0.01.
INSTANTIATE_TEST_SUITE_P(
    HomingLaws, HomingLawStep,
    ::testing::Values(LawCase{"newHomin", make<newHomin>, {5, 0, 0}, {5, 0, 100}, 200, 10000},
                      LawCase{"HomingKhordad", make<HomingKhordad>, {5, 0, 0}, {5, 0.5f, 100}, 200, 10000},
                      LawCase{"newHominEnemy", make<newHominEnemy>, {5, 0, 0}, {5, 0, 100}, 200, 10000},
                      // 30 x 0.01; speed 10000 x 0.02 x ti / 3 with ti = 0.02.
                      LawCase{"newHominBig", make<newHominBig>, {3, 0, 0}, {3, 0.5f, 100}, 200 * engine::Time::physics_step / 3, 10000},
                      LawCase{"newHominShip", make<newHominShip>, {0, 0, 0}, {0, 0, 100}, 200, 10000},
                      // Speed grows by int(0.02 x 10000 x 0.1) = 20 before the velocity is set.
                      LawCase{"newHomingKheibarShekan", make<newHomingKheibarShekan>, {5, 0, 0}, {5, 0, 100},
                              10020 * engine::Time::physics_step, 10020}),
    [](const ::testing::TestParamInfo<LawCase>& i) { return std::string(i.param.law); });

// Walks one missile through cruise, terminal flight and cruise again. The target has no mover, so
// the aim point is the target itself.
TEST_F(HomingTest, NewHominTerminalPhaseKeepsCruiseSpeedAndResumesTurningOutside) {
    engine::SceneObject& t = at("Target", {0, 0, 100});
    newHomin& h = missile<newHomin>({0, 0, 0}, &t);
    physics_steps();
    // Taken before the jump, to show afterwards that the velocity swung a full quarter turn while
    // the nose hardly followed.
    const Vec3 nose = h.transform().forward();
    // The target jumps beside the missile: it flies straight at it, whatever the nose says.
    const Vec3 m = h.transform().position();
    // Ten units away is inside the 25 unit terminal radius. Measuring from the missile's current
    // position makes the expected direction exactly +x.
    t.transform().set_position(m + Vec3(10, 0, 0));
    physics_steps();
    expect_near(velocity(h), Vec3(200, 0, 0), 1e-2f, "terminal velocity");
    EXPECT_LT(engine::angle(h.transform().forward(), nose), 5.0f);
    // Pulled away beyond 25 units: cruise along the nose again.
    t.transform().set_position(h.transform().position() + Vec3(0, 0, 300));
    // At 300 units the missile leaves the terminal phase. The check reads the nose after the step,
    // so velocity must match the already turned nose.
    physics_steps();
    expect_near(velocity(h), h.transform().forward() * 200.0f, 1e-2f, "cruise velocity");
}

TEST_F(HomingTest, NewHominStartingInsideTerminalRadiusKeepsItsSpeedInsteadOfHovering) {
    // A missile at rest takes the cruise speed, 10000 x 0.02 = 200. One already moving at 50 along
    // +z keeps 50, but redirected along +x to the target.
    struct Case {
        Vec3 launch_velocity;
        float expected_speed;
    } cases[] = {{{0, 0, 0}, 200}, {{0, 0, 50}, 50}};
    for (const Case& c : cases) {
        engine::SceneObject& t = at("Near", {10, 0, 0});
        newHomin& h = missile<newHomin>({0, 0, 0}, &t);
        h.get_component<engine::Rigidbody>()->set_velocity(c.launch_velocity);
        physics_steps();
        expect_near(velocity(h), Vec3(c.expected_speed, 0, 0), 1e-2f, "toward the aim point");
        // Both objects go, and a step passes, before the next round reuses the names Near and
        // Missile.
        world.remove(h.object());
        world.remove(t);
        physics_steps();
    }
}

// Ten units away is terminal for this law too, but here the speed drops: 10000 x 0.0025 = 25,
// where newHomin would keep 200.
TEST_F(HomingTest, HomingKhordadSlowsToQuarterHundredthInsideTerminalRadius) {
    engine::SceneObject& t = at("Target", {0, 0, 10});
    HomingKhordad& h = missile<HomingKhordad>({0, 0, 0}, &t);
    physics_steps();
    EXPECT_NEAR(glm::length(velocity(h)), 25.0f, 1e-3f);
}

// Both missiles carry the same kill component, so the difference in their fate comes only from
// having had a target or not.
TEST_F(HomingTest, LostTargetSelfDestructsAfterOneSecondButNoTargetFromLaunchNever) {
    const engine::Ref<engine::SceneObject> blast = template_object("Blast");
    engine::SceneObject& t = at("Target", {0, 0, 1000});
    newHomin& lost = missile<newHomin>({0, 0, 0}, &t, "Lost");
    world.add<kill>(lost.object()).KillExp = blast;
    newHomin& blind = missile<newHomin>({50, 0, 0}, nullptr, "Blind");
    world.add<kill>(blind.object()).KillExp = blast;
    // Steps taken with the target alive let the first missile fly at it, so the removal that
    // follows is a loss and not a launch without a target.
    physics_steps(2);
    world.remove(t);
    // At 0.9 seconds the countdown must still be running; the next 0.3 take it to 1.2, past the
    // one second limit.
    world.step_seconds(0.9f);
    ASSERT_NE(world.find("Lost"), nullptr);
    world.step_seconds(0.3f);
    EXPECT_EQ(world.find("Lost"), nullptr);
    // One copy only: the missile without a target must not have exploded along with the other.
    EXPECT_EQ(copies_of("Blast"), 1);
    world.step_seconds(2);
    EXPECT_NE(world.find("Blind"), nullptr);
}

TEST_F(HomingTest, EnemyMissileCommitsAtFiftyUnitsAndStopsSteering) {
    // One unit inside the commit distance of 50, so the very first step commits.
    engine::SceneObject& t = at("Player", {0, 0, 49});
    newHominEnemy& h = missile<newHominEnemy>({0, 0, 0}, &t);
    h.get_component<engine::Rigidbody>()->set_velocity({0, 0, 30});
    physics_steps();
    EXPECT_TRUE(h.LostMissile);
    // The launch velocity of 30 survives; a homing step would have replaced it with one derived
    // from MissileSpeed.
    expect_near(velocity(h), Vec3(0, 0, 30), 1e-3f, "velocity left alone");
    const engine::Quat nose = h.transform().rotation();
    // The player is still within 50 units but now far off the nose, so any steering left would
    // show as a rotation.
    t.transform().set_position({40, 0, 0});  // the player turns away
    physics_steps(5);
    EXPECT_NEAR(engine::angle(h.transform().rotation(), nose), 0.0f, 1e-3f);
    expect_near(velocity(h), Vec3(0, 0, 30), 1e-3f, "still straight on");
}

// Adds the warning display and a player at the origin, so a missile's z is also its distance. The
// blinker starts disabled, which makes its enabled flag show whether a warning is running.
class HomingWarning : public HomingTest {
protected:
    HomingWarning() {
        engine::SceneObject& d = world.create("Hoshdar");
        // Both components are created through the registry by type name; a misspelt or
        // unregistered name would be dereferenced unchecked.
        world.add(d, *engine::registry().find("RtlText"));
        blinker = &world.add(d, *engine::registry().find("warningAudioBlinker"));
        blinker->set_enabled(false);
        player = &at("Player", {0, 0, 0});
    }
    newHominEnemy& enemy(Vec3 p, const std::string& name) {
        newHominEnemy& e = missile<newHominEnemy>(p, player, name);
        // Distances below 100 raise the warning, so the 60 to 90 used below all qualify.
        e.WarningDistance = 100;
        e.WarningMessage = "موشک";
        return e;
    }
    std::string text() {
        return world.object("Hoshdar").get_component<platform::RtlText>()->text();
    }
    // Reads a float field by name through the type's reflection data, since the blinker is held
    // only as a plain Component. The field must exist.
    float field(const char* n) { return *blinker->type().field(n)->float_at(*blinker); }
    engine::Component* blinker = nullptr;
    engine::SceneObject* player = nullptr;
};

TEST_F(HomingWarning, FirstMissileInsideOwnsTheWarningUntilItGoes) {
    newHominEnemy& first = enemy({0, 0, 80.5f}, "First");
    // Both missiles are in warning range, yet only the first may write the display.
    enemy({0, 0, 90}, "Second").MissileSpeed = 0;
    first.MissileSpeed = 0;  // both hold their distance
    physics_steps();
    EXPECT_TRUE(blinker->enabled());
    EXPECT_EQ(text(), "موشک فاصله 80متر");
    // Volume rises as the missile nears: 1 - 0.805 + 0.2 = 0.395. The blinking time below is the
    // plain ratio, 80.5 / 100 = 0.805, so blinking quickens with approach.
    EXPECT_NEAR(field("volume"), 1 - 80.5f / 100 + 0.2f, 1e-4f);
    EXPECT_NEAR(field("blinkingTime"), 0.805f, 1e-4f);
    world.remove(first.object());
    physics_steps();  // removed at the end of this frame's
    // The release and the takeover fall in separate steps: the blinker goes off first, and the
    // second missile claims it one step later.
    EXPECT_FALSE(blinker->enabled());
    physics_steps();
    EXPECT_TRUE(blinker->enabled());
    EXPECT_EQ(text(), "موشک فاصله 90متر");
}

// A missile that commits to its line gives the display up at once, so a second one, still
// homing, warns with its own distance instead of a frozen one.
TEST_F(HomingWarning, ACommittedMissileHandsTheWarningToOneStillHoming) {
    newHominEnemy& first = enemy({0, 0, 60}, "First");
    newHominEnemy& second = enemy({0, 0, 90}, "Second");
    first.MissileSpeed = second.MissileSpeed = 0;
    physics_steps();
    // thisdone marks the missile that currently holds the display.
    ASSERT_TRUE(first.thisdone);
    EXPECT_EQ(text(), "موشک فاصله 60متر");
    first.transform().set_position({0, 0, 45});  // inside 50: it commits
    // One step covers both the release by the first and the claim by the second, unlike the
    // removal case above, which needs an extra step.
    physics_steps();
    EXPECT_TRUE(first.LostMissile);
    EXPECT_FALSE(first.thisdone);
    EXPECT_TRUE(second.thisdone);
    EXPECT_TRUE(blinker->enabled());
    EXPECT_EQ(text(), "موشک فاصله 90متر");
    // Moving the new holder proves that its distance is refreshed each step and not just written
    // once at the handover.
    second.transform().set_position({0, 0, 70});
    physics_steps();
    EXPECT_EQ(text(), "موشک فاصله 70متر");
}

// A Kheibar launch shows its message even after an enemy warning ended and its blinker
// left the text hidden.
TEST_F(HomingWarning, AKheibarLaunchMessageShowsAfterAnEarlierWarningEnded) {
    enemy({0, 0, 80}, "Only");
    physics_steps();
    ASSERT_TRUE(blinker->enabled());
    world.remove(world.object("Only"));
    // Two steps, as the removal takes effect at the end of the first and the display has to be
    // given up after that.
    physics_steps(2);
    auto* shown = world.object("Hoshdar").get_component<platform::RtlText>();
    ASSERT_FALSE(blinker->enabled());
    // The precondition that matters: the text component itself is disabled, so writing a new
    // message alone would stay invisible.
    ASSERT_FALSE(shown->enabled());
    engine::SceneObject& t = at("Target", {0, 0, 300});
    missile<newHomingKheibarShekan>({0, 0, 0}, &t, "Kheibar1").WarningMessage = "خیبر شلیک شد";
    physics_steps();
    EXPECT_EQ(text(), "خیبر شلیک شد");
    EXPECT_TRUE(shown->enabled());
}

TEST_F(HomingWarning, MissileThatLosesItsTargetGivesUpTheWarning) {
    newHominEnemy& e = enemy({0, 0, 80}, "Only");
    physics_steps();
    ASSERT_TRUE(blinker->enabled());
    world.remove(*player);
    // The missile itself survives here; losing the player must be enough to release the display.
    physics_steps(2);
    EXPECT_FALSE(blinker->enabled());
    EXPECT_FALSE(e.thisdone);
}

TEST_F(HomingTest, BigMissileClaimsOneFreeShipAndReleasesItWhenRemoved) {
    engine::SceneObject& ship = at("ShipSmall", {0, 0, 500});
    ship.set_tag("Enemy");
    auto& claim = world.add<HasSelected>(ship);
    // Nearer than the ship and with the same tag, but without HasSelected; it must not be picked.
    at("Tank", {0, 0, 300}).set_tag("Enemy");
    // Height 10 keeps the missiles inside the allowed band, which a height of -3 leaves in a later
    // test.
    newHominBig& a = missile<newHominBig>({0, 10, 0}, nullptr, "A");
    newHominBig& b = missile<newHominBig>({0, 10, 10}, nullptr, "B");
    // Searches run on a one second clock, ti, so 1.1 seconds covers one search by each missile.
    world.step_seconds(1.1f);
    EXPECT_TRUE(claim.IsSelect);
    EXPECT_EQ(a.target.get(), &ship);
    EXPECT_EQ(b.target.get(), nullptr);  // the only ship is taken
    EXPECT_LT(b.ti, 1.0f);               // its failed search restarted the clock
    world.remove(a.object());
    physics_steps();
    EXPECT_FALSE(claim.IsSelect);
    // The release does not hand the ship over; the other missile gets it at its next search, at
    // most about a second later.
    world.step_seconds(1.1f);
    EXPECT_EQ(b.target.get(), &ship);
}

// Two missiles sent at one small ship: the first one's end leaves the ship claimed while the
// second still flies at it; a searching missile gets it only once both are gone.
TEST_F(HomingTest, AShipStaysClaimedWhileAnyMissileStillFliesAtIt) {
    engine::SceneObject& ship = at("ShipSmall", {0, 0, 500});
    ship.set_tag("Enemy");
    auto& claim = world.add<HasSelected>(ship);
    newHominBig& a = missile<newHominBig>({0, 10, 0}, &ship, "A");
    newHominBig& b = missile<newHominBig>({0, 10, 10}, &ship, "B");
    newHominBig& searcher = missile<newHominBig>({0, 10, 20}, nullptr, "Searcher");
    physics_steps();
    // A target given at launch is claimed in the first step, without waiting for a search.
    ASSERT_TRUE(claim.IsSelect);
    world.remove(a.object());
    physics_steps();
    EXPECT_TRUE(claim.IsSelect);
    // Long enough for a full search, which must come back empty while the second missile still
    // holds its claim.
    world.step_seconds(1.1f);
    EXPECT_EQ(searcher.target.get(), nullptr);
    world.remove(b.object());
    physics_steps();
    EXPECT_FALSE(claim.IsSelect);
    world.step_seconds(1.1f);
    EXPECT_EQ(searcher.target.get(), &ship);
}

TEST_F(HomingTest, BigMissileLeavingTheHeightBandEndsInABlast) {
    const engine::Ref<engine::SceneObject> blast = template_object("Boom");
    // Below the band from the start, so a single step both removes the missile and spawns the
    // blast.
    newHominBig& h = missile<newHominBig>({0, -3, 0}, nullptr);
    h.explosion = blast;
    physics_steps();
    EXPECT_EQ(world.find("Missile"), nullptr);
    EXPECT_EQ(copies_of("Boom"), 1);
}

TEST_F(HomingTest, KheibarAimsUnderHighTargetsWithoutScatter) {
    engine::SceneObject& heli = at("Heli", {30, 50, 400});
    newHomingKheibarShekan& h = missile<newHomingKheibarShekan>({0, 0, 0}, &heli);
    physics_steps();
    EXPECT_EQ(h.noiseposition, Vec3(0.0f));
    // The helicopter's height of 50 is dropped to 0. With the missile at the origin and no mover
    // to lead, the aim vector equals this ground point.
    expect_near(h.v3Temp, Vec3(30, 0, 400), 1e-4f, "ground point");
    expect_near(h.dir, Vec3(30, 0, 400), 1e-3f, "aim");
}

TEST_F(HomingTest, KheibarSpeedSaturatesInsteadOfOverflowing) {
    engine::SceneObject& t = at("Target", {0, 0, 100});
    newHomingKheibarShekan& h = missile<newHomingKheibarShekan>({0, 0, 0}, &t);
    // Growth is a tenth of the speed per second, here over four million in one step with only 5
    // left before the limit. An unchecked signed addition would be undefined behaviour.
    h.MissileSpeed = INT_MAX - 5;
    physics_steps();
    EXPECT_EQ(h.MissileSpeed, INT_MAX);
}

TEST_F(HomingTest, KheibarWithoutTargetOrLockGoesAfterFiveSeconds) {
    missile<newHomingKheibarShekan>({0, 0, 0}, nullptr);
    // The two waits, 4.9 and 5.1 seconds in total, bracket the limit.
    world.step_seconds(4.9f);
    ASSERT_NE(world.find("Missile"), nullptr);
    world.step_seconds(0.2f);
    EXPECT_EQ(world.find("Missile"), nullptr);
}

TEST_F(HomingTest, CarrierReleasesOnceAndFreesItsSubMissiles) {
    engine::SceneObject& t = at("Target", {0, 0, 1500});
    newHomingKheibarShekan& carrier = missile<newHomingKheibarShekan>({0, 0, 0}, &t, "Carrier");
    // With no speed the carrier stays at the origin, so the target's z is the distance being
    // checked.
    carrier.MissileSpeed = 0;
    auto& check = world.add<checkDistanceToTarget>(carrier.object());
    auto& release = world.add<EnableNewHoming>(carrier.object());
    // Starts off, so that finding it enabled proves the distance check switched it on.
    release.set_enabled(false);
    engine::SceneObject& sub = world.create("Sub", &carrier.object());
    auto& sub_homing = world.add<newHomingKheibarShekan>(sub);
    // Homing and collider are both off while the sub-missile rides on its carrier; the release has
    // to enable each of them.
    sub_homing.set_enabled(false);
    sub_homing.target = t.ref();
    auto& box = world.add<engine::BoxCollider>(sub);
    box.set_enabled(false);
    world.step();
    EXPECT_TRUE(check.done);
    EXPECT_TRUE(release.enabled());
    // Once only: switched off and brought in range again, it stays off.
    release.set_enabled(false);
    // Out to 3000 and back to 1000, with a step at each, makes a fresh entry into range that done
    // must suppress.
    t.transform().set_position({0, 0, 3000});
    world.step();
    t.transform().set_position({0, 0, 1000});
    world.step();
    EXPECT_FALSE(release.enabled());
    release.set_enabled(true);
    release.EnableHomingOnMissile();
    world.step();
    EXPECT_TRUE(sub_homing.enabled());
    EXPECT_TRUE(box.enabled());
    // Detaching matters for the end of the test: the carrier is removed within about ten seconds,
    // and the sub-missile must outlive it.
    EXPECT_EQ(sub.transform().parent(), nullptr);
    world.step_seconds(10.1f);
    EXPECT_EQ(world.find("Carrier"), nullptr);
    EXPECT_NE(world.find("Sub"), nullptr);
}

}  // namespace
}  // namespace missiles::test
