// What the projectiles' damage dealers do on contact and on removal.
#include <map>

#include "../mission/stage_fixture.h"
#include "damage/DamageHealth.h"
#include "damage/DamageHealthForScud.h"
#include "damage/DamageMissileJet.h"
#include "damage/damageHealthForBullet.h"
#include "damage/lifetime_helpers.h"

namespace damage::test {
namespace {

using mission::test::StageTest;

// Shared set-up for the tests below. Each projectile gets a separate template per effect field, so
// counting copies by template name shows which field was used. Contacts are made by calling the
// component's own method with a chosen object, so no flight or collision is needed. Removals only
// show after a world step, which is why effects are counted before the step and survival after it.
class DamageProjectiles : public StageTest {
protected:
    DamageProjectiles() {
        load_frame();
        targets(20);  // a stage that is not won meanwhile
        world.step();
        // projectile() puts this clip name in HitSound, and the sound test counts its play events.
        add_clip("hit");
    }

    // Builds a projectile with all ten effect fields filled. The tag is set before the component
    // is added, because the lifetime test below shows that name and tag decide how long the object
    // lives. The height of 2 also matters: the blast test expects the soldier to face (0, 2, 0).
    // The returned reference is valid only until the object is removed.
    DamageHealth& projectile(const std::string& name, const std::string& tag) {
        engine::SceneObject& o = world.create(name);
        o.set_tag(tag);
        o.transform().set_position({0, 2, 0});
        auto& d = world.add<DamageHealth>(o);
        const std::pair<const char*, engine::Ref<engine::SceneObject>*> fields[] = {
            {"bullet_efect_on_Terrain", &d.bullet_efect_on_Terrain},
            {"missile_efect_on_Terrain", &d.missile_efect_on_Terrain},
            {"missile_joystick_on_terrain", &d.missile_joystick_on_terrain},
            {"missile_joystick_on_enemy", &d.missile_joystick_on_enemy},
            {"scud_on_terrain", &d.scud_on_terrain},
            {"scud_on_enemy", &d.scud_on_enemy},
            {"bullet_effect_on_enemy", &d.bullet_effect_on_enemy},
            {"missile_effect_on_enemy", &d.missile_effect_on_enemy},
            {"effect_on_sea", &d.effect_on_sea},
            {"HitByEnemy", &d.HitByEnemy}};
        // The table pairs a field's name with its address, so one loop both names the template
        // after the field and assigns it. A new effect field has to be added here and in
        // spawned(), or the contact table will not notice it.
        for (auto [n, field] : fields) {
            // Templates are made once per test and reused by later projectiles; a second template
            // of the same name would make counting by name ambiguous.
            auto it = templates_.find(n);
            if (it == templates_.end()) {
                engine::Ref<engine::SceneObject> t = effect_template(std::string(n) + "_tpl");
                world.create("payload", t.get());
                it = templates_.emplace(n, t).first;
            }
            *field = it->second;
        }
        d.HitSound = "hit";
        return d;
    }
    // Clears leftover effect copies between cases. It looks at root objects only, so effects
    // attached to a target have to go with that target, which callers remove first.
    void remove_clones() {
        // The roots are copied to a separate list first, since removing objects while walking the
        // world's own list could invalidate the loop.
        std::vector<engine::SceneObject*> all(world.roots().begin(), world.roots().end());
        for (engine::SceneObject* r : all)
            if (r->name().find("(Clone)") != std::string::npos) world.remove(*r);
        world.step();
    }
    // Keyed by field name without the "_tpl" suffix, and holding references so the same template
    // serves several projectiles.
    std::map<std::string, engine::Ref<engine::SceneObject>> templates_;

