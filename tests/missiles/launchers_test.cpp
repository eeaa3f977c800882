// The weapon selector, the launcher, the Kheibar and Khordad buttons and the spawners.
#include <vector>

#include "engine/input/input.h"
#include "engine/math.h"
#include "launchers_fixture.h"
#include "missiles/KheibarShooter.h"
#include "missiles/KhordadBottonHandler.h"
#include "missiles/MissileMaker.h"
#include "missiles/khordadShooter.h"
#include "state/GamePrameter.h"

namespace missiles::test {
namespace {

using LauncherStock = LauncherStage;

// Every case fires a rocket; what differs is the cost. The match is exact, so "False" takes 10 to
// 9 while "True" and even lower-case "false" leave 10.
TEST_F(LauncherStock, SpendsOnlyWhileFullOptionReadsFalse) {
    struct Case {
        const char* full_option;
        int left;
    };
    for (const Case c : {Case{"False", 9}, Case{"True", 10}, Case{"", 10}, Case{"false", 10}}) {
        SCOPED_TRACE(c.full_option);
        counter("Rocket_number", 10);
        world.store().set_string("FullOption", c.full_option);
        // Rockets from earlier cases may still be in the world, so each case counts from what is
        // already there instead of from zero.
        const int before = copies("Rocket");
        world.step_seconds(0.2f);  // clear of the rate limit
        selector->Mohemat_rocket();
        EXPECT_EQ(copies("Rocket"), before + 1);
        EXPECT_EQ(shown("Rocket_number"), std::to_string(c.left));
        EXPECT_EQ(world.store().get_int("Rockets"), c.left);  // written back either way
    }
}

// The counter turns red on the press that takes it from 1 to 0, not on the later press that finds
// it empty.
TEST_F(LauncherStock, LastUnitTurnsTheCounterRedAndAnEmptyOneFiresNothing) {
    counter("Rocket_number", 1);
    world.step_seconds(0.2f);
    selector->Mohemat_rocket();
    EXPECT_EQ(shown("Rocket_number"), "0");
    EXPECT_TRUE(red("Rocket_number"));
    // Waits out the rate limit again, so the empty stock is the one reason left for the second
    // press to fire nothing.
    world.step_seconds(0.2f);
    selector->Mohemat_rocket();
    EXPECT_EQ(copies("Rocket"), 1);
    EXPECT_EQ(shown("Rocket_number"), "0");
}

// A count that does not parse is a broken set-up: nothing is fired and nothing stored.
TEST_F(LauncherStock, UnparsableCountFiresAndWritesNothing) {
    struct Case {
        const char* counter;
        const char* key;
        // A plain function pointer, so the lambdas below capture nothing and get the running stage
        // as their argument.
        void (*press)(LauncherStage&);
    };
    // Both rails get a missile template before the presses, so that the bad count alone can be
    // what stops a launch.
    engine::SceneObject& rail = world.create("Rail");
    world.add<KheibarShooter>(rail).Missile = projectile("Kheibar", "Missile");
    world.add<khordadShooter>(world.create("KhordadRail")).Missile = projectile("KhordadM", "Missile");
    auto& khordad = world.add<KhordadBottonHandler>(world.create("KhordadButton"));
    world.step();
    const Case cases[] = {
        {"Bullet_number", "Bullets", [](LauncherStage& s) { s.selector->Mohemat_bullet(); }},
        {"Rocket_number", "Rockets", [](LauncherStage& s) { s.selector->Mohemat_rocket(); }},
        {"drone_number", "drones", [](LauncherStage& s) { s.selector->Mohemat_joystickmissile(); }},
        {"Scud_number", "Missiles", [](LauncherStage& s) { s.selector->Mohemat_Scud(); }},
        {"Kheibar_number", "kheibarshekan",
         [](LauncherStage& s) { s.world.find("Rail")->get_component<KheibarShooter>()->Shelik(); }},
        {"Khordad_number", "Khordad",
         [](LauncherStage& s) { s.world.find("KhordadButton")->get_component<KhordadBottonHandler>()->Shelik(); }},
    };
    (void)khordad;
    // The cases share one world. This works because a refused press must leave nothing behind: no
    // object, no stored key and no burst that would disturb the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // Persian digits for ten followed by a letter. The digits alone would read as a number;
        // the trailing x is what spoils the count.
        set_counter(c.counter, "۱۰x");
        // Counts all objects in the world, not copies of one template, so a stray object of
        // another name would show up too.
        const size_t objects = world.object_count();
        world.step_seconds(0.2f);
        c.press(*this);
        EXPECT_EQ(world.object_count(), objects);
        // Asks whether the key exists instead of reading its value, so that even a zero written
        // back would be noticed.
        EXPECT_FALSE(world.store().has_key(c.key));
        EXPECT_EQ(shown(c.counter), "۱۰x");
        EXPECT_FALSE(launcher->bursting());
        EXPECT_TRUE(selector->finish);
    }
}

using LauncherGun = LauncherStage;

// One press costs one unit, 10 to 9, however many rounds leave. Here 5 volleys of 2 give 10
// rounds. The stock is stored at the press itself, before the first frame of the burst runs, and
// finish stays false until the burst is over.
TEST_F(LauncherGun, PressFiresItsVolleysApartAndAlternatingThenFreesTheButton) {
    selector->NumBullet = 5;
    selector->BulletTogether = 2;
    selector->Mohemat_bullet();
    EXPECT_FALSE(selector->finish);
    EXPECT_EQ(world.store().get_int("Bullets"), 9);
    std::vector<double> volley_times;
    int seen = 0;
    for (int f = 0; f < 120; ++f) {
        world.step();
        // Notes the time only in frames where the number of rounds grew. Two rounds that appear
        // together therefore add one entry, which is why 10 rounds must give 5 times.
        if (copies("GunRound") > seen) volley_times.push_back(world.time().time());
        seen = copies("GunRound");
    }
    std::vector<float> xs;  // roots in creation order; the rounds fly along z only
    for (engine::SceneObject* r : world.roots())
        if (r->name() == "GunRound(Clone)") xs.push_back(r->transform().position().x);
    EXPECT_EQ(seen, 10);
    ASSERT_EQ(volley_times.size(), 5u);
    // Volleys may be further apart than 0.08 s, since they can only leave on a frame, but not
    // closer. The small margin absorbs floating-point error in the subtraction.
    for (size_t i = 1; i < volley_times.size(); ++i) EXPECT_GE(volley_times[i] - volley_times[i - 1], 0.08 - 1e-6);
    ASSERT_EQ(xs.size(), 10u);
    // Even rounds start at x = 1 and odd ones at x = -1. With two rounds to a volley, each volley
    // uses both sides once.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], i % 2 == 0 ? 1.0f : -1.0f) << i;
    EXPECT_TRUE(selector->finish);
    EXPECT_EQ(shown("Bullet_number"), "9");
}

// The second press comes two frames into the burst. The count stays at 9 and the total at 5
// rounds, so the press neither starts another burst nor lengthens the running one.
TEST_F(LauncherGun, PressDuringABurstIsIgnoredAndCostsNothing) {
    selector->Mohemat_bullet();
    world.step(2);
    selector->Mohemat_bullet();
    EXPECT_EQ(shown("Bullet_number"), "9");
    world.step_seconds(1);
    EXPECT_EQ(copies("GunRound"), 5);
}

// However a burst ends, the gun button works again; it never stays shut for the stage.
TEST_F(LauncherGun, ButtonNeverJams) {
    struct Case {
        const char* what;
        void (*cut)(LauncherStage&);
    };
    const Case cases[] = {
        {"burst runs out", [](LauncherStage& s) { s.world.step_seconds(1); }},
        {"Stop_fire", [](LauncherStage& s) { s.launcher->Stop_fire(); }},
        {"drone press takes the launcher", [](LauncherStage& s) { s.selector->Mohemat_joystickmissile(); }},
        {"launcher removed",
         [](LauncherStage& s) {
             // The selector is not handed the replacement. The last press of this case adds rounds
             // only if the selector reaches the new launcher without help, so the new object
             // carries the launcher's tag.
             s.world.remove(s.launcher->object());
             // Lets the removal go through before a second launcher with the same tag appears.
             s.world.step();
             engine::SceneObject& l = s.world.create("Launcher2");
             l.set_tag("MohematTag");
             // Points the fixture at the new launcher, because the old pointer refers to a removed
             // object.
             s.launcher = &s.world.add<TankRocketLauncher_Ov>(l);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.step_seconds(0.2f);
        selector->Mohemat_bullet();
        // A cut means something only in the middle of a burst, so the case stops here if the press
        // did not shut the button.
        ASSERT_FALSE(selector->finish);
        c.cut(*this);
        world.step();
        EXPECT_TRUE(selector->finish);
        // Counted after the cut, so that rounds of the interrupted burst cannot pass for rounds of
        // the new press.
        const int before = copies("GunRound");
        selector->Mohemat_bullet();
        // One second also lets this burst run out, which leaves the button open for the next case.
        world.step_seconds(1);
        EXPECT_GT(copies("GunRound"), before);
    }
}

TEST_F(LauncherGun, EmptyStockOrMissingRoundLeavesTheButtonOpen) {
    counter("Bullet_number", 0);
    selector->Mohemat_bullet();
    EXPECT_TRUE(selector->finish);
    EXPECT_TRUE(red("Bullet_number"));
    // Refills the stock so that the second half tests the missing round alone. The count must stay
    // at 3: a press with nothing to fire is not charged.
    counter("Bullet_number", 3);
    selector->bullet.reset();
    selector->Mohemat_bullet();
    EXPECT_TRUE(selector->finish);
    EXPECT_EQ(shown("Bullet_number"), "3");
}

using LauncherRocket = LauncherStage;

// The stock is charged before the rate limit is applied. Two presses 0.05 s apart take the count
// from 10 to 8 but put one rocket in the world.
TEST_F(LauncherRocket, PressWithinTheRateLimitSpendsAUnitAndFiresNothing) {
    world.step_seconds(0.2f);
    selector->Mohemat_rocket();
    world.step_seconds(0.05f);
    selector->Mohemat_rocket();
    EXPECT_EQ(copies("Rocket"), 1);
    EXPECT_EQ(shown("Rocket_number"), "8");
    // The third press comes 0.15 s after the first and 0.1 s after the second, which is late
    // enough to fire.
    world.step_seconds(0.1f);
    selector->Mohemat_rocket();
    EXPECT_EQ(copies("Rocket"), 2);
}

// The bar picks a multiple of a base force: values up to 8 give one times, 10 gives two and 25
// gives three. Rockets start from RocketSpeed, so 25 gives 3 x 12000 = 36000, while the gun goes
// 3000, 6000, 9000. The bar is changed between presses with no restart, so its new value must take
// effect at the next press.
TEST_F(LauncherRocket, ForcesComeFromTheDeghatBars) {
    struct Case {
        const char* bar;
        int value;
        bool gun;
        int force;
    };
    selector->RocketSpeed = 12000;
    for (const Case c : {Case{"BulletDeghatBar", 0, true, 3000}, Case{"BulletDeghatBar", 8, true, 3000},
                         Case{"BulletDeghatBar", 10, true, 6000}, Case{"BulletDeghatBar", 25, true, 9000},
                         Case{"RocketDeghatBar", 8, false, 12000}, Case{"RocketDeghatBar", 25, false, 36000}}) {
        SCOPED_TRACE(std::string(c.bar) + " " + std::to_string(c.value));
        world.store().set_int(c.bar, c.value);
        world.step_seconds(1.2f);  // any burst over
        c.gun ? selector->Mohemat_bullet() : selector->Mohemat_rocket();
        EXPECT_EQ(launcher->ForceShoot, c.force);
    }
}

// Expects the speed of a single push: force 10000 times one physics step, for a body of mass 1. A
// force applied again on later steps would overshoot the margin of 1. The quarter turn about y
// swings the launcher's z axis onto x, so z must stay near 0.
TEST_F(LauncherRocket, RocketGainsForceTimesAStepOfSpeedAlongTheLauncher) {
    launcher->transform().set_rotation(engine::euler(0, 90, 0));  // facing +x
    world.step_seconds(0.2f);
    selector->Mohemat_rocket();
    engine::SceneObject* r = nullptr;
    for (engine::SceneObject* o : world.roots())
        if (o->name() == "Rocket(Clone)") r = o;
    ASSERT_NE(r, nullptr);
    world.step_seconds(0.05f);
    const engine::Vec3 v = r->get_component<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 10000 * engine::Time::physics_step, 1.0f);
    EXPECT_NEAR(v.z, 0, 1e-3);
}

using LauncherKheibar = LauncherStage;

// Unlike the Khordad button below, one press here costs a unit for each rail that fires. With 2
// units and three Kheibar rails, two copies leave and the third rail stays silent. The second copy
// starts at Rail1 but bears the pressed rail's name and tag, although Rail1's own template is
// OtherMissile.
TEST_F(LauncherKheibar, EachRailSpendsAUnitAndCopiesCarryThePressedRailsNameAndTag) {
    engine::Ref<engine::SceneObject> tpl = projectile("KheibarMissile", "Missile");
    engine::Ref<engine::SceneObject> other = projectile("OtherMissile", "Other");
    engine::Ref<engine::SceneObject> khordad = projectile("Khordad", "Missile");
    KheibarShooter* pressed = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto& rail = world.add<KheibarShooter>(world.create("Rail" + std::to_string(i)));
        rail.Missile = i == 0 ? tpl : other;
        if (i == 0) pressed = &rail;
    }
    // The same component with a Khordad missile on it. The press must pass this rail over, so it
    // neither fires nor uses up a unit.
    world.add<KheibarShooter>(world.create("KhordadRail")).Missile = khordad;
    counter("Kheibar_number", 2);
    world.step();
    pressed->Shelik();
    EXPECT_EQ(shown("Kheibar_number"), "0");
    EXPECT_TRUE(red("Kheibar_number"));
    EXPECT_EQ(world.store().get_int("kheibarshekan"), 0);
    EXPECT_EQ(copies("Khordad"), 0);
    ASSERT_NE(world.find("KheibarMissile1"), nullptr);
    ASSERT_NE(world.find("KheibarMissile2"), nullptr);
    EXPECT_EQ(world.find("KheibarMissile3"), nullptr);
    EXPECT_TRUE(world.find("KheibarMissile2")->compare_tag("Missile"));
    EXPECT_EQ(world.find("KheibarMissile2")->transform().position(), world.find("Rail1")->transform().position());
}

// One unit covers the whole salvo: both rails fire and the count goes from 1 to 0. Copies are
// numbered on from rail to rail, so a KhordadMissile3 would mean that the press on empty stock had
// fired.
TEST_F(LauncherKheibar, KhordadUnitFiresFromEveryRail) {
    engine::Ref<engine::SceneObject> tpl = projectile("KhordadMissile", "Missile");
    for (int i = 0; i < 2; ++i) world.add<khordadShooter>(world.create("KRail" + std::to_string(i))).Missile = tpl;
    auto& button = world.add<KhordadBottonHandler>(world.create("KhordadButton"));
    counter("Khordad_number", 1);
    world.step();
    button.Shelik();
    EXPECT_NE(world.find("KhordadMissile1"), nullptr);
    EXPECT_NE(world.find("KhordadMissile2"), nullptr);
    EXPECT_EQ(shown("Khordad_number"), "0");
    EXPECT_TRUE(red("Khordad_number"));
    button.Shelik();
    EXPECT_EQ(world.find("KhordadMissile3"), nullptr);
}

TEST_F(LauncherStock, StageSetUpConfiguresTheSelector) {
    auto& setup = world.add<state::GamePrameter>(world.create("GameParameterHandler"));
    setup.NumBullet = 7;
    setup.BulletTogether = 3;
    setup.RocketSpeed = 20000;
    // The handler passes its numbers to the selector during this step, so they have to be set
    // before it.
    world.step();
    EXPECT_EQ(selector->NumBullet, 7);
    EXPECT_EQ(selector->BulletTogether, 3);
    EXPECT_EQ(selector->RocketSpeed, 20000);
}

// The space key raises a missile at once, but only as a test key.
class LauncherMaker : public LauncherStage {
protected:
    // The maker has already been through a step when a test body starts, so values that a test
    // sets later reach a running maker.
    explicit LauncherMaker(bool dev = false) : LauncherStage(dev) {
        maker = &world.add<MissileMaker>(world.create("Maker"));
        maker->Missile = projectile("Raised", "Missile");
        world.step();
    }
    // Holds the key for one frame, then releases it and steps again, so the key is up when the
    // count is taken.
    int after_space() {
        world.service<engine::Input>()->press_key("space");
        world.step();
        world.service<engine::Input>()->release_key("space");
        world.step();
        // Looks for the missile both as a copy and under its bare name, so it is counted under
        // either one.
        return copies("Raised1") + (world.find("Raised1") ? 1 : 0);
    }
    MissileMaker* maker = nullptr;
};
// TEST_F builds its fixture without arguments, so turning the dev keys on takes a class of its
// own.
class LauncherMakerDev : public LauncherMaker {
protected:
    LauncherMakerDev() : LauncherMaker(true) {}
};

TEST_F(LauncherMaker, SpaceDoesNothingWithoutDevKeys) { EXPECT_EQ(after_space(), 0); }

TEST_F(LauncherMakerDev, SpaceRaisesAMissileStraightUp) {
    ASSERT_EQ(after_space(), 1);
    engine::SceneObject* m = world.find("Raised1");
    // A forward direction of y = 1 means that the nose points straight up.
    EXPECT_NEAR(m->transform().forward().y, 1.0f, 1e-4);
    EXPECT_NEAR(m->transform().position().y, 5.0f, 1e-4);
}

TEST_F(LauncherMaker, RaisesOneEveryBuildTimeUpToTheCount) {
    maker->NumberOfMissile = 2;
    maker->MissileBuildTime = 1;
    // Five seconds would be enough for more than two missiles at one a second, so the absence of
    // Raised3 comes from the count and not from lack of time.
    world.step_seconds(5);
    EXPECT_NE(world.find("Raised2"), nullptr);
    EXPECT_EQ(world.find("Raised3"), nullptr);
}

}  // namespace
}  // namespace missiles::test
