// The helicopters' guns: the machine gun's rate, the fight zone's volleys, the anti-missile
// bursts and rests, and the turret launcher's turn, volley and return.
#include "aircraft/FightZone.h"
#include "aircraft/HeliDefence.h"
#include "aircraft/HeliRocketLauncher.h"
#include "aircraft/HelicopterCode.h"
#include "aircraft_fixture.h"
#include "armour/gun_animations.h"
#include "engine/math.h"

namespace aircraft::test {
namespace {

using engine::Vec3;

class HeliGuns : public AircraftTest {
protected:
    HelicopterCode& gun_on(engine::SceneObject& heli) {
        engine::SceneObject& g = world.create("Gun", &heli);
        auto& gun = world.add<HelicopterCode>(g);
        gun.missile = round_template("Round");
        return gun;
    }
};

TEST_F(HeliGuns, MachineGunFiresAboutTwelveBulletsASecondAtThePlayer) {
    engine::SceneObject& player = player_at({0, 0, 100});
    HelicopterCode& gun = gun_on(at("Heli", {0, 20, 0}));
    world.step();
    gun.Start_fire();
    const std::vector<double> shots = shots_over(2, "Round");
    EXPECT_GE(shots.size(), 22u);
    EXPECT_LE(shots.size(), 26u);
    // It faces the player (3 units above, within a unit of scatter).
    const Vec3 to_player = engine::normalise(player.transform().position() + Vec3(0, 3, 0) - Vec3(0, 20, 0));
    EXPECT_GT(glm::dot(gun.transform().forward(), to_player), 0.999f);
    // Bullets are pushed out along the muzzle.
    gun.set_enabled(false);
    world.step(2);
    for (engine::SceneObject* r : world.roots())
        if (r->name() == "Round(Clone)") {
            const Vec3 v = r->get_component<engine::Rigidbody>()->velocity();
            EXPECT_GT(glm::dot(engine::normalise(v), to_player), 0.99f);
        }
}

TEST_F(HeliGuns, MachineGunStopsAtItsCountAndFiresOnceAStartInSingleShots) {
    player_at({0, 0, 100});
    HelicopterCode& gun = gun_on(at("Heli", {0, 20, 0}));
    gun.number_of_bullet_to_fire = 3;
    world.step(5);
    gun.Start_fire();
    EXPECT_EQ(shots_over(2, "Round").size(), 3u);

    HelicopterCode& single = gun_on(at("Heli2", {10, 20, 0}));
    single.missile = round_template("Single");
    single.continueous_fire = false;
    world.step(5);
    single.Start_fire();
    EXPECT_EQ(shots_over(1, "Single").size(), 1u);
}

TEST_F(HeliGuns, FightZoneOrdersOneVolleyEveryFireRateTimeOnlyInRange) {
    engine::SceneObject& player = player_at({0, 0, 150});
    engine::SceneObject& heli = at("Heli", {0, 20, 0});
    auto& zone = world.add<FightZone>(heli);  // above its gun: it runs first
    zone.distance_for_fight = 200;
    HelicopterCode& gun = gun_on(heli);
    auto& barrel = world.add<armour::charkheshLooleh>(world.create("Barrel", &gun.object()));
    std::vector<double> shots = shots_over(3, "Round");
    EXPECT_TRUE(barrel.lookat);
    EXPECT_GE(shots.size(), 5u);
    EXPECT_LE(shots.size(), 6u);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.5, 0.02);