    // Counts the copies per effect and leaves out zeros. Comparing the result with an expected map
    // therefore also proves that no other effect from the list appeared.
    std::map<std::string, int> spawned() {
        std::map<std::string, int> out;
        for (const char* n : {"bullet_efect_on_Terrain", "missile_efect_on_Terrain", "missile_joystick_on_terrain",
                              "missile_joystick_on_enemy", "scud_on_terrain", "scud_on_enemy", "bullet_effect_on_enemy",
                              "missile_effect_on_enemy", "effect_on_sea", "HitByEnemy"})
            if (int c = copies_of(std::string(n) + "_tpl")) out[n] = c;
        return out;
    }
    // An object with only a name and a tag. It has no EnemyHealth, unlike one made by target().
    engine::SceneObject& thing(const std::string& name, const std::string& tag) {
        engine::SceneObject& o = world.create(name);
        o.set_tag(tag);
        return o;
    }
};

// One row of the contact table. The expected effects are those present straight after the contact,
// before any step. health_after is compared only when the object hit has an EnemyHealth, so the
// 100 in rows without health is never checked.
struct RuleCase {
    const char* own_name;
    const char* own_tag;
    const char* other_name;
    const char* other_tag;
    bool other_has_health;
    std::map<std::string, int> effects;
    bool removed_this_frame;
    int health_after;
};

// Runs one contact per row in the same world, so each row has to clean up fully before the next.
// Effects from an earlier row would otherwise be added to the next count.
TEST_F(DamageProjectiles, TheContactRulesForEachProjectileAndEachThingHit) {
    // Both name and tag matter. A ScudTag object named Scud is gone a step after hitting an enemy,
    // while ScudMissileShip1 with the same tag and effects stays. On Terrain the latter leaves
    // scud_on_enemy as well as scud_on_terrain. Targets start at 100, so a Bullet leaves 99, a
    // Missile 50 and a Scud 0.
    const RuleCase cases[] = {
        {"Bullet", "Bullet", "Tank", "Enemy", true, {{"bullet_effect_on_enemy", 2}}, true, 99},
        {"Missile", "Missile", "Tank", "Enemy", true, {{"missile_effect_on_enemy", 2}}, true, 50},
        {"Joy", "MissileJoystickTag", "Tank", "Enemy", true,
         {{"missile_effect_on_enemy", 1}, {"missile_joystick_on_terrain", 2}, {"missile_joystick_on_enemy", 1}}, false, 0},
        {"Joy", "MissileJoystickTag", "Heli", "bullet", false,
         {{"missile_effect_on_enemy", 1}, {"missile_joystick_on_terrain", 1}, {"HitByEnemy", 1}}, false, 100},
        {"Scud", "ScudTag", "Ship", "Enemy", true, {{"missile_effect_on_enemy", 1}, {"scud_on_enemy", 1}}, true, 0},
        {"ScudMissileShip1", "ScudTag", "Ship", "Enemy", true, {{"missile_effect_on_enemy", 1}, {"scud_on_enemy", 1}}, false, 0},
        {"ScudMissileShip1", "ScudTag", "Terrain", "Untagged", false,
         {{"missile_effect_on_enemy", 1}, {"scud_on_enemy", 1}, {"scud_on_terrain", 1}}, true, 100},
        {"Scud", "ScudTag", "Terrain", "Untagged", false, {{"missile_effect_on_enemy", 1}, {"scud_on_terrain", 1}}, true, 100},
        {"Scud", "ScudTag", "Lake", "Water", false, {{"missile_effect_on_enemy", 1}, {"scud_on_terrain", 1}}, false, 100},
        {"Bullet", "Bullet", "Terrain", "Untagged", false, {{"bullet_efect_on_Terrain", 1}, {"bullet_effect_on_enemy", 1}}, true, 100},
        {"Missile", "Missile", "Terrain", "Untagged", false, {{"missile_effect_on_enemy", 1}, {"missile_efect_on_Terrain", 1}}, true, 100},
        {"Missile", "Missile", "Gulf", "sea", false, {{"missile_effect_on_enemy", 2}, {"effect_on_sea", 1}}, true, 100},
        {"Missile", "Missile", "EnemyBullet", "Bullet", false, {{"HitByEnemy", 1}, {"missile_effect_on_enemy", 1}}, true, 100},
        {"Jet", "MissileJetTag", "Tank", "Enemy", true, {{"missile_effect_on_enemy", 1}}, false, 100},
        {"Missile", "Missile", "Crate", "barrel", false, {{"missile_effect_on_enemy", 2}}, true, 100},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.own_tag) + " on " + c.other_name + "/" + c.other_tag);
        DamageHealth& p = projectile(c.own_name, c.own_tag);
        engine::SceneObject& other = c.other_has_health ? target(c.other_name, 100, c.other_tag) : thing(c.other_name, c.other_tag);
        // Both are taken before the contact, because either object may be gone after the step; a
        // reference then tests false, where a plain C++ reference would dangle.
        engine::Ref<engine::SceneObject> own = p.object().ref(), touched = other.ref();
        p.contact(other, {0, 0, 0});
        // Counted before the step, since removal can spawn effects of its own, as the joystick
        // missile's third one shows.
        EXPECT_EQ(spawned(), c.effects);
        if (auto* h = other.get_component<EnemyHealth>()) {
            EXPECT_EQ(h->health, c.health_after);
        }
        world.step();
        EXPECT_EQ(!own, c.removed_this_frame);
        // A surviving projectile may leave another effect as it is removed, so the step comes next
        // and remove_clones() last, to catch that copy too.
        if (own) world.remove(*own);
        if (touched) world.remove(*touched);
        world.step();
        remove_clones();
    }
}

