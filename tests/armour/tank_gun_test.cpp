// The tank's fire sequence and its random commander.
#include <cmath>

#include "armour/TankRandomShooter.h"
#include "armour/rotation_steps.h"
#include "armour_fixture.h"

namespace armour::test {
namespace {

using engine::Vec3;

// Fixture for single-tank firing tests. A target is an object named Camera placed by camera(), and
// the checks read the rotations of the gun's parts directly instead of waiting for a reported
// state.
class TankGun : public GunneryTest {
protected:
    engine::SceneObject& camera(Vec3 p) { return at("Camera", p); }
    static float yaw(const engine::SceneObject& o) { return engine::to_euler(o.transform().rotation()).y; }
    // Compares local rotation, so the hull's own heading does not count, and uses the controller's
    // own on-target tolerance because the gun may stop that far from exact rest.
    static bool at_rest(const engine::SceneObject& part, engine::Quat rest) {
        return angle_between(part.transform().local_rotation(), rest) <= TankShootController::kOnTarget;
    }
};

// The target is straight behind, so the turret has the longest possible turn. The barrel must stay
// still until that turn is done, which makes its first movement a clock for the turret.
TEST_F(TankGun, ATargetBehindTakesThreeSecondsOfTurretBeforeTheBarrelMoves) {
    camera({0, 30, -100});
    engine::SceneObject& shell = round("Shell", "TestShell");
    TankShootController& gun = tank({0, 0, 0}, &shell);
    gun.shoot();
    float barrel_moved = -1;
    // The loop ends on the first frame with barrel movement. If there is none in 400 frames,
    // barrel_moved keeps its -1 and the check for 3 seconds fails.
    for (int frame = 1; frame <= 400 && barrel_moved < 0; ++frame) {
        world.step(1, kFrame);
        if (angle_between(gun.barrel->transform().local_rotation(), gun.barrelDefaultRot) > 0) barrel_moved = frame * kFrame;
    }
    EXPECT_NEAR(barrel_moved, 3.0f, 0.05f);  // 180 degrees at 60 a second
    // A half turn may be reported as 180 or -180, so only its size is compared.
    EXPECT_NEAR(std::fabs(engine::delta_angle(0, yaw(*gun.turret))), 180, 0.6f);
}

// With turret and barrel already on target, the sequence goes straight to the shot. isFiring stays
// true during the hold after it, so a fired shell does not yet mean the tank is free.
TEST_F(TankGun, ATargetAtBarrelHeightIsShotWithTheBarrelLevel) {
    camera({0, 2, 100});  // straight ahead at the turret's height
    engine::SceneObject& shell = round("Shell", "TestShell");
    TankShootController& gun = tank({0, 0, 0}, &shell);
    gun.shoot();
    world.step(2, kFrame);
    ASSERT_EQ(copies("TestShell").size(), 1u);  // no turn needed: fired at once
    EXPECT_TRUE(at_rest(*gun.barrel, gun.barrelDefaultRot));
    EXPECT_TRUE(gun.isFiring);  // holding
    seconds(0.7f);
    EXPECT_FALSE(gun.isFiring);
}

// The player drives sideways while the tank turns: the turret follows, and the shell leaves
// at RocketSpeed on a line that passes within PositionError of where the player is.
TEST_F(TankGun, AMovingTargetIsFollowedAndTheShellFliesWithinTheErrorAtItsSpeed) {
    engine::SceneObject& cam = camera({60, 10, 60});
    engine::SceneObject& shell = round("Shell", "TestShell");
    TankShootController& gun = tank({0, 0, 0}, &shell);
    gun.PositionError = 5;
    gun.RocketSpeed = 300;
    gun.shoot();
    for (int frame = 0; frame < 600 && copies("TestShell").empty(); ++frame) {
        // The camera moves 10 units a second before each step, so the tank has to aim at a
        // position that is new in that frame.
        cam.transform().set_position(cam.transform().position() + Vec3(-10 * kFrame, 0, 0));
        world.step(1, kFrame);
    }
    const std::vector<engine::SceneObject*> shot = copies("TestShell");
    ASSERT_EQ(shot.size(), 1u);
    const Vec3 from = shot[0]->transform().position();
    const Vec3 v = shot[0]->get_component<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(v), 300, 0.5f);
    const Vec3 to = cam.transform().position() - from;
    // The part of the line to the player that lies along the flight is removed, and what remains
    // is the miss. With the player at (3, 0, 100) from the shell and flight along z, 100 is taken
    // off z and the miss is 3.
    const float miss = glm::length(to - glm::normalize(v) * glm::dot(to, glm::normalize(v)));
    EXPECT_LE(miss, 5.01f);
    // From x = 60, dropping below 59 takes more than 0.1 s at this speed, so a shot fired at once
    // would not pass.
    EXPECT_LT(cam.transform().position().x, 59);  // it did move while the tank aimed
}

// The second command arrives while the turret is still on its 3 s turn. It must be neither queued
// nor restart the sequence, so one shell exists after 12 more seconds. A command given at rest
// then brings the count to two.
TEST_F(TankGun, ACommandDuringASequenceIsDroppedAndTheTankFiresAgainLater) {
    camera({0, 20, -100});
    engine::SceneObject& shell = round("Shell", "TestShell");
    TankShootController& gun = tank({0, 0, 0}, &shell);
    gun.shoot();
    seconds(1);
    gun.shoot();  // mid-turn
    seconds(12);
    EXPECT_EQ(copies("TestShell").size(), 1u);
    EXPECT_FALSE(gun.isFiring);
    EXPECT_TRUE(at_rest(*gun.turret, gun.turretDefaultRot));
    gun.shoot();
    seconds(12);
    EXPECT_EQ(copies("TestShell").size(), 2u);
}

TEST_F(TankGun, ACameraGoneMidSequenceSendsTheGunBackToRestWithoutAShot) {
    engine::SceneObject& cam = camera({0, 20, -100});
    engine::SceneObject& shell = round("Shell", "TestShell");
    TankShootController& gun = tank({0, 0, 0}, &shell);
    gun.shoot();
    seconds(1.5f);
    // After 1.5 s at 60 degrees a second the turret is about halfway round, so losing the target
    // here tests the way back from a real angle.
    world.remove(cam);
    seconds(6);
    EXPECT_TRUE(copies("TestShell").empty());
    EXPECT_FALSE(gun.isFiring);
    EXPECT_TRUE(at_rest(*gun.turret, gun.turretDefaultRot));
    EXPECT_TRUE(at_rest(*gun.barrel, gun.barrelDefaultRot));
}

TEST_F(TankGun, AShellWithoutABodyIsMadeAtTheMuzzleButNeitherAimedNorLaunched) {
    camera({0, 2, 100});
    engine::SceneObject& shell = round("Shell", "TestShell", /*body=*/false);
    TankShootController& gun = tank({0, 0, 0}, &shell);
    // The turned muzzle tells the two outcomes apart: an aimed shell would face the target, an
    // unaimed one keeps these 30 degrees.
    gun.FirePosition->transform().set_rotation(engine::euler(0, 30, 0));  // not toward the target
    gun.shoot();
    world.step(2, kFrame);
    const std::vector<engine::SceneObject*> shot = copies("TestShell");
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_NEAR(glm::distance(shot[0]->transform().position(), Vec3(0, 2, 4)), 0, 1e-4f);
    EXPECT_NEAR(engine::angle(shot[0]->transform().rotation(), engine::euler(0, 30, 0)), 0, 0.01f);
    seconds(1);
    // Still at the muzzle a second later, so nothing has launched it.
    EXPECT_NEAR(glm::distance(shot[0]->transform().position(), Vec3(0, 2, 4)), 0, 1e-4f);
}

TEST_F(TankGun, TheCommanderStartsARandomTankEveryIntervalAndNothingWithoutTanks) {
    camera({0, 20, -100});
    auto& commander = world.add<TankRandomShooter>(world.create("TankRandomShooter"));
    seconds(5);  // no tank: nothing happens
    engine::SceneObject& shell = round("Shell", "TestShell");
    TankShootController& a = tank({-20, 0, 0}, &shell);
    TankShootController& b = tank({20, 0, 0}, &shell);
    // The 5 s without tanks have run the timer, so it is set back to make the next interval start
    // here. The checks at 3.9 s and 4.1 s then lie on either side of the 4 s command.
    commander.time = 0;
    seconds(3.9f);
    EXPECT_FALSE(a.isFiring || b.isFiring);
    seconds(0.2f);
    EXPECT_NE(a.isFiring, b.isFiring);  // exactly one
}

}  // namespace
}  // namespace armour::test
