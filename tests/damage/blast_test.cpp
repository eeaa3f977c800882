// Blast waves of the player's projectiles and the explosive barrels.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "../mission/stage_fixture.h"
#include "damage/ExplosionController.h"
#include "damage/ExplosiveObject.h"
#include "damage/MeshBreaker.h"
#include "damage/ShockOnExplosionSangar.h"
#include "damage/WaveOfExplosionDistance.h"
#include "hud/VibrateSetting.h"
#include "damage/blast_seams.h"
#include "engine/physics/components/physics_3d_system.h"
#include "platform/device.h"

#include "game_assets.h"

namespace game {
// Has to run before a World is built, so that scenes can create the game's components by their
// registered names; make() keeps that order.
void register_all();
}

namespace damage::test {
namespace {

// Records the blast damage it receives.
class BlastReceiver : public engine::Component {
public:
    // One entry per call in order of arrival, so the size tells how many times the blast struck
    // and the values how hard.
    std::vector<int> taken;
    void TakeDamageByExplosionWave(int d) { taken.push_back(d); }
    static void describe(engine::Describe<BlastReceiver>& d) {
        // This type is local to the test, so the blast code cannot name it. The method is reached
        // through the name registered here, which must stay the same as the one the blast calls.
        d.op("TakeDamageByExplosionWave", &BlastReceiver::TakeDamageByExplosionWave);
    }
};

class BlastWave : public ::testing::Test {
public:
    BlastWave() : world_(make()), world(*world_) { engine::install_headless(world); }
    // Static because it runs in the constructor's initializer list, before the fixture has a
    // world. The types are registered first and the World is built last.
    static std::unique_ptr<engine::testing::World> make() {
        engine::register_engine_components();
        game::register_all();
        engine::registry().add<BlastReceiver>("BlastReceiver");
        return std::make_unique<engine::testing::World>(game_assets());
    }
    // Puts a receiver on the x axis. The spheres are tiny, so x is in effect the distance to a
    // warhead left at the origin. More colliders sit at the same spot on one object. The reference
    // dies with the object.
    BlastReceiver& victim(float x, int colliders = 1) {
        engine::SceneObject& o = world.create("Victim");
        o.transform().set_position({x, 0, 0});
        for (int i = 0; i < colliders; ++i) world.add<engine::SphereCollider>(o).radius = 0.01f;
        return world.add<BlastReceiver>(o);
    }
    WaveOfExplosionDistance& warhead(const std::string& name = "Warhead") {
        engine::SceneObject& o = world.create(name);
        return world.add<WaveOfExplosionDistance>(o);
    }
    // Sets the blast off by removing the projectile, since the wave acts on removal and not on a
    // call. The second step lets the removal finish. Do not use w afterwards: its object is gone.
    void explode(WaveOfExplosionDistance& w) {
        world.step();  // the physics world knows the colliders
        world.remove(w.object());
        world.step();
    }
    // Counts the 300 ms requests made since the world began. The list is not emptied between
    // cases, so callers compare the count before and after.
    int vibrations() {
        int n = 0;
        for (const auto& r : platform::device(world).requests())
            n += r.kind == platform::Device::Request::Kind::Vibrate && r.ms == 300;
        return n;
    }

