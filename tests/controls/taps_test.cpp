// The tap handlers and the automatic picker that aim the friendly units, the click
// spray and the spinning-box buttons. The pieces of other folders they reach are stood in
// while those are not built; the tests read them through their descriptions, so they run
// against the real component as soon as it is registered.
#include <typeinfo>

#include "armour/EnemyRocketLauncher.h"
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
#include "shared/pending_links.h"

namespace controls::test {
namespace {

// Stands in for the friendly soldier and the friendly launcher while they are not built: what the handlers write, and when Start_fire() came (which only a
// stand-in tells).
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
            .field("fired", &StandIn::fired)
            .field("fired_at", &StandIn::fired_at)
            .field("ragbar_when_fired", &StandIn::ragbar_when_fired)
            .op("Start_fire", &StandIn::Start_fire);
    }
};

// The real component of that name once it is registered, the stand-in until then.
void stand_in_unless_real(const char* name) {
    if (!engine::registry().find(name)) engine::registry().add<StandIn>(name);
}

// A field as the piece describes it; null when it has none.
engine::Json field(const engine::Component& c, const char* name) {
    engine::Json j;
    if (const engine::FieldInfo* f = c.type().field(name)) f->write(c, j);
    return j;
}
// Whether the piece's `target` is the object (by its path, as scene files name it).
bool aims_at(const engine::Component& c, const engine::SceneObject& o) {
    return field(c, "target") == engine::Json(engine::ref_to_path(&o));
}
bool aims_nowhere(const engine::Component& c) { return field(c, "target").is_null(); }
// Counted Start_fire calls, known only of a stand-in.
bool counts_fire(const engine::Component& c) { return c.type().field("fired") != nullptr; }
int fired(const engine::Component& c) { return field(c, "fired").get<int>(); }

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
    engine::Component& piece(const engine::PendingLink& type, const char* name, const char* tag = "") {
        engine::SceneObject& o = world.create(name);
        if (*tag) o.set_tag(tag);
        return attach(type, o);
    }
    engine::Component& attach(const engine::PendingLink& type, engine::SceneObject& o) {
        const std::string name(type.type);
        stand_in_unless_real(name.c_str());
        return world.add(o, *engine::registry().find(name));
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
    const auto& ai = shared::pending::AI_FREIND_target;
    engine::Component& first = piece(ai, "Soldier1", "SoldierFreind");
    engine::Component& second = piece(ai, "Soldier2", "SoldierFreind");
    engine::Component& stranger = piece(ai, "Sarbaz", "Soldier");
    engine::SceneObject& tank = target("Tank", {-3, 0, 12});
    engine::SceneObject& truck = target("Truck", {3, 0, 12});
    world.add<TouchSelectedEnemy>(tank);
    world.add<TouchSelectedEnemy>(truck);

    click(kNowhere);
    EXPECT_TRUE(aims_nowhere(first));
    click(screen_of(tank.transform().position()));  // by mouse
    EXPECT_TRUE(aims_at(first, tank));
    EXPECT_TRUE(aims_at(second, tank));
    EXPECT_TRUE(aims_nowhere(stranger));
    touch(screen_of(truck.transform().position()));  // by finger
    EXPECT_TRUE(aims_at(first, truck));
    EXPECT_TRUE(aims_at(second, truck));
}