    player.transform().set_position({0, 0, 400});  // out of range: the gun rests and is switched off
    world.step(2);
    EXPECT_TRUE(shots_over(2, "Round").empty());
    EXPECT_FALSE(gun.enabled());
    EXPECT_FALSE(zone.fire);
    EXPECT_FALSE(barrel.lookat);
}

TEST_F(HeliGuns, FightZoneWithoutVehicleOrGunSkipsOnlyThatStep) {
    engine::SceneObject& heli = at("Heli", {0, 20, 0});
    auto& zone = world.add<FightZone>(heli);
    zone.distance_for_fight = 200;
    world.step(30);  // no vehicle, no gun: nothing to do, no failure
    EXPECT_FALSE(zone.fire);
    player_at({0, 0, 50});
    zone.on_start();  // a vehicle found later still counts once found
    world.step(3);
    EXPECT_TRUE(zone.fire);
}

TEST_F(HeliGuns, AntiMissileGunFiresElevenShotsATenthApartThenRestsTwoSeconds) {
    engine::SceneObject& heli = at("Heli", {0, 20, 0});
    auto& def = world.add<HeliDefence>(heli);
    def.Bullet = round_template("Flak");
    def.BulletSpeed = 300;
    world.step();
    EXPECT_TRUE(shots_over(1, "Flak").empty());  // nothing to shoot at yet
    def.TargetMissile = at("Missile", {0, 20, 200}).ref();
    const std::vector<double> shots = shots_over(3.5f, "Flak");
    ASSERT_GE(shots.size(), 12u);
    for (size_t i = 1; i < 11; ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.1, 0.02) << i;
    EXPECT_NEAR(shots[11] - shots[10], 2.1, 0.05);  // the rest, then the first shot's gap
    // Each flies at the missile.
    for (engine::SceneObject* r : world.roots())
        if (r->name() == "Flak(Clone)") {
            EXPECT_GT(r->get_component<engine::Rigidbody>()->velocity().z, 299.0f);
        }
}

class RocketHeli : public AircraftTest {
protected:
    RocketHeli() {
        player_at({0, 0, 200});
        at("MySangar", {0, 0, 200});
        heli = &at("Heli", {0, 40, 0});
        turret = &world.create("Borjak", heli);
        launcher = &world.add<HeliRocketLauncher>(*heli);
        launcher->missileBullet.push_back(round_template("HeliRocket"));
        launcher->RagbarNumber = 4;
        world.step();
    }
    engine::SceneObject* heli = nullptr;
    engine::SceneObject* turret = nullptr;
    HeliRocketLauncher* launcher = nullptr;
};

TEST_F(RocketHeli, TurnsForASecondFiresTheVolleyThenTurnsBack) {
    launcher->Start_fire();
    EXPECT_EQ(launcher->borjak_status, HeliRocketLauncher::BORJAK_START_ROTATION);
    std::vector<double> shots = shots_over(0.9f, "HeliRocket");
    EXPECT_TRUE(shots.empty());
    // Turned toward the sangar ahead and below.
    EXPECT_GT(glm::dot(turret->transform().forward(), engine::normalise(Vec3(0, -40, 200))), 0.99f);
    shots = shots_over(1.5f, "HeliRocket");
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_GT(shots[0], 1.0);
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.08, 0.02);
    EXPECT_EQ(launcher->borjak_status, HeliRocketLauncher::BORJAK_FINISH_ROTATION);
    world.step_seconds(1);
    EXPECT_GT(glm::dot(turret->transform().forward(), Vec3(0, 0, 1)), 0.9999f);  // back at rest

    // The volley is not refilled: a second order turns and comes straight back.
    launcher->Start_fire();
    EXPECT_TRUE(shots_over(2.5f, "HeliRocket").empty());
    EXPECT_EQ(launcher->borjak_status, HeliRocketLauncher::BORJAK_FINISH_ROTATION);
}

TEST_F(RocketHeli, WithoutTurretOrTemplateOnlyThoseStepsAreSkipped) {
    launcher->MohematIndex = 3;  // past the templates: the volley goes, nothing is fired
    launcher->Start_fire();
    EXPECT_TRUE(shots_over(2, "HeliRocket").empty());
    EXPECT_EQ(launcher->RagbarNumber, 0);

    world.remove(*turret);
    world.remove(world.object("MySangar"));
    world.step();
    launcher->MohematIndex = 0;
    launcher->RagbarNumber = 2;
    launcher->Start_fire();  // nothing turns; the rockets leave from the helicopter itself
    const std::vector<double> shots = shots_over(2, "HeliRocket");
    EXPECT_EQ(shots.size(), 2u);
}

}  // namespace
}  // namespace aircraft::test