    // Must stay declared before the reference below: members are initialized in declaration order,
    // and the reference binds to what this pointer owns.
    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
};

TEST_F(BlastWave, DamageFallsWithDistanceAndGrowsWithThePowerBar) {
    struct Case {
        int bar;
        float d;
        int damage;
    };
    // With p = bar / 10 + 1 in whole numbers, the expected values fit 100 * p * (1 - d * p / 10),
    // not below 0. Bar 25 gives p = 3, so at distance 2 it is 300 * (1 - 0.6) = 120. A fuller bar
    // hits harder but fades sooner: at distance 5 bar 10 already gives 0.
    for (const Case c : {Case{0, 2.5f, 75}, Case{0, 9.9f, 1}, Case{0, 0, 100}, Case{10, 0, 200}, Case{10, 5, 0},
                         Case{25, 2, 120}, Case{25, 3.4f, 0}}) {
        SCOPED_TRACE(std::to_string(c.bar) + " at " + std::to_string(c.d));
        world.store().set_int("KheibarPowerBar", c.bar);
        WaveOfExplosionDistance& w = warhead();
        world.add<mission::KheibarCounter>(w.object());
        BlastReceiver& v = victim(c.d);
        explode(w);
        // A blast that has faded to nothing still arrives as one call with 0, as for bar 25 at
        // 3.4, which lies past 10 / 3.
        ASSERT_EQ(v.taken.size(), 1u);
        EXPECT_EQ(v.taken[0], c.damage);
        world.remove(v.object());
        world.step();
    }
}

// The first fired-count component found on the projectile picks the bar, in this order.
TEST_F(BlastWave, CounterComponentsAreTestedKheibarRocketKhordadDrone) {
    // Four different levels, so that the damage alone tells which bar was read: 10 gives 200, 20
    // gives 300, 30 gives 400 and 40 gives 500.
    world.store().set_int("KheibarPowerBar", 10);
    world.store().set_int("RocketPowerBar", 20);
    world.store().set_int("KhordadPowerBar", 30);
    world.store().set_int("dronesPowerBar", 40);
    using Add = void (*)(engine::World&, engine::SceneObject&);
    const Add kheibar = [](engine::World& w, engine::SceneObject& o) { w.add<mission::KheibarCounter>(o); };
    const Add rocket = [](engine::World& w, engine::SceneObject& o) { w.add<mission::RocketCounter>(o); };
    const Add khordad = [](engine::World& w, engine::SceneObject& o) { w.add<mission::KhordadCounter>(o); };
    const Add drone = [](engine::World& w, engine::SceneObject& o) { w.add<mission::DroneCounter>(o); };
    struct Case {
        std::vector<Add> counters;  // added in this order
        int damage;
    };
    // The counters are added in the reverse of the order they are tested in, so a blast that took
    // the first one added would fail. With no counter, powerOfExplosion 12 gives 12 / 10 + 1 = 2
    // and so 200.
    const Case cases[] = {{{drone, rocket, kheibar}, 200}, {{drone, khordad, rocket}, 300},
                          {{drone, khordad}, 400}, {{drone}, 500}, {{}, 100 * (12 / 10 + 1)}};
    for (const Case& c : cases) {
        WaveOfExplosionDistance& w = warhead();
        w.powerOfExplosion = 12;  // kept when no counter is there
        for (Add a : c.counters) a(world, w.object());
        BlastReceiver& v = victim(0);
        explode(w);
        ASSERT_EQ(v.taken.size(), 1u);
        EXPECT_EQ(v.taken[0], c.damage);
        world.remove(v.object());
        world.step();
    }
}

// A projectile's components go one after another at removal; the blast keeps the bar it
// read when the projectile was made, whether its counter comes before or after it.
TEST_F(BlastWave, ThePowerBarHoldsWhateverOrderTheCounterComesIn) {
    world.store().set_int("RocketPowerBar", 10);
    // Bar 10 doubles the base damage of 100. A blast that lost its counter during the removal
    // would fall back to 100, so 200 shows that the level was kept.
    for (const bool counter_first : {true, false}) {
        SCOPED_TRACE(counter_first ? "counter first" : "blast first");
        engine::SceneObject& o = world.create("Rocket");
        if (counter_first) world.add<mission::RocketCounter>(o);
        WaveOfExplosionDistance& w = world.add<WaveOfExplosionDistance>(o);
        if (!counter_first) world.add<mission::RocketCounter>(o);
        BlastReceiver& v = victim(0);
        explode(w);
        EXPECT_EQ(v.taken, std::vector<int>{200});
        world.remove(v.object());
        world.step();
    }
}

// A stored level below 0 counts as 0, and no blast heals: a real target keeps its health
// or loses some, and the score never falls.
TEST_F(BlastWave, ANegativeLevelCountsAsZeroAndNothingHeals) {
    engine::SceneObject& score = world.create("Emtiaz");
    world.add<platform::RtlText>(score).set_number(0);
    struct Case {
        int bar;
        float damageByDistance;
        int health_after;
        int score_after;
    };
    // -5 / 10 + 1 is 1 even without a lower limit, because the division truncates towards zero.
    // -25 / 10 + 1 would be -1 and turn the damage into healing, and INT_MIN is the far end of the
    // range. The last case makes the base damage itself negative, which must leave health at 500
    // and the score at 0.
    for (const Case c : {Case{-5, 100, 400, 1000}, Case{-25, 100, 400, 1000}, Case{INT_MIN, 100, 400, 1000},
                         Case{0, -50, 500, 0}}) {
        SCOPED_TRACE(std::to_string(c.bar) + ", " + std::to_string(c.damageByDistance));
        // The score text outlives the cases and adds up, so it starts each one at 0. A blast of
        // 100 then reads 1000, ten times the damage.
        score.get_component<platform::RtlText>()->set_number(0);
        world.store().set_int("KheibarPowerBar", c.bar);
        engine::SceneObject& tank = world.create("Tank");
        auto& health = world.add<EnemyHealth>(tank);
        health.health = 500;
        world.add<engine::SphereCollider>(tank).radius = 0.1f;
        engine::SceneObject& o = world.create("KheibarWarHead");
        // The counter goes on before the wave, so that the wave finds it when it reads the bar at
        // creation.
        world.add<mission::KheibarCounter>(o);
        WaveOfExplosionDistance& w = world.add<WaveOfExplosionDistance>(o);
        w.damageByDistance = c.damageByDistance;
        explode(w);
        EXPECT_EQ(health.health, c.health_after);
        EXPECT_EQ(shared::read_counter(&score), c.score_after);
        // The tank outlives its case. Left in place it would be hit again by the next warhead and
        // add its own 1000 to that score.
        world.remove(tank);
        world.step();
    }
}

// The blast works per collider, not per object: three colliders at distance 1 mean three calls of
// 100 * (1 - 1 / 10) = 90. Adding a collider to a target therefore multiplies the damage it takes.
TEST_F(BlastWave, EachColliderInRangeReceivesTheBlast) {
    BlastReceiver& v = victim(1, 3);
    explode(warhead());
    EXPECT_EQ(v.taken, (std::vector<int>{90, 90, 90}));
}

TEST_F(BlastWave, HugeDamageSaturates) {
    WaveOfExplosionDistance& w = warhead();
    // Far beyond the range of int. Converting such a float straight to int is undefined in C++, so
    // the value has to be limited first.
    w.damageByDistance = 1e30f;
    BlastReceiver& v = victim(0);
    explode(w);
    ASSERT_EQ(v.taken.size(), 1u);
    EXPECT_EQ(v.taken[0], INT_MAX);
}

TEST_F(BlastWave, KheibarWarHeadVibratesWhenAllowed) {
    struct Case {
        const char* name;
        bool allowed;
        int vibrations;
    };
    // The third name differs from the first by one letter, h for r, and must not vibrate even
    // though vibration is allowed: the name decides.
    for (const Case c : {Case{"KheibarWarHead3", true, 1}, Case{"KheibarWarHead3", false, 0},
                         Case{"KheibarWahHead3", true, 0}}) {
        SCOPED_TRACE(c.name);
        hud::VibrateSetting::VibrateAllowed(world) = c.allowed;
        const int before = vibrations();
        explode(warhead(c.name));
        EXPECT_EQ(vibrations() - before, c.vibrations);
    }
    hud::VibrateSetting::VibrateAllowed(world) = true;
}

TEST_F(BlastWave, LethalBlastKillsOnce) {
    engine::SceneObject& counter = world.create("EnemyNumber");
    world.add<platform::RtlText>(counter).set_number(5);
    engine::SceneObject& tank = world.create("Tank");
    tank.set_tag("Enemy");
    world.add<EnemyHealth>(tank).health = 10;
    // Three colliders bring three lethal hits of 100 against 10 hit points in a single blast. The
    // enemy count must still fall by one, from 5 to 4.
    for (int i = 0; i < 3; ++i) world.add<engine::SphereCollider>(tank).radius = 0.1f;
    explode(warhead());
    EXPECT_EQ(shared::read_counter(&counter), 4);
}

TEST_F(BlastWave, ActsOnlyOnRemovalInPlay) {
    BlastReceiver& v = victim(1);
    // The victim has to survive the scene change to witness it. Otherwise it would go with the old
    // scene, and v would refer to a removed component.
    world.keep_across_loads(v.object());
    warhead();
    world.step();
    world.load_scene_now("Splash");  // the warhead goes with its scene, not in play
    world.step();
    EXPECT_TRUE(v.taken.empty());
    EXPECT_EQ(world.find("ExpHolder"), nullptr);
}

TEST_F(BlastWave, FireHolderGoesAfterATenthOfASecond) {
    explode(warhead());
    EXPECT_NE(world.find("ExpHolder"), nullptr);
    // A little more than the tenth of a second, so the check does not hang on the exact frame in
    // which the holder goes.
    world.step_seconds(0.15f);
    EXPECT_EQ(world.find("ExpHolder"), nullptr);
}

// Two fireballs of one material, set off half a second apart, each show their own growth;
// the material every other renderer draws is left alone.
TEST_F(BlastWave, OverlappingFireballsEachGrowTheirOwnProgress) {
    // Both renderers get the same material by name, so growth written into the shared material
    // would show in both fireballs.
    auto fireball = [&](const char* name) -> ExplosionController& {
        engine::SceneObject& o = world.create(name);
        world.add<engine::MeshRenderer>(o).set_material(engine::MaterialRef("unlit"));
        auto& c = world.add<ExplosionController>(o);
        c.duration = 1;
        return c;
    };
    ExplosionController& first = fireball("Fireball1");
    ExplosionController& second = fireball("Fireball2");
    // Reads the value the renderer really draws with. -1 stands for no _Progress at all, which
    // growth from 0 to 1 can never give.
    auto progress = [&](ExplosionController& c) {
        return c.get_component<engine::MeshRenderer>()->drawn_material()->floats.get("_Progress", -1);
    };
    first.Explode();
    world.step_seconds(0.5f);
    second.Explode();
    world.step_seconds(0.1f);
    // The values quoted here fit the curve 3t^2 - 2t^3: t = 0.6 gives 0.648 and t = 0.1 gives
    // 0.028.
    EXPECT_GT(progress(first), 0.55f);   // about 0.65 at 0.6 s of 1
    EXPECT_LT(progress(second), 0.15f);  // about 0.03 at 0.1 s
    // Needed beside the upper limit, because a missing value reads -1 and would pass that check.
    EXPECT_GE(progress(second), 0.0f);
    // The fireballs are now 1.6 s and 1.1 s old, both past their duration of 1, so progress must
    // stop at exactly 1.
    world.step_seconds(1.0f);
    EXPECT_EQ(progress(first), 1.0f);
    EXPECT_EQ(progress(second), 1.0f);
    EXPECT_EQ(engine::MaterialRef("unlit").shared(world)->floats.get("_Progress", -1), -1.0f);
}

// Barrels on layer 19, the blast mask.
class BlastBarrel : public BlastWave {
public:
    // A mask has one bit per layer. It must match the layer set in barrel(), or the barrels and
    // the wall would not be seen by the blast.
    static constexpr int kMask = 1 << 19;
    ExplosiveObject& barrel(const std::string& name, float x) {
        engine::SceneObject& o = world.create(name);
        o.set_layer(19);
        o.transform().set_position({x, 0, 0});
        world.add<engine::SphereCollider>(o).radius = 0.5f;
        auto& b = world.add<ExplosiveObject>(o);
        b.blastMask = kMask;
        return b;
    }
};

TEST_F(BlastBarrel, OneDamageSetsItOffAfterTheFuseAndItGoes) {
    ExplosiveObject& b = barrel("Barrel", 0);
    world.step();
    b.ApplyDamage(1);
    EXPECT_TRUE(b.detonated);
    // Still inside the fuse: the barrel is marked detonated at once, but nothing has burst. After
    // the next wait b refers to a removed object and must not be read.
    world.step_seconds(0.1f);
    EXPECT_FALSE(b.audioPlayed);
    world.step_seconds(0.3f);
    EXPECT_EQ(world.find("Barrel"), nullptr);  // no sound, renderer or particles: still goes
}

TEST_F(BlastBarrel, ChainReactionUnlessAWallShields) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "wall" : "open");
        ExplosiveObject& first = barrel("First", 0);
        ExplosiveObject& second = barrel("Second", 3);
        engine::SceneObject* w = nullptr;
        if (wall) {
            w = &world.create("Wall");
            w->set_layer(19);
            w->transform().set_position({1.5f, 0, 0});
            // A thin slab halfway between the barrels, on the masked layer and wider than they
            // are, so it cuts the straight line from one to the other.
            world.add<engine::BoxCollider>(*w).size = {0.2f, 5, 5};
        }
        world.step();
        first.ApplyDamage(1);
        // Past the first barrel's fuse of 0.2 s but before the second's, which is lit at about 0.2
        // s and ends at about 0.4 s. The second barrel therefore still exists and can be read.
        world.step_seconds(0.25f);
        EXPECT_EQ(second.detonated, !wall);
        if (!wall) {
            // Full damage 200 fades over a reach of 7. At distance 3 that is about 114.3, which
            // takes the second barrel from 100 to about -14.3 and lights its fuse.
            EXPECT_NEAR(second.hitPoints, 100 - 200 * (1 - 3.0f / 7), 0.5f);
        }
        world.step_seconds(0.3f);
        EXPECT_EQ(world.find("Second") == nullptr, !wall);
        if (wall) {
            world.remove(second.object());
            world.remove(*w);
            world.step();
        }
    }
}

