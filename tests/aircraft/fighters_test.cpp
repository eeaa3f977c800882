// Fighters in their zone, route jets, and the carrier's take-off order.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "aircraft/AirplaneAI.h"
#include "aircraft/FighterAI.h"
#include "aircraft/FighterMissileShooter.h"
#include "aircraft/Fighters.h"
#include "aircraft/TakeOffFromShip.h"
#include "aircraft/smokeJet.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/math.h"
#include "jets_fixture.h"
#include "missiles/newHominEnemy.h"
#include "vehicles/RoadWaypoints.h"

namespace aircraft::test {
namespace {

using engine::Vec3;

constexpr float kFrame = engine::testing::World::frame_time;

class Fighter : public JetsTest {
protected:
    FighterAI& fighter(Vec3 p) {
        auto& f = world.add<FighterAI>(at("Fighter", p));
        f.decisionTimer = 100;  // no wander choice unless a test wants one
        return f;
    }
};

TEST_F(Fighter, PastSevenTenthsOfTheRadiusItTurnsBackTowardTheCentre) {
    // 2200 units out of 3000 is past 2100: it rolls toward the centre (to its left, facing
    // north) and pitches down toward it, 1000 units below.
    FighterAI& far = fighter({2200, 1000, 0});
    world.step();
    EXPECT_NEAR(far.rollInput, 2200 / std::hypot(2200.0f, 1000.0f), 1e-3f);
    EXPECT_NEAR(far.pitchInput, -1000 / std::hypot(2200.0f, 1000.0f), 1e-3f);
    // 2000 units out it keeps wandering: its held choice stays as it was.
    FighterAI& near = fighter({0, 1000, 2000});
    near.rollInput = 0.1f;
    near.pitchInput = -0.1f;
    world.step();
    EXPECT_FLOAT_EQ(near.rollInput, 0.1f);
    EXPECT_FLOAT_EQ(near.pitchInput, -0.1f);
}

TEST_F(Fighter, FlyingStraightOutOfTheZoneItStillTurnsBack) {
    // Dead astern the centre gives no roll and no pitch by the turn-back law alone.
    FighterAI& f = fighter({2500, 1000, 0});
    f.centerPoint = {0, 1000, 0};
    f.transform().set_rotation(engine::euler(0, 90, 0));  // nose along +x, away from it
    world.step_seconds(20);
    EXPECT_LT(f.transform().forward().x, 0.0f);  // now heading back
    EXPECT_GT(f.transform().position().y, 200.0f);
}

TEST_F(Fighter, NearTheFloorItEasesItsPitchTowardAClimb) {
    FighterAI& f = fighter({0, 340, 0});  // 340 < 200 + 150
    f.moveSpeed = 0;                      // it stays low
    world.step();
    EXPECT_NEAR(f.pitchInput, 0.8f * 2 * kFrame, 1e-4f);
    world.step(59);
    EXPECT_NEAR(f.pitchInput, 0.8f * (1 - std::pow(1 - 2 * kFrame, 60.0f)), 1e-3f);
}

TEST_F(Fighter, NeverGoesBelowTheFloor) {
    FighterAI& f = fighter({0, 205, 0});
    f.transform().set_rotation(engine::euler(80, 0, 0));  // nose steeply down
    f.pitchSpeed = 0;                                     // and it cannot pull up
    f.moveSpeed = 300;
    for (int i = 0; i < 120; ++i) {
        world.step();
        ASSERT_GE(f.transform().position().y, 200.0f) << "frame " << i;
    }
}

TEST_F(Fighter, AWanderChoiceHoldsUntilItsTimerRunsOut) {
    FighterAI& f = fighter({0, 1000, 0});
    f.decisionTimer = 0;
    world.step();
    const float roll = f.rollInput, pitch = f.pitchInput;
    EXPECT_LE(std::abs(roll), 1.0f);
    EXPECT_LE(std::abs(pitch), 0.5f);
    EXPECT_GE(f.decisionTimer, 3 - kFrame);
    EXPECT_LE(f.decisionTimer, 4.0f);
    world.step_seconds(2.9f);
    EXPECT_EQ(f.rollInput, roll);
    EXPECT_EQ(f.pitchInput, pitch);
    world.step_seconds(1.2f);
    EXPECT_NE(f.rollInput, roll);  // a new choice, 3 to 4 s after the first
}

TEST_F(Fighter, RouteJetFliesItsRoadPointsAtItsSpeedAndWraps) {
    engine::SceneObject& road = at("Road", {0, 0, 0});
    world.add<vehicles::RoadWaypoints>(road).waypoints = {{0, 100, 200}, {0, 100, 400}};
    engine::SceneObject& o = at("Jet", {0, 100, 0});
    world.add<engine::Rigidbody>(o);  // gravity goes off at start
    auto& jet = world.add<AirplaneAI>(o);
    jet.RoadForMove = &road;
    jet.speed = 100;
    world.step_seconds(1);
    EXPECT_NEAR(glm::length(o.get_component<engine::Rigidbody>()->velocity()), 100.0f, 0.5f);
    EXPECT_NEAR(o.transform().position().y, 100.0f, 0.5f);
    EXPECT_EQ(jet.currentWaypoint, 0);
    world.step_seconds(1.8f);  // past 170 units: the first point is reached
    EXPECT_EQ(jet.currentWaypoint, 1);
    world.step_seconds(2.1f);
    EXPECT_EQ(jet.currentWaypoint, 0);  // the last point hands back to the first
}

TEST(JetNumber, FirstRunOfDigitsSaturatingAndNoneForNoDigits) {
    struct Row {
        const char* name;
        int number;
    } rows[] = {{"Jet12", 12}, {"F14 jet3", 14}, {"jet007", 7}, {"Jet", -1}, {"", -1},
                {"Jet99999999999999999999", INT_MAX}, {"Jet2147483647", INT_MAX}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(jet_number(r.name), r.number);
    }
}

class Carrier : public JetsTest {
protected:
    // A jet parked on its own deck spot of the carrier, its missiles off, one smoke trail.
    engine::SceneObject& jet(const std::string& name) {
        engine::SceneObject& spot = at(name + "Spot", {0, 10, 0}, &deck);
        engine::SceneObject& j = world.create(name, &spot);
        world.add<Fighters>(j);
        world.add<smokeJet>(j).Sound = "roar";
        world.add<FighterMissileShooter>(j).set_enabled(false);
        world.create("Smoke", &j).set_active(false);
        return j;
    }
    bool launched(const engine::SceneObject& j) { return j.get_component<FighterMissileShooter>()->enabled(); }
    // The take-off animation: a launched jet leaves its deck spot.
    void fly_off_the_launched() {
        for (const auto& r : fighter_list(world).fighters)
            if (engine::SceneObject* j = r.get(); j && launched(*j)) j->transform().set_local_position({0, 50, 100});
    }