// One contact gives two sounds and two impact effects. The effects are children of the tank,
// placed at the contact point in world space, and have expired a little over ten seconds later.
TEST_F(DamageProjectiles, ABulletOnATargetPlaysItsSoundTwiceAndLeavesTheImpactOnTheTarget) {
    DamageHealth& p = projectile("Bullet", "Bullet");
    engine::SceneObject& tank = target("Tank");
    p.contact(tank, {1, 2, 3});
    world.step();
    EXPECT_EQ(audio_out().events(engine::AudioEventKind::PlayAtPoint, "hit").size(), 2u);
    ASSERT_EQ(tank.transform().child_count(), 2u);  // both impact effects ride on the target
    EXPECT_EQ(tank.transform().child(0)->transform().position(), engine::Vec3(1, 2, 3));
    world.step_seconds(10.1f);
    EXPECT_EQ(copies_of("bullet_effect_on_enemy_tpl"), 0);
}

// Follows one joystick missile in time. At 0.4 s the two contact effects are there; by 0.6 s the
// missile has gone and left a third. By 3.2 s all three have expired, while
// missile_joystick_on_enemy lasts beyond that and is gone by 5.2 s.
TEST_F(DamageProjectiles, AJoystickMissileLeavesAThirdEffectWhenItGoes) {
    DamageHealth& p = projectile("Joy", "MissileJoystickTag");
    p.contact(target("Tank"), {0, 0, 0});
    world.step_seconds(0.4f);
    EXPECT_EQ(copies_of("missile_joystick_on_terrain_tpl"), 2);
    world.step_seconds(0.2f);
    EXPECT_EQ(world.find("Joy"), nullptr);
    EXPECT_EQ(copies_of("missile_joystick_on_terrain_tpl"), 3);
    EXPECT_EQ(copies_of("missile_joystick_on_enemy_tpl"), 1);
    world.step_seconds(2.6f);  // 3 s for the contact effects, 2 s for the last
    EXPECT_EQ(copies_of("missile_joystick_on_terrain_tpl"), 0);
    EXPECT_EQ(copies_of("missile_joystick_on_enemy_tpl"), 1);
    world.step_seconds(2.0f);
    EXPECT_EQ(copies_of("missile_joystick_on_enemy_tpl"), 0);
}

// Removal in play halves the health of the soldier about 50 units away and spares the one at 250.
// The tank stands only 10 units off and keeps its 100, so distance alone does not choose who is
// hurt.
TEST_F(DamageProjectiles, AMissileGoingOutHurtsTheSoldiersNearItOnlyInPlay) {
    engine::SceneObject& near = target("Sarbaz1", 100, "Enemy", {50, 0, 0});
    engine::SceneObject& far = target("Sarbaz2", 100, "Enemy", {250, 0, 0});
    engine::SceneObject& tank = target("Tank", 100, "Enemy", {10, 0, 0});
    DamageHealth& p = projectile("Missile", "Missile");
    // The removal hook is called directly with the two reasons that must do no harm. The missile
    // itself stays in the world, so the same object can then be removed in play.
    p.on_removed(engine::RemoveReason::SceneUnload);
    p.on_removed(engine::RemoveReason::Quit);
    EXPECT_EQ(near.get_component<EnemyHealth>()->health, 100);
    world.remove(p.object());
    world.step();
    EXPECT_EQ(near.get_component<EnemyHealth>()->health, 50);
    EXPECT_EQ(far.get_component<EnemyHealth>()->health, 100);
    EXPECT_EQ(tank.get_component<EnemyHealth>()->health, 100);
    const engine::Vec3 facing = near.transform().forward();
    // The tolerance leaves room for a slight upward tilt. From (50, 0, 0) to (0, 2, 0) the
    // normalised x is -50 / 50.04, about -0.9992, which is within 0.001 of -1.
    EXPECT_NEAR(facing.x, -1.0f, 1e-3f);  // turned to the blast at (0, 2, 0)
}