TEST_F(Taps, ATappedLauncherDrawsTheFriendlyLauncherThenFiresASalvoOfItsOwn) {
    engine::Component& freind = piece(shared::pending::RocketLauncherFreind_target, "Freind");
    world.create("ShooterTankPowerFire").transform().set_position({0, 0, -5});
    engine::SceneObject& round = world.create("Round");
    round.set_tag("EnemyMissile");
    engine::SceneObject& launcher = target("EnemyLauncher", {0, 0, 12});
    world.add<mousedown>(launcher);
    auto& own = world.add<armour::EnemyRocketLauncher>(launcher);
    own.missileBullet = {round.ref()};
    const bool counted = counts_fire(freind);

    click(kNowhere);
    if (counted) {
        EXPECT_EQ(fired(freind), 0);
    }
    EXPECT_EQ(own.borjak_status, 0);
    click(screen_of(launcher.transform().position()));
    EXPECT_TRUE(aims_at(freind, launcher));
    if (counted) {
        EXPECT_EQ(fired(freind), 1);
    }
    // The tap's own salvo, whatever the round's kind.
    EXPECT_FLOAT_EQ(own.fireRate, 0.05f);
    EXPECT_EQ(own.ForceShoot, 100000);
    EXPECT_EQ(own.NumBullet, 1);
    EXPECT_EQ(own.RagbarNumber, 5);
    EXPECT_EQ(own.borjak_status, armour::EnemyRocketLauncher::BORJAK_START_ROTATION);
}

TEST_F(Taps, EachBeginningTouchOnAnObjectOfItsNameSendsTheFriendlyLauncher) {
    engine::Component& freind = piece(shared::pending::RocketLauncherFreind_target, "Freind");
    const bool counted = counts_fire(freind);
    engine::SceneObject& chatr = world.create("Chatr");  // no collider of its own
    world.add<ChatrMouseDown>(chatr);
    const engine::Vec2 twin = screen_of(target("Chatr", {0, 0, 12}).transform().position());
    const engine::Vec2 other = screen_of(target("Parachute", {4, 0, 12}).transform().position());

    click(twin);  // the mouse alone is no touch
    touch(other);
    EXPECT_TRUE(aims_nowhere(freind));
    if (counted) {
        EXPECT_EQ(fired(freind), 0);
    }
    touch(twin);  // another object of the same name counts
    EXPECT_TRUE(aims_at(freind, chatr));
    if (counted) {
        EXPECT_EQ(fired(freind), 1);
    }
    input().touch_down(0, twin);  // two fingers beginning together: one each
    input().touch_down(1, twin + engine::Vec2(3, 0));
    world.step();
    if (counted) {
        EXPECT_EQ(fired(freind), 3);
    }
    world.step();  // held, no longer beginning
    if (counted) {
        EXPECT_EQ(fired(freind), 3);
    }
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
    engine::Component& soldier = piece(shared::pending::AI_FREIND_target, "Soldier", "SoldierFreind");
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
    EXPECT_TRUE(aims_at(soldier, tank));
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
    EXPECT_TRUE(aims_at(soldier, truck));
}

// Objects without the pieces, whose types may not even be registered: nothing happens but
// a log line per missing type or member, the first time only.
TEST_F(Taps, PiecesNotThereYetChangeNothingAndAreLoggedAtMostOnce) {
    world.create("Soldier").set_tag("SoldierFreind");
    world.create("Freind");
    world.create("leftbox");
    engine::SceneObject& launcher = target("EnemyLauncher", {0, 0, 12});
    world.add<mousedown>(launcher);
    world.add<TouchSelectedEnemy>(launcher);
    world.add<ChatrMouseDown>(launcher);
    world.add<RandomEnemySelection>(world.create("Picker")).rate = 0;
    auto& buttons = world.add<Buttonleft>(world.create("Buttons"));
    auto play = [&] {
        click(screen_of(launcher.transform().position()));
        touch(screen_of(launcher.transform().position()));
        world.invoke(buttons, "RotateBoxLeft");
        world.invoke(buttons, "RotateBoxRight");  // no "rightbox" at all
    };

    engine::LogCapture log;
    play();
    for (const std::string& line : log.lines) EXPECT_THAT(line, ::testing::HasSubstr("link to ")) << line;
    const size_t first = log.lines.size();
    play();
    EXPECT_EQ(log.lines.size(), first);
    EXPECT_EQ(launcher.components().size(), 4u);  // its collider and the three handlers: nothing added
}

}  // namespace
}  // namespace controls::test
