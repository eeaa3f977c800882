// What aircraft drop and fire over the ground, and the roar of a close pass.
#include <string>

#include "aircraft/BombForB52.h"
#include "aircraft/PlaneShoot.h"
#include "aircraft/SoundOfNearJet.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "jets_fixture.h"
#include "vehicles/MoveToWaypoint.h"

namespace aircraft::test {
namespace {

using engine::Vec3;

// Places a bomber or a jet in the air, steps the world and judges each release by the copies it
// leaves and their velocity. What is dropped or fired starts as a template object, and its copies
// are looked up among the world's roots under the template's name plus "(Clone)". The helpers
// return the releasing component, so a test can change its state between steps. The sound test
// instead moves the jet by hand and reads the recorded audio events.
enum class Below { Terrain, Sea, Building };

class Bombs : public JetsTest, public ::testing::WithParamInterface<Below> {
protected:
    // What the bomber flies over, 100 units below it.
    void under() {
        switch (GetParam()) {
            case Below::Terrain: ground(); break;
            case Below::Sea: slab("Sea", "sea", {0, -1, 0}); break;
            case Below::Building: slab("Barracks", "Building", {0, 20, 0}); break;
        }
    }
    // A bomber 100 units up heading north on a route at 50 (its mover held still).
    BombForB52& bomber() {
        // The second argument asks for a template with a body, whose velocity is read from the
        // copies later.
        engine::SceneObject& bomb = template_object("Bomb", true);
        engine::SceneObject& b = at("B52", {0, 100, 0});
        auto& mover = world.add<vehicles::MoveToWaypoint>(b);
        // The expected forward speed of a bomb comes from this: 50 / 5 = 10.
        mover.moveSpeed = 50;
        mover.Allow_Move = false;
        auto& bay = world.add<BombForB52>(b);
        bay.Bomb = &bomb;
        return bay;
    }
};

TEST_P(Bombs, OneEveryTwoSecondsOverTerrainAndNoneOverSeaOrBuildings) {
    under();
    bomber();
    world.step_seconds(0.1f);
    // Counted after 0.1 s to show that the first bomb falls at once, not after a full two-second
    // wait.
    const int first = copies_of("Bomb");
    world.step_seconds(4.85f);  // to 4.95 s: drops at about 0, 2 and 4 s
    const int bombs = GetParam() == Below::Terrain ? 3 : 0;
    EXPECT_EQ(copies_of("Bomb"), bombs);
    // Over sea or a building there is no copy to inspect, and the early count of one holds only
    // over terrain.
    if (bombs == 0) return;
    EXPECT_EQ(first, 1);
    // Each leaves forward at a fifth of the route speed, tumbling.
    for (engine::SceneObject* r : world.roots()) {
        if (r->name() != "Bomb(Clone)") continue;
        const auto* rb = r->get_component<engine::Rigidbody>();
        EXPECT_NEAR(rb->velocity().z, 10.0f, 0.01f);
        EXPECT_EQ(rb->collision_detection, engine::CollisionDetection::Continuous);
    }
}

INSTANTIATE_TEST_SUITE_P(Ground, Bombs, ::testing::Values(Below::Terrain, Below::Sea, Below::Building));

class Releases : public JetsTest {
protected:
    explicit Releases(bool dev_keys = false) : JetsTest(dev_keys) {}
};

TEST_F(Releases, ABomberWithoutARouteMoverDropsStraightDownWithABodyAdded) {
    ground();
    engine::SceneObject& bomb = template_object("BareBomb");  // no body of its own
    auto& bay = world.add<BombForB52>(at("B52", {0, 100, 0}));
    bay.Bomb = &bomb;
    world.step(3);
    ASSERT_EQ(copies_of("BareBomb"), 1);
    for (engine::SceneObject* r : world.roots())
        if (r->name() == "BareBomb(Clone)") {
            const auto* rb = r->get_component<engine::Rigidbody>();
            // The template came without a body, so one found here was added on release.
            ASSERT_NE(rb, nullptr);
            EXPECT_FLOAT_EQ(rb->mass, 20.0f);
            EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
        }
}

// An attack jet 100 up, nose 45 degrees down at the ground ahead.
class AttackJet : public JetsTest {
protected:
    // Each call lays ground and makes a new template and jet, so a test that calls it twice must
    // first remove the earlier jet and terrain.
    PlaneShoot& jet(bool body) {
        ground();
        engine::SceneObject& shot = template_object("Shot", body);
        engine::SceneObject& j = at("AttackJet", {0, 100, 0});
        j.transform().set_rotation(engine::euler(45, 0, 0));
        auto& gun = world.add<PlaneShoot>(j);
        gun.missile = &shot;
        // The muzzle is made under the jet, so it shares the 45 degree pitch that the velocity
        // test counts on.
        gun.firePoint = &at("Muzzle", {0, 99, 2}, &j);
        return gun;
    }
};

TEST_F(AttackJet, FiresOverTheGroundThenCoolsDownFiveSecondsWithOrWithoutABody) {
    for (const bool body : {true, false}) {
        SCOPED_TRACE(body);
        PlaneShoot& gun = jet(body);
        world.step_seconds(0.1f);
        EXPECT_EQ(copies_of("Shot"), 1);
        EXPECT_FALSE(gun.canShoot);
        EXPECT_NEAR(gun.hitpoint.y, 0.0f, 0.5f);
        world.step_seconds(4.8f);
        EXPECT_EQ(copies_of("Shot"), 1);  // cooling down
        world.step_seconds(0.2f);
        EXPECT_EQ(copies_of("Shot"), 2);
        // This reaches 10.2 s. Shots left at about 0, 5 and 10 s and the first has expired, so 3 -
        // 1 = 2 remain.
        world.step_seconds(5.1f);  // the first shot is gone 10 s after it left
        EXPECT_EQ(copies_of("Shot"), 2);
        // With the gun gone no new shot can start, and the next 10.1 s outlast the life of the
        // newest one.
        world.remove(gun.object());
        world.step_seconds(10.1f);
        EXPECT_EQ(copies_of("Shot"), 0);
        // The next pass lays its own ground, so the old one goes first.
        world.remove(*world.find("Terrain"));
        world.step();
    }
}

TEST_F(AttackJet, AShotFromABodyLeavesAlongTheMuzzleAndNothingGoesAtFiftyOrBelow) {
    PlaneShoot& gun = jet(true);
    world.step_seconds(0.1f);
    for (engine::SceneObject* r : world.roots()) {
        if (r->name() == "Shot(Clone)") {
            const Vec3 v = r->get_component<engine::Rigidbody>()->velocity();  // the muzzle points 45 down
            // A speed of 1000 along a 45 degree slope gives 1000 x 0.7071 = 707.1 forward and the
            // same downward.
            EXPECT_NEAR(v.z, 707.1f, 0.5f);
            EXPECT_NEAR(v.y, -707.1f, 0.5f);
        }
    }
    gun.transform().set_position({0, 50, 0});
    // Ends the cooldown by hand, so that height alone can explain why no second shot leaves. The
    // one copy counted below is the first shot, still within its 10 s.
    gun.canShoot = true;
    world.step_seconds(1);
    EXPECT_EQ(copies_of("Shot"), 1);
}

class DevKeys : public JetsTest, public ::testing::WithParamInterface<bool> {
protected:
    DevKeys() : JetsTest(GetParam()) {}
};

TEST_P(DevKeys, TAndFReleaseOnlyWithTestKeys) {
    engine::SceneObject& shot = template_object("Shot", true);
    engine::SceneObject& bomb = template_object("Bomb", true);
    // With no ground below, neither component releases by itself, so any copy counted comes from a
    // key.
    engine::SceneObject& j = at("Jet", {0, 100, 0});  // over nothing
    auto& gun = world.add<PlaneShoot>(j);
    gun.missile = &shot;
    gun.firePoint = &j;
    world.add<BombForB52>(j).Bomb = &bomb;
    world.step();
    world.service<engine::Input>()->press_key("t");
    world.service<engine::Input>()->press_key("f");
    world.step(2);
    EXPECT_EQ(copies_of("Shot"), GetParam() ? 1 : 0);
    EXPECT_EQ(copies_of("Bomb"), GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, DevKeys, ::testing::Bool());

TEST_F(Releases, NearJetSoundPlaysJustAfterAPassInsideNearDistanceOnly) {
    struct Row {
        float miss;  // units beside the player at the closest point
        // The two misses bracket the near distance: 8 units is outside it and 3 is inside.
        bool heard;
    } rows[] = {{8, false}, {3, true}};
    world.add_clip("jet_pass", 1);
    engine::SceneObject& player = at("ShooterTankPowerFire", {0, 0, 0});
    player.set_tag("Player");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.miss);
        // Drops the previous row's events, so each row counts its own sounds.
        world.recorded_audio().clear_events();
        engine::SceneObject& j = at("Jet", {r.miss, 0, -20});
        auto& s = world.add<SoundOfNearJet>(j);
        s.SoundNear = "jet_pass";
        // Moves one unit a step from z = -20 to 19. The closest point comes at i = 20, where z is
        // 0 and the distance equals the miss.
        for (int i = 0; i < 40; ++i) {
            j.transform().set_position({r.miss, 0, -20.0f + static_cast<float>(i)});
            world.step();
        }
        const auto played = world.recorded_audio().events(engine::AudioEventKind::PlayAtPoint, "jet_pass");
        // An assertion that stops the test, because the checks below index the first event.
        ASSERT_EQ(played.size(), r.heard ? 1u : 0u);
        EXPECT_EQ(s.done, r.heard);
        if (r.heard) {
            // The sound is placed at the player's position, not at the jet, which passes 3 units
            // to the side.
            EXPECT_EQ(played[0].position, Vec3(0, 0, 0));
            EXPECT_FLOAT_EQ(played[0].volume, 0.2f);
        }
        world.remove(j);
        world.step();
    }
}

}  // namespace
}  // namespace aircraft::test