// A stage 1 fuel barrel's blast wave hurts at the explosion, not when the barrel's sound
// ends; the barrel itself still waits for its sound before it goes.
TEST_F(BlastWave, AFuelBarrelsWaveActsAtTheExplosion) {
    world.load_scene_now("stage1");
    engine::SceneObject& barrel = world.object("FuelBarrel1");
    BlastReceiver& v = victim(0);
    v.transform().set_position(barrel.transform().position() + engine::Vec3(0, 2, 0));
    world.step();
    barrel.get_component<ExplosiveObject>()->ApplyDamage(1);
    world.step_seconds(0.3f);  // the fuse is 0.2 s; the next barrel's is not out yet
    EXPECT_EQ(v.taken, std::vector<int>{100});
    EXPECT_NE(world.find("FuelBarrel1"), nullptr);
    world.step_seconds(2.0f);
    EXPECT_EQ(world.find("FuelBarrel1"), nullptr);
    // Counts the full hits of 100 rather than the size, because neighbouring barrels may go off
    // during the two seconds and add hits of their own.
    EXPECT_EQ(std::count(v.taken.begin(), v.taken.end(), 100), 1) << "the removal does not blast again";
}

TEST_F(BlastWave, SangarPushNeverTowardsPositiveX) {
    for (int i = 0; i < 40; ++i) {
        engine::SceneObject& o = world.create("Debris");
        world.add<engine::Rigidbody>(o).mass = 2;
        world.add<ShockOnExplosionSangar>(o);
        // The test never adds a ConstantForce and runs no step first, so the shock component must
        // have added it and set its force while being attached. Repeating this on forty fresh
        // objects catches a push that differs between them.
        EXPECT_LE(o.get_component<engine::ConstantForce>()->force.x, 0.0f);
        world.remove(o);
    }
}

TEST_F(BlastWave, MeshBreakerOfOneChunkLeavesOneUnitCube) {
    engine::SceneObject& o = world.create("Crate");
    // Switched off while it is put together, so that the breaker does not start with its default
    // chunk count before chunks is set to 1.
    o.set_active(false);
    o.transform().set_position({2, 3, 4});
    world.add<MeshBreaker>(o).chunks = 1;
    o.set_active(true);
    world.step();
    EXPECT_EQ(world.find("Crate"), nullptr);
    engine::SceneObject* cube = world.find("Cube");
    ASSERT_NE(cube, nullptr);
    // A single chunk takes the crate's exact position, with no offset from a grid.
    EXPECT_EQ(cube->transform().position(), engine::Vec3(2, 3, 4));
    EXPECT_EQ(cube->transform().local_scale(), engine::Vec3(1));
}

}  // namespace
}  // namespace damage::test
