// The enemy soldier: staying at creation, sight, chase, shots over walking legs, search,
// pushing, and the kit's hit points that widen its sight and remove it at death.
#include "foot_fixture.h"

#include "engine/math.h"
#include "platform/fps_kit/CharacterDamage.h"
#include "platform/fps_kit/NPCWeapon.h"
#include "damage/LifeBar.h"
#include "engine/input/input.h"

namespace infantry::test {
namespace {

// Counts the "Fire" messages a soldier sends.
class FireCounter : public engine::Component {
public:
    int shots = 0;
    void Fire() { ++shots; }
    static void describe(engine::Describe<FireCounter>& d) { d.op("Fire", &FireCounter::Fire); }
};

class Soldiers : public FootTest {
public:
    Soldiers() {
        static bool registered = (engine::registry().add<FireCounter>("FireCounter"), true);
        (void)registered;
        floor();
        eyes = &world.create("Eyes");
        eyes->set_tag("MainCamera");
        eyes->transform().set_position({0, 1.6f, 0});
    }
    // A soldier `z` units from the eyes, facing them, its gun replaced by a counter.
    AI& soldier(float z, bool patrol = false, float spawn_chance = 1) {
        engine::Ref<engine::SceneObject> copy = world.instantiate(world.load_template("infantry/Soldier"));
        return configure(*copy.get(), z, patrol, spawn_chance);
    }
    // A patrolling soldier, set up before its creation (the template's stands watch).
    AI& patroller(float z, engine::SceneObject* goal) {
        engine::SceneObject& s = world.create("Patroller");
        s.set_active(false);
        s.set_layer(13);
        s.transform().set_position({0, 1.05f, z});
        s.transform().set_rotation(engine::euler(0, 180, 0));
        world.add<engine::CharacterControllerComponent>(s).radius = 0.4f;
        world.add<engine::Animation>(s).clips = {"idle", "walk", "run", "shoot"};
        AI& ai = world.add<AI>(s);
        ai.doPatrol = true;
        ai.walkOnPatrol = false;  // at run speed
        ai.targetPlayer = false;
        if (goal) ai.waygo = goal->ref();
        s.set_active(true);
        return ai;
    }
    AI& configure(engine::SceneObject& s, float z, bool patrol, float spawn_chance) {
        s.transform().set_position({0, 1.05f, z});
        s.transform().set_rotation(engine::euler(0, 180, 0));
        AI& ai = *s.get_component<AI>();
        ai.doPatrol = patrol;
        ai.randomSpawnChance = spawn_chance;
        s.get_component_in_children<platform::NPCWeapon>()->set_enabled(false);
        world.add<FireCounter>(s);
        return ai;
    }
    engine::SceneObject* eyes = nullptr;
};

TEST_F(Soldiers, SpawnChanceKeepsAboutThatShareAndRangesStartBetweenOneAndFiveTimes) {
    // Each soldier draws its own number at creation, with the chance its template gives.
    engine::SceneObject& sure = world.create("Sure");
    world.add<AI>(sure);
    const engine::Ref<engine::SceneObject> kept = sure.ref();
    world.step();
    EXPECT_NE(kept.get(), nullptr);
    engine::SceneObject& tpl = world.create("Half");
    tpl.set_active(false);  // a template: never created itself
    world.add<engine::CharacterControllerComponent>(tpl);
    world.add<AI>(tpl).randomSpawnChance = 0.5f;
    int alive = 0;
    std::vector<engine::Ref<engine::SceneObject>> copies;
    for (int i = 0; i < 200; ++i) {
        engine::Ref<engine::SceneObject> c = world.instantiate(tpl.ref());
        c->set_active(true);
        copies.push_back(c);
    }
    world.step();
    for (auto& r : copies) alive += r.get() != nullptr;
    EXPECT_GT(alive, 70);
    EXPECT_LT(alive, 130);
    for (auto& r : copies)
        if (AI* ai = r.get() ? r->get_component<AI>() : nullptr) {
            EXPECT_GE(ai->attackRange, 30);
            EXPECT_LE(ai->attackRange, 150);
        }
}

TEST_F(Soldiers, EachHitTriplesTheRangeAndDeathLeavesABody) {
    AI& ai = soldier(40);
    world.step();
    const float range = ai.attackRange;
    auto* hp = ai.get_component<platform::CharacterDamage>();
    hp->ApplyDamage(10, {0, 0, 1}, {0, 0, 0});
    hp->ApplyDamage(10, {0, 0, 1}, {0, 0, 0});
    EXPECT_FLOAT_EQ(ai.attackRange, range * 9);
    hp->ApplyDamage(1000, {0, 0, 1}, {0, 0, 0});
    world.step();
    EXPECT_EQ(world.find("Soldier(Clone)"), nullptr);
    EXPECT_NE(world.find("DeadSoldier(Clone)"), nullptr);
}

TEST_F(Soldiers, ChasesAtRunSpeedShootsInsideItsRangeAndOnlyTurnsWhenClose) {
    struct Case {
        float z;
        float least, most;  // units advanced in 1.2 s
        bool shoots;
    };
    // At 12 it stands still for each shot and steps one frame between shots.
    for (const Case c : {Case{20, 1.5f, 7.2f, false}, Case{12, 0.01f, 1, true}, Case{4, 0, 0.01f, true}}) {
        SCOPED_TRACE(c.z);
        AI& ai = soldier(c.z);
        ai.attackRange = 30;  // not the random one
        world.step();
        ai.attackRange = 30;
        world.step_seconds(1.2f);
        const float z = ai.transform().position().z;
        EXPECT_GE(c.z - z, c.least);
        EXPECT_LE(c.z - z, c.most);
        if (c.z == 20) {
            EXPECT_TRUE(ai.get_component<engine::Animation>()->is_playing("run"));
        }
        EXPECT_EQ(ai.get_component<FireCounter>()->shots > 0, c.shoots);
        world.remove(ai.object());
        world.step();
    }
}

TEST_F(Soldiers, WallsOnLayersTenAndNineteenBlockSightAndOthersAndTriggersDoNot) {
    struct Case {
        int layer;
        bool trigger, blocks;
    };
    for (const Case c : {Case{10, false, true}, Case{19, false, true}, Case{0, false, false}, Case{10, true, false}}) {
        SCOPED_TRACE(c.layer);
        engine::SceneObject& wall = box("Wall", {0, 1.5f, 10}, {6, 3, 0.5f}, c.layer);
        wall.get_component<engine::BoxCollider>()->is_trigger = c.trigger;
        AI& ai = soldier(20);
        world.step(2);
        EXPECT_EQ(ai.CanSeeTarget(), !c.blocks);
        world.remove(wall);
        world.remove(ai.object());
        world.step();
    }
}

TEST_F(Soldiers, NoTargetOrARemovedOneIsNeverSeenAndAPatrolWithoutDestinationIdles) {
    AI& watcher = soldier(10);
    world.step();
    world.remove(*eyes);
    world.step();
    EXPECT_FALSE(watcher.CanSeeTarget());
    AI& ai = patroller(20, nullptr);
    world.step();
    const engine::Vec3 at = ai.transform().position();
    world.step_seconds(1);
    EXPECT_NEAR(ai.transform().position().z, at.z, 0.05f);
    EXPECT_TRUE(ai.get_component<engine::Animation>()->is_playing("idle"));
}

// The target removed while the soldier attacks and shoots: the turn under way fires no more,
// the attack ends at its next pass, and the soldier goes back to watching at walk speed.
TEST_F(Soldiers, ATargetGoneMidAttackEndsTheAttackWithoutAnotherShot) {
    AI& ai = soldier(4);
    world.step();
    ai.attackRange = 30;  // not the random one
    world.step();
    ai.attackRange = 30;
    ai.delayShootTime = 1;
    world.step_seconds(1.2f);  // it looks first at 0.75 s: the turn is under way, its shot not yet fired
    ASSERT_TRUE(ai.pursueTarget);
    world.remove(*eyes);
    world.step_seconds(3);
    EXPECT_EQ(ai.get_component<FireCounter>()->shots, 0);
    EXPECT_FLOAT_EQ(ai.speedAmt, ai.walkSpeed);
    EXPECT_TRUE(ai.get_component<engine::Animation>()->is_playing("idle"));
}

TEST_F(Soldiers, LosingSightItSearchesTheLastSeenPointThenWaitsThere) {
    AI& ai = soldier(12);
    world.step();
    ai.attackRange = 30;
    ai.shootRange = 0;  // keeps running instead of shooting
    world.step_seconds(1.5f);
    ASSERT_TRUE(ai.pursueTarget);
    // The player steps behind a wall; the soldier runs to where it last saw it.
    box("Wall", {10, 1.5f, 5}, {0.5f, 3, 60}, 10);
    eyes->transform().set_position({20, 1.6f, 0});
    const engine::Vec3 seen = ai.lastVisiblePlayerPosition;
    world.step_seconds(4);
    EXPECT_NEAR(glm::length(engine::Vec3(ai.transform().position().x - seen.x, 0, ai.transform().position().z - seen.z)),
                0, 2.5f);
}

TEST_F(Soldiers, ALooseCrateWalkedIntoIsPushedAlongTheMove) {
    engine::SceneObject& goal = world.create("Goal");
    goal.transform().set_position({0, 0, -30});
    patroller(30, &goal);
    engine::SceneObject& crate = box("Crate", {0, 0.5f, 27}, {1, 1, 1});
    auto& body = world.add<engine::Rigidbody>(crate);
    float fastest = 0;
    for (int i = 0; i < 120; ++i) {
        world.step();
        fastest = std::max(fastest, -body.velocity().z);
    }
    EXPECT_NEAR(fastest, 5, 0.6f);
}

TEST_F(Soldiers, ASoldierInTheAirDoesNotLookForItsTarget) {
    AI& ai = soldier(10);
    ai.transform().set_position({0, 30, 10});
    world.step();
    ai.attackRange = 100;
    world.step_seconds(1);
    EXPECT_FALSE(ai.pursueTarget);
    EXPECT_EQ(ai.get_component<FireCounter>()->shots, 0);
}

}  // namespace
}  // namespace infantry::test