// Checks the time limit of projectiles that hit nothing. Each must be alive half a second before
// its limit and gone a quarter second after it: for a limit of 7, present at 6.5 s and gone at
// 7.25 s.
TEST_F(DamageProjectiles, ProjectileLifetimesAtCreation) {
    struct Case {
        const char* name;
        const char* tag;
        float lifetime;
    };
    // The first two share the tag Missile but differ in name: HeliBullet3 gets 7 s and M gets 200
    // s, so the name can override what the tag gives.
    for (const Case& c : {Case{"HeliBullet3", "Missile", 7}, Case{"M", "Missile", 200}, Case{"S", "ScudTag", 50},
                          Case{"E", "Enemy", 35}, Case{"B", "Bullet", 10}}) {
        engine::SceneObject& o = world.create(c.name);
        o.set_tag(c.tag);
        engine::Ref<engine::SceneObject> ref = o.ref();
        world.add<DamageHealth>(o);
        world.step_seconds(c.lifetime - 0.5f, 0.25f);
        EXPECT_TRUE(ref) << c.name;
        world.step_seconds(0.75f, 0.25f);
        EXPECT_FALSE(ref) << c.name;
    }
}

// Both objects run on the same clock without any contact: present at 49.5 s, gone at 50.25 s. No
// effect fields are set, so the limit does not depend on them.
TEST_F(DamageProjectiles, WarheadsAndEnemyBulletsThatHitNothingGoAfterFiftySeconds) {
    engine::SceneObject& scud = world.create("Scud");
    engine::SceneObject& bullet = world.create("EnemyBullet");
    world.add<DamageHealthForScud>(scud);
    world.add<damageHealthForBullet>(bullet);
    const engine::Ref<engine::SceneObject> refs[] = {scud.ref(), bullet.ref()};
    world.step_seconds(49.5f, 0.25f);
    for (const auto& r : refs) EXPECT_TRUE(r);
    world.step_seconds(0.75f, 0.25f);
    for (const auto& r : refs) EXPECT_FALSE(r);
}

// One warhead per kind of object hit, and exactly one of four effects each time. Terrain, sea and
// Rock carry the same tag yet give different effects, so the name decides between them. Tank and
// Rock both end in scud_on_others, but only the tank has health to lose, from 100 to 0.
TEST_F(DamageProjectiles, BallisticWarheadsByWhatTheyHit) {
    struct Case {
        const char* other_name;
        const char* other_tag;
        const char* effect;
        int health_after;
    };
    const Case cases[] = {{"Tank", "Enemy", "scud_on_others", 0},       {"Terrain", "Untagged", "scud_on_terrain", 100},
                          {"sea", "Untagged", "scud_on_sea", 100},       {"ShooterTankPowerFire", "Player", "scud_on_player", 100},
                          {"Rock", "Untagged", "scud_on_others", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other_name);
        engine::SceneObject& o = world.create("ScudWarhead");
        o.set_tag("ScudTag");
        engine::SceneObject& smoke = world.create("smoke", &o);
        auto& d = world.add<DamageHealthForScud>(o);
        std::map<std::string, engine::Ref<engine::SceneObject>*> fields = {{"scud_on_terrain", &d.scud_on_terrain},
                                                                          {"scud_on_sea", &d.scud_on_sea},
                                                                          {"scud_on_player", &d.scud_on_player},
                                                                          {"scud_on_others", &d.scud_on_others}};
        // The first case creates the templates; later cases find them by name and share them.
        for (auto& [n, f] : fields) *f = world.find(n) ? world.find(n)->ref() : effect_template(n);
        engine::SceneObject& other =
            std::string(c.other_tag) == "Enemy" ? target(c.other_name, 100, c.other_tag) : thing(c.other_name, c.other_tag);
        engine::Ref<engine::SceneObject> touched = other.ref();
        d.contact(other, {5, 0, 5});
        // Tank and Rock expect the same effect, so the copy left by the first case must have
        // expired by the last, or the count would be 2. The long step at the end of each case
        // gives it that time.
        for (auto& [n, f] : fields) EXPECT_EQ(copies_of(n), n == c.effect ? 1 : 0) << n;
        if (auto* h = other.get_component<EnemyHealth>()) {
            EXPECT_EQ(h->health, c.health_after);
        }
        EXPECT_EQ(smoke.transform().parent(), nullptr);  // the trail stays behind
        // The smoke was a child of the warhead. Had the contact not detached it, it would vanish
        // here with its parent instead of lasting until its own time runs out.
        world.step();
        EXPECT_EQ(world.find("ScudWarhead"), nullptr);
        world.step_seconds(10.1f, 0.25f);
        EXPECT_EQ(world.find("smoke"), nullptr);
        if (touched) world.remove(*touched);
        world.step();
    }
}

