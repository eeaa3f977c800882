// Enemy hit points: damage by tag, the score, and the one destruction sequence.
#include "../mission/stage_fixture.h"
#include "damage/EnemyHealth.h"
#include "mission/ScoreCalculate.h"

namespace damage::test {
namespace {

using mission::test::StageTest;

class DamageEnemyHealth : public StageTest {
protected:
    DamageEnemyHealth() {
        load_frame();
        targets(20);  // a stage that is not won meanwhile
        world.step();
    }
    // Goes through target(), so the enemy has the parts the stage counts. Names matter here: later
    // tests show that a soldier or a big ship dies differently from a tank.
    EnemyHealth& enemy(const std::string& name = "Tank", int health = 100, const std::string& tag = "Enemy") {
        return *target(name, health, tag).get_component<EnemyHealth>();
    }
    static void hit(EnemyHealth& h, const std::string& tag) {
        // ApplyDamage takes no argument and reads the tag from this field, so the tag must be set
        // first. The effect on health and score is immediate, without a step.
        h.destroyer_tag = tag;
        h.ApplyDamage();
    }
    // -1 stands for a text that is not a number, so a broken score cannot pass for 0.
    int score() { return shared::read_counter(&world.object("Emtiaz")).value_or(-1); }
};

TEST_F(DamageEnemyHealth, EachTagTakesItsAmountAndRaisesTheScoreByIt) {
    struct Case {
        const char* tag;
        int health_after;
    };
    // EnemyMissile shares the Missile amount and Bullet takes a fixed 1. An unknown tag, an empty
    // one or one in the wrong case, such as "bullet", costs nothing and scores nothing.
    const Case cases[] = {{"ScudTag", 100 - 7},   {"Missile", 100 - 5},    {"Bullet", 100 - 1},
                          {"MissileJoystickTag", 100 - 9}, {"EnemyMissile", 100 - 5}, {"MissileJetTag", 100},
                          {"bullet", 100},          {"", 100}};
    for (const Case& c : cases) {
        EnemyHealth& h = enemy(std::string("T_") + c.tag);
        // Three different amounts, none of them a default, so that a tag reading the wrong field
        // shows.
        h.ScudDamage = 7;
        h.Missile_damage = 5;
        h.MissileJoystickDamage = 9;
        const int before = score();
        hit(h, c.tag);
        EXPECT_EQ(h.health, c.health_after) << c.tag;
        EXPECT_EQ(score() - before, 100 - c.health_after) << c.tag;
    }
}

TEST_F(DamageEnemyHealth, TwoMissilesOrAHundredBulletsAndOverkillCounts) {
    EnemyHealth& tank = enemy("Tank");
    hit(tank, "Missile");
    EXPECT_FALSE(tank.dead());
    hit(tank, "Missile");
    EXPECT_TRUE(tank.dead());
    EXPECT_EQ(score(), 100);

    EnemyHealth& truck = enemy("Truck");
    for (int i = 0; i < 99; ++i) hit(truck, "Bullet");
    EXPECT_FALSE(truck.dead());
    hit(truck, "Bullet");
    EXPECT_TRUE(truck.dead());

    // A hit scores its full amount even when less health is left: the jeep has 30 but adds 100, on
    // top of 100 each for the tank and the truck.
    EnemyHealth& jeep = enemy("Jeep", 30);
    hit(jeep, "ScudTag");
    EXPECT_EQ(jeep.health, -70);
    EXPECT_EQ(score(), 300);
}

TEST_F(DamageEnemyHealth, TheBlastWaveScoresTenTimesItsDamage) {
    EnemyHealth& h = enemy();
    h.TakeDamageByExplosionWave(20);
    EXPECT_EQ(h.health, 80);
    EXPECT_EQ(score(), 200);
}

TEST_F(DamageEnemyHealth, SumsSaturateAndAScoreThatIsNotANumberIsLeftAlone) {
    EnemyHealth& h = enemy("Tank", INT_MIN + 5);
    // -5 - INT_MAX lies below the smallest int, and ten times INT_MAX lies far above the largest,
    // so both the health and the score would overflow in plain int arithmetic.
    h.health = -5;
    h.TakeDamageByExplosionWave(INT_MAX);  // ten times in 64 bits, saturated into the text
    EXPECT_EQ(score(), INT_MAX);
    world.object("Emtiaz").get_component<platform::RtlText>()->set_text("امتیاز");
    // An unreadable score must not block the damage: the missile still takes 50, and the text
    // stays as it was.
    EnemyHealth& other = enemy("Other");
    hit(other, "Missile");
    EXPECT_EQ(other.health, 50);
    EXPECT_EQ(text("Emtiaz"), "امتیاز");
}

TEST_F(DamageEnemyHealth, AnEnemyDiesOnceWhateverHitsItAfterwards) {
    add_clip("boom");
    auto wreck = effect_template("Wreck");
    world.add<mission::ScoreCalculate>(world.create("ScoreOK"));
    shared::write_counter(&world.object("EnemyNumber"), 7);
    EnemyHealth& h = enemy("Tank", 10);
    h.ExplosionSound = "boom";
    h.destroyed_Object = wreck;
    audio_out().clear_events();
    hit(h, "ScudTag");
    // All three hits land in one frame, while the dead tank still exists because removal waits for
    // the step. Without the dead state these two would add 100 and 500 to the score and lower the
    // enemy count again.
    hit(h, "ScudTag");
    h.TakeDamageByExplosionWave(50);
    EXPECT_EQ(text("EnemyNumber"), "6");
    EXPECT_EQ(score(), 100);
    EXPECT_EQ(copies_of("Wreck"), 1);
    EXPECT_EQ(world.object("ScoreOK").get_component<mission::ScoreCalculate>()->number_of_bullet, 1);
    world.step();
    EXPECT_EQ(audio_out().events(engine::AudioEventKind::PlayAtPoint, "boom").size(), 1u);
    EXPECT_EQ(audio_out().events(engine::AudioEventKind::PlayAtPoint, "boom")[0].volume, 0.2f);
    EXPECT_EQ(world.find("Tank"), nullptr);
    // The wreck must not carry living hit points, or it would be one more target to destroy.
    EXPECT_EQ(living_health(world.find("Wreck(Clone)")), nullptr);
}

TEST_F(DamageEnemyHealth, WithoutTheEnemyTagTheObjectStillDiesOnce) {
    EnemyHealth& barrel = enemy("Barrel", 10, "barrel");
    shared::write_counter(&world.object("EnemyNumber"), 7);
    hit(barrel, "Missile");
    hit(barrel, "Missile");
    EXPECT_EQ(text("EnemyNumber"), "7");  // only targets tagged "Enemy" count
    EXPECT_EQ(score(), 50);
    EXPECT_EQ(world.object("Barrel").get_component<EnemyHealth>(), &barrel);  // kept, but dead
    world.step();
    EXPECT_EQ(world.find("Barrel"), nullptr);
}

TEST_F(DamageEnemyHealth, ASoldierFallsAndGoesAfterFiveSecondsWithoutAWreck) {
    add_clip("scream");
    auto wreck = effect_template("Wreck");
    EnemyHealth& h = enemy("Sarbaz1", 10);
    h.destroyed_Object = wreck;
    h.ExplosionSound = "scream";
    // The bullet leaves 9 of 10 hit points, so it is the missile that kills.
    hit(h, "Bullet");
    hit(h, "Missile");
    world.step();
    EXPECT_EQ(copies_of("Wreck"), 0);
    EXPECT_EQ(audio_out().events(engine::AudioEventKind::PlayAtPoint, "scream").at(0).volume, 1.0f);
    // Together with the step above this is just under five seconds after death, and the next wait
    // goes just past it.
    world.step_seconds(4.8f);
    EXPECT_NE(world.find("Sarbaz1"), nullptr);
    world.step_seconds(0.3f);
    EXPECT_EQ(world.find("Sarbaz1"), nullptr);
}

TEST_F(DamageEnemyHealth, ABigShipTaggedEnemyRunsItsExplosionsToTheEnd) {
    auto wreck = effect_template("ShipWreck");
    EnemyHealth& ship = enemy("BigShip1", 50);
    ship.destroyed_Object = wreck;
    std::vector<engine::SceneObject*> booms;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& e = world.create("Boom" + std::to_string(i), &ship.object());
        e.set_active(false);
        booms.push_back(&e);
        // The list order is the order of the explosions. They start switched off, and the ship
        // switches them on one at a time, about half a second apart.
        ship.explosions.push_back(e.ref());
    }
    shared::write_counter(&world.object("EnemyNumber"), 5);
    hit(ship, "ScudTag");
    hit(ship, "ScudTag");
    EXPECT_EQ(text("EnemyNumber"), "4");
    EXPECT_EQ(score(), 100);
    world.step();  // the first frame after death
    EXPECT_TRUE(booms[0]->active_self());
    EXPECT_FALSE(booms[1]->active_self());
    // The second explosion is due at about 0.5 s, so it is still off here and on after the next
    // wait.
    world.step_seconds(0.45f);
    EXPECT_FALSE(booms[1]->active_self());
    world.step_seconds(0.1f);
    EXPECT_TRUE(booms[1]->active_self());
    world.step_seconds(0.5f);
    EXPECT_TRUE(booms[2]->active_self());
    EXPECT_EQ(copies_of("ShipWreck"), 1);
    // The body goes about three seconds after the last explosion, which came at about 1 s, so
    // about 4 s after death.
    world.step_seconds(2.8f);  // about 3.9 s after death
    EXPECT_NE(world.find("BigShip1"), nullptr);
    world.step_seconds(0.2f);
    EXPECT_EQ(world.find("BigShip1"), nullptr);
    world.step_seconds(11.0f);
    EXPECT_EQ(copies_of("ShipWreck"), 0);  // the wreck lives 12 s
}

TEST_F(DamageEnemyHealth, ABigShipWithoutExplosionsEndsAtOnce) {
    EnemyHealth& ship = enemy("BigShipEmpty", 1);
    hit(ship, "Bullet");
    world.step();
    EXPECT_FALSE(ship.explotionStart);
    // With no explosions to run, just the three-second wait is left. The ship reference is no
    // longer valid after this.
    world.step_seconds(3.1f);
    EXPECT_EQ(world.find("BigShipEmpty"), nullptr);
}

}  // namespace
}  // namespace damage::test