    engine::SceneObject& deck = at("Carrier", {0, 0, 0});
};

TEST_F(Carrier, ThreeUpKeepTheFourthParkedAndALossSendsTheLowestNumberNext) {
    world.add_clip("roar", 1);
    auto& deck_crew = world.add<TakeOffFromShip>(deck);
    engine::SceneObject& j10 = jet("Jet10");
    engine::SceneObject& j7 = jet("Jet7");
    engine::SceneObject& j2 = jet("Jet2");
    engine::SceneObject& j30 = jet("Jet30");
    engine::SceneObject& j1 = jet("Jet1");
    const auto check = [&] {
        world.step_seconds(4.05f);
        fly_off_the_launched();
    };
    check();
    EXPECT_TRUE(launched(j1));
    EXPECT_TRUE(j1.transform().children()[0]->active_self());  // its smoke is on
    check();
    EXPECT_TRUE(launched(j2));  // 2 before 10: the sort is by number
    EXPECT_FALSE(launched(j10));
    check();
    EXPECT_TRUE(launched(j7));
    check();
    EXPECT_EQ(deck_crew.jetsInSky, 3);
    EXPECT_FALSE(launched(j10));  // three in the sky: the fourth stays on deck
    EXPECT_FALSE(launched(j30));
    world.remove(j2);
    check();
    EXPECT_EQ(fighter_list(world).totalFighters, 4);
    EXPECT_TRUE(launched(j10));
    EXPECT_FALSE(launched(j30));
    EXPECT_EQ(world.recorded_audio().events(engine::AudioEventKind::PlayAtPoint, "roar").size(), 4u);
    EXPECT_FLOAT_EQ(world.recorded_audio().events(engine::AudioEventKind::PlayAtPoint, "roar")[0].volume, 0.1f);
}

TEST_F(Carrier, JetsWithoutDigitsLeaveLastAndAJetWithoutItsPiecesStillLeaves) {
    world.add<TakeOffFromShip>(deck).maxJetInSky = 10;
    engine::SceneObject& spot = at("BareSpot", {0, 10, 0}, &deck);
    engine::SceneObject& bare = world.create("Bare", &spot);  // no smoke, no shooter, no animator
    world.add<Fighters>(bare);
    engine::SceneObject& j5 = jet("Jet5");
    world.step_seconds(4.05f);
    EXPECT_TRUE(launched(j5));
    j5.transform().set_local_position({0, 50, 0});
    world.step_seconds(4.05f);  // the bare jet's turn: nothing to switch on, nothing fails
    EXPECT_EQ(world.find("Bare"), &bare);
}

// The kit's carrier as a sea stage places it: its numbered jets leave in turn, run down the
// deck and climb into a circuit round the ship with their trails lit, three at most in the
// sky; a jet shot down frees a place for the next; the flying jets fire missiles.
TEST_F(Carrier, TheKitsCarrierSendsItsJetsUpInTurnIntoACircuitThatFiresMissiles) {
    at("ShooterTankPowerFire", {0, 2, 700}).set_tag("Player");
    const engine::Ref<engine::SceneObject> tpl = world.load_template("sea/Carrier");
    ASSERT_TRUE(tpl);
    const engine::Ref<engine::SceneObject> ship = world.instantiate(tpl, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
    ASSERT_TRUE(ship);
    std::vector<engine::SceneObject*> jets;
    for (int n = 1; n <= 4; ++n) {
        jets.push_back(world.find("CarrierJet" + std::to_string(n)));
        ASSERT_NE(jets.back(), nullptr) << n;
    }
    const auto parked = [](const engine::SceneObject* j) { return j->transform().local_position() == Vec3(0.0f); };
    const float deck = jets[0]->transform().position().y;
    world.step_seconds(3.9f);
    for (const engine::SceneObject* j : jets) EXPECT_TRUE(parked(j)) << j->name();
    world.step_seconds(3);  // the first leaves at 4 s and is down the deck and climbing
    EXPECT_GT(jets[0]->transform().local_position().z, 60);
    ASSERT_NE(jets[0]->transform().find("TrailLeft"), nullptr);
    EXPECT_TRUE(jets[0]->transform().find("TrailLeft")->active_self());
    EXPECT_TRUE(parked(jets[1]));
    world.step_seconds(14);  // 21 s: jets 2 and 3 went at 8 and 12 s; the fourth waits
    for (int n = 0; n < 3; ++n) EXPECT_GT(jets[n]->transform().position().y, deck + 30) << jets[n]->name();
    EXPECT_TRUE(parked(jets[3]));
    float nearest = 1e9f;
    for (int step = 0; step < 24 * 60; ++step) {  // a whole lap of the circuit: never back on deck
        world.step();
        nearest = std::min(nearest, jets[0]->transform().position().y - deck);
    }
    EXPECT_GT(nearest, 30);
    EXPECT_TRUE(parked(jets[3]));
    EXPECT_GE(copies_of("JetMissile"), 1);  // jet 1's rail fired 20 s after its take-off
    world.remove(*jets[1]);
    world.step_seconds(4.1f);
    EXPECT_FALSE(parked(jets[3]));
}

TEST_F(Carrier, MissileRailFiresAHomingMissileAtThePlayerEveryInterval) {
    engine::SceneObject& player = at("ShooterTankPowerFire", {0, 0, 500});
    engine::SceneObject& m = template_object("JetMissile", true);
    world.add<missiles::newHominEnemy>(m).set_enabled(false);
    auto& rail = world.add<FighterMissileShooter>(at("Jet", {0, 100, 0}));
    rail.missile = &m;
    rail.fireRate = 1;
    world.step_seconds(3.5f);
    EXPECT_EQ(rail.n, 3);
    EXPECT_TRUE(rail.done);
    const auto* homing = rail.temp_go->get_component<missiles::newHominEnemy>();
    EXPECT_TRUE(homing->enabled());
    EXPECT_EQ(homing->target.get(), &player);
}

}  // namespace
}  // namespace aircraft::test