// The four objects hit all carry the same tag, so only their names select the effect, with Wall
// standing for names that have no effect of their own. Both the effect and the round are gone
// within 3.1 s.
TEST_F(DamageProjectiles, EnemyBulletsOnlyLeaveTheirEffect) {
    const std::pair<const char*, const char*> cases[] = {
        {"Terrain", "bullet_on_terrain"}, {"sea", "bullet_on_sea"}, {"ShooterTankPowerFire", "bullet_on_player"},
        {"Wall", "bullet_on_others"}};
    auto terrain = effect_template("bullet_on_terrain"), sea = effect_template("bullet_on_sea");
    auto player = effect_template("bullet_on_player"), others = effect_template("bullet_on_others");
    for (auto [other_name, effect] : cases) {
        engine::SceneObject& o = world.create("EnemyRound");
        auto& d = world.add<damageHealthForBullet>(o);
        d.bullet_on_terrain = terrain;
        d.bullet_on_sea = sea;
        d.bullet_on_player = player;
        d.bullet_on_others = others;
        engine::SceneObject& other = thing(other_name, "Untagged");
        d.contact(other);
        EXPECT_EQ(copies_of(effect), 1) << other_name;
        world.step_seconds(3.1f);
        EXPECT_EQ(copies_of(effect), 0) << other_name;
        EXPECT_EQ(world.find("EnemyRound"), nullptr);
        world.remove(other);
        world.step();
    }
    // Here bullet_on_others is set, so a count of zero means the enemy was passed over and not
    // that a template was absent.
    engine::SceneObject& o = world.create("EnemyRound");
    auto& d = world.add<damageHealthForBullet>(o);
    d.bullet_on_others = others;
    d.contact(target("Tank"));
    EXPECT_EQ(copies_of("bullet_on_others"), 0);  // nothing on an enemy
}

// The two touches use the same missile. The tank loses half its 100 and the missile is still there
// a step later without an effect; touching Terrain then ends it.
TEST_F(DamageProjectiles, AJetMissileDamagesAnEnemyAndFliesOnButEndsOnTheTerrain) {
    engine::SceneObject& o = world.create("JetMissile");
    o.set_tag("Missile");
    auto& d = world.add<DamageMissileJet>(o);
    d.effect_on_sea = effect_template("effect_on_sea");
    d.missile_effect_on_terrain = effect_template("missile_effect_on_terrain");
    engine::SceneObject& tank = target("Tank");
    d.touch(tank);
    world.step();
    EXPECT_EQ(tank.get_component<EnemyHealth>()->health, 50);
    ASSERT_NE(world.find("JetMissile"), nullptr);
    EXPECT_EQ(copies_of("effect_on_sea") + copies_of("missile_effect_on_terrain"), 0);
    d.touch(thing("Terrain", "Untagged"));
    EXPECT_EQ(copies_of("effect_on_sea"), 1);
    world.step();
    EXPECT_EQ(world.find("JetMissile"), nullptr);
}

// A and B both make contact, but only A carries the EnemyMissile tag. A leaves its effect and goes
// within a step, whereas B outlives the contact and disappears only when its ten seconds are up.
TEST_F(DamageProjectiles, EnemyMissilesEndOnContactOnlyWithTheirTag) {
    engine::SceneObject& a = world.create("A");
    a.set_tag("EnemyMissile");
    auto& da = world.add<EnemyDamageHealth>(a);
    da.missile_effect_on_enemy = effect_template("enemy_hit");
    engine::SceneObject& b = world.create("B");
    world.add<EnemyDamageHealth>(b).contact();
    da.contact();
    world.step();
    EXPECT_EQ(copies_of("enemy_hit"), 1);
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_NE(world.find("B"), nullptr);
    world.step_seconds(10.1f, 0.25f);
    EXPECT_EQ(world.find("B"), nullptr);  // 10 s without the tag
}

// Three small helpers share one timeline. C goes a step after its contact, and its child Kid is
// left behind as a root object. A is gone about one second in, while B is still there and goes by
// about ten.
TEST_F(DamageProjectiles, LifetimeAndContactHelpers) {
    engine::SceneObject& a = world.create("A");
    world.add<SelfDestroy>(a);
    engine::SceneObject& b = world.create("B");
    world.add<DestroyInTime>(b);
    engine::SceneObject& c = world.create("C");
    world.create("Kid", &c);
    world.add<Collision1>(c).contact();
    world.step();
    EXPECT_EQ(world.find("C"), nullptr);
    ASSERT_NE(world.find("Kid"), nullptr);
    EXPECT_EQ(world.object("Kid").transform().parent(), nullptr);
    world.step_seconds(1.0f);
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_NE(world.find("B"), nullptr);
    world.step_seconds(9.0f, 0.25f);
    EXPECT_EQ(world.find("B"), nullptr);
}

}  // namespace
}  // namespace damage::test
