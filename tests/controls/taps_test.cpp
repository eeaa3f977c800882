// The tap handlers and the automatic picker that aim the friendly units, the click
// spray and the spinning-box buttons; pieces of other folders they reach are stood in.
#include <typeinfo>

#include "controls/Buttonleft.h"
#include "controls/ChatrMouseDown.h"
#include "controls/RandomEnemySelection.h"
#include "controls/SelectByMouse.h"
#include "controls/TouchSelectedEnemy.h"
#include "controls/links.h"
#include "controls/mousedown.h"
#include "controls_fixture.h"
#include "engine/describe.h"
#include "engine/log.h"
#include "engine/physics/components/collider.h"
#include "engine/registry.h"

namespace controls::test {
namespace {

// Stands in for the friendly soldier, the friendly launcher and the enemy launcher while
// their folders are not built: what the handlers write, and when Start_fire() came.
class StandIn : public engine::Component {
public:
    static inline int clock = 0;
    engine::Ref<engine::SceneObject> target;
    float fireRate = 0.04f;
    int ForceShoot = 10000;
    int NumBullet = 0;
    int RagbarNumber = 0;
    int fired = 0, fired_at = 0, ragbar_when_fired = -1;
    void Start_fire() {
        ++fired;
        fired_at = ++clock;
        ragbar_when_fired = RagbarNumber;
    }
    static void describe(engine::Describe<StandIn>& d) {
        d.field("target", &StandIn::target)
            .field("fireRate", &StandIn::fireRate)
            .field("ForceShoot", &StandIn::ForceShoot)
            .field("NumBullet", &StandIn::NumBullet)
            .field("RagbarNumber", &StandIn::RagbarNumber)
            .op("Start_fire", &StandIn::Start_fire);
    }
};

// False once the real component of that name is registered: its own tests cover it.
bool stand_in(const char* name) {
    const engine::TypeInfo* t = engine::registry().find(name);
    if (!t) engine::registry().add<StandIn>(name);
    t = engine::registry().find(name);
    return t->cpp_type == typeid(StandIn);
}

class Taps : public ControlsTest {
protected:
    Taps() {
        main_camera();  // at the origin, looking along +z
        world.step();
    }
    engine::SceneObject& target(const char* name, engine::Vec3 at, const char* tag = "Enemy") {
        engine::SceneObject& o = world.create(name);
        o.set_tag(tag);
        o.transform().set_position(at);
        world.add<engine::BoxCollider>(o).size = engine::Vec3(2);
        return o;
    }
    // A component registered under `type` on a new object (tagged `tag` when given).
    StandIn& piece(const char* type, const char* name, const char* tag = "") {
        engine::SceneObject& o = world.create(name);
        if (*tag) o.set_tag(tag);
        return attach(type, o);
    }
    StandIn& attach(const char* type, engine::SceneObject& o) {
        return static_cast<StandIn&>(world.add(o, *engine::registry().find(type)));
    }
    // Where a world point shows, in pixels from the top left.
    engine::Vec2 screen_of(engine::Vec3 p) {
        const engine::Vec3 s = engine::Camera::main(world)->world_to_screen_point(p);
        return {s.x, 720 - s.y};
    }
    void click(engine::Vec2 at) {
        input().move_mouse(at);
        input().press_mouse(0);
        world.step();
        input().release_mouse(0);
        world.step();
    }
    void touch(engine::Vec2 at, int finger = 0) {
        input().touch_down(finger, at);
        world.step();
        input().touch_up(finger);
        world.step(2);
    }
    static constexpr engine::Vec2 kNowhere{40, 40};  // the sky
};

TEST_F(Taps, ATappedEnemyBecomesEveryFriendlySoldiersTarget) {
    if (!stand_in("AI_FREIND")) GTEST_SKIP() << "AI_FREIND is real now";
    StandIn& first = piece("AI_FREIND", "Soldier1", "SoldierFreind");
    StandIn& second = piece("AI_FREIND", "Soldier2", "SoldierFreind");
    StandIn& stranger = piece("AI_FREIND", "Sarbaz", "Soldier");
    engine::SceneObject& tank = target("Tank", {-3, 0, 12});
    engine::SceneObject& truck = target("Truck", {3, 0, 12});
    world.add<TouchSelectedEnemy>(tank);
    world.add<TouchSelectedEnemy>(truck);

    click(kNowhere);
    EXPECT_FALSE(first.target);
    click(screen_of(tank.transform().position()));  // by mouse
    EXPECT_EQ(first.target.get(), &tank);
    EXPECT_EQ(second.target.get(), &tank);
    EXPECT_FALSE(stranger.target);
    touch(screen_of(truck.transform().position()));  // by finger
    EXPECT_EQ(first.target.get(), &truck);
    EXPECT_EQ(second.target.get(), &truck);
}

TEST_F(Taps, ATappedLauncherDrawsTheFriendlyLauncherThenFiresASalvoOfItsOwn) {
    if (!stand_in("RocketLauncherFreind") || !stand_in("EnemyRocketLauncher"))
        GTEST_SKIP() << "the launchers are real now";
    StandIn& freind = piece("RocketLauncherFreind", "Freind");
    engine::SceneObject& launcher = target("EnemyLauncher", {0, 0, 12});
    world.add<mousedown>(launcher);
    StandIn& own = attach("EnemyRocketLauncher", launcher);

    click(kNowhere);
    EXPECT_EQ(freind.fired + own.fired, 0);
    click(screen_of(launcher.transform().position()));
    EXPECT_EQ(freind.target.get(), &launcher);
    EXPECT_EQ(freind.fired, 1);
    EXPECT_FLOAT_EQ(own.fireRate, 0.05f);
    EXPECT_EQ(own.ForceShoot, 100000);
    EXPECT_EQ(own.NumBullet, 1);
    EXPECT_EQ(own.RagbarNumber, 5);
    EXPECT_EQ(own.fired, 1);
    EXPECT_EQ(own.ragbar_when_fired, 5);       // armed before it fires
    EXPECT_GT(own.fired_at, freind.fired_at);  // the friend first
}

TEST_F(Taps, EachBeginningTouchOnAnObjectOfItsNameSendsTheFriendlyLauncher) {
    if (!stand_in("RocketLauncherFreind")) GTEST_SKIP() << "RocketLauncherFreind is real now";
    StandIn& freind = piece("RocketLauncherFreind", "Freind");
    engine::SceneObject& chatr = world.create("Chatr");  // no collider of its own
    world.add<ChatrMouseDown>(chatr);
    const engine::Vec2 twin = screen_of(target("Chatr", {0, 0, 12}).transform().position());
    const engine::Vec2 other = screen_of(target("Parachute", {4, 0, 12}).transform().position());

    click(twin);  // the mouse alone is no touch
    touch(other);
    EXPECT_EQ(freind.fired, 0);
    touch(twin);  // another object of the same name counts
    EXPECT_EQ(freind.fired, 1);
    EXPECT_EQ(freind.target.get(), &chatr);
    input().touch_down(0, twin);  // two fingers beginning together: one each
    input().touch_down(1, twin + engine::Vec2(3, 0));
    world.step();
    EXPECT_EQ(freind.fired, 3);
    world.step();  // held, no longer beginning
    EXPECT_EQ(freind.fired, 3);
}

TEST_F(Taps, AClickThatHitsAnythingSpraysTenCopiesFromTheObject) {
    engine::SceneObject& spark = world.create("Spark");
    spark.set_tag("Spark");
    auto& spray = world.add<SelectByMouse>(world.create("Sprayer"));
    spray.particle = &spark;
    spray.transform().set_position({1, 2, 3});
    spray.transform().set_local_euler_angles({0, 90, 0});
    const engine::SceneObject& wall = target("Wall", {0, 0, 12}, "Untagged");

    auto sparks = [&] {
        std::vector<engine::SceneObject*> found;
        world.find_all_with_tag("Spark", found);
        return found;
    };
    click(kNowhere);
    EXPECT_EQ(sparks().size(), 1u);
    click(screen_of(wall.transform().position()));
    const auto found = sparks();
    ASSERT_EQ(found.size(), 11u);
    for (const engine::SceneObject* s : found) {
        if (s == &spark) continue;
        EXPECT_EQ(s->name(), "Spark(Clone)");
        EXPECT_NEAR(glm::distance(s->transform().position(), engine::Vec3(1, 2, 3)), 0, 1e-5f);
        EXPECT_NEAR(yaw(*s), 90, 1e-3f);
    }
}

TEST_F(Taps, ThePickerWaitsTheRateSkipsBigShipsAndKeepsItsChoiceUntilItIsGone) {
    if (!stand_in("AI_FREIND")) GTEST_SKIP() << "AI_FREIND is real now";
    StandIn& soldier = piece("AI_FREIND", "Soldier", "SoldierFreind");
    auto& picker = world.add<RandomEnemySelection>(world.create("Picker"));
    world.step();
    const float started = picker.ti;

    world.step_seconds(1.9f);  // nothing to pick, and too early anyway
    EXPECT_FALSE(picker.enemy);
    world.step_seconds(0.2f);  // due, but no enemy exists
    EXPECT_FALSE(picker.enemy);
    EXPECT_FLOAT_EQ(picker.ti, started);

    engine::SceneObject& ship = target("BigShip1", {0, 0, 50});
    world.step_seconds(1);
    EXPECT_FALSE(picker.enemy);  // never a big ship
    EXPECT_EQ(picker.gos.size(), 1u);

    engine::SceneObject& tank = target("Tank", {0, 0, 40});
    world.step(30);  // re-picked every frame until it lands off the ship
    ASSERT_EQ(picker.enemy.get(), &tank);
    EXPECT_EQ(soldier.target.get(), &tank);
    const float chosen = picker.ti;
    EXPECT_GT(chosen, started + 2);

    engine::SceneObject& truck = target("Truck", {5, 0, 40});
    world.step_seconds(3);
    EXPECT_EQ(picker.enemy.get(), &tank);  // kept while it lives
    EXPECT_FLOAT_EQ(picker.ti, chosen);

    world.remove(tank);
    world.remove(ship);
    world.step(2);
    EXPECT_EQ(picker.enemy.get(), &truck);
    EXPECT_EQ(soldier.target.get(), &truck);
}

TEST_F(Taps, PiecesNotThereYetAreLookedUpAndNothingHappens) {
    // Objects without the pieces, whose types may not even be registered.
    world.create("Soldier").set_tag("SoldierFreind");
    world.create("Freind");
    world.create("leftbox");
    engine::SceneObject& launcher = target("EnemyLauncher", {0, 0, 12});
    world.add<mousedown>(launcher);
    world.add<TouchSelectedEnemy>(launcher);
    world.add<ChatrMouseDown>(launcher);
    world.add<RandomEnemySelection>(world.create("Picker")).rate = 0;
    auto& buttons = world.add<Buttonleft>(world.create("Buttons"));

    engine::LogCapture log;
    click(screen_of(launcher.transform().position()));
    touch(screen_of(launcher.transform().position()));
    world.invoke(buttons, "RotateBoxLeft");
    world.invoke(buttons, "RotateBoxRight");  // no "rightbox" at all
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    // A type nobody registered, and a piece without the field asked for.
    EXPECT_EQ(component_named(launcher, "NoSuchComponent"), nullptr);
    EXPECT_TRUE(bool_field(buttons, "HasBeenFree", true));
    EXPECT_FALSE(engine::set_field(buttons, "RagbarNumber", 5));
}

}  // namespace
}  // namespace controls::test