namespace infantry::test {
namespace {

// Without its clips a soldier still acts: a missing clip is skipped, a missing "shoot" lasts
// nothing, and a negative delay before the shot counts as none.
TEST_F(Soldiers, WithoutClipsOrWithANegativeDelayItStillShootsOnTime) {
    engine::SceneObject& s = world.create("Bare");
    s.set_active(false);
    s.set_layer(13);
    s.transform().set_position({0, 1.05f, 8});
    s.transform().set_rotation(engine::euler(0, 180, 0));
    world.add<engine::CharacterControllerComponent>(s);
    world.add<engine::Animation>(s);  // no clips at all
    AI& ai = world.add<AI>(s);
    ai.doPatrol = false;
    ai.delayShootTime = -1;
    auto& shots = world.add<FireCounter>(s);
    s.set_active(true);
    ai.attackRange = 30;
    world.step_seconds(1.5f);
    // Shots 0 to 0.75 s apart (no clip length, no delay): at least two in the time after the first look.
    EXPECT_GE(shots.shots, 2);
}

// The success watcher counts a soldier as a target through its bar, which shows the kit's
// hit points when the soldier has no EnemyHealth.
TEST_F(Soldiers, ItsBarShowsTheKitsHitPoints) {
    AI& ai = soldier(6);
    eyes->transform().set_rotation(engine::look({0, -0.05f, 1}));
    world.add<engine::Camera>(*eyes);
    world.service<engine::Input>()->set_screen_size(1280, 720);
    world.step(2);
    auto* hp = ai.get_component<platform::CharacterDamage>();
    hp->ApplyDamage(20.5f, {0, 0, 1}, {0, 0, 0});
    world.step(2);
    auto* bar = ai.get_component<damage::LifeBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maxHealth, 60);
    EXPECT_EQ(bar->curHealth, 40);  // 39.5 rounded up
}

}  // namespace
}  // namespace infantry::test
