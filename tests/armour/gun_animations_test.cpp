// The barrel that tracks the player, the spinning dish and the recoil, alone and driven
// by a clip event as the dug-in gun's template has it.
#include <algorithm>

#include "armour/gun_animations.h"
#include "armour_fixture.h"
#include "engine/input/input.h"

namespace armour::test {
namespace {

using engine::Vec3;

// Every angle read through roll() in these tests stays near 31 degrees or less, far from a full
// turn, so the Euler value can be compared without unwrapping.
class GunPieces : public GunneryTest {
protected:
    explicit GunPieces(bool dev_keys = false) : GunneryTest(dev_keys) {}
    static float roll(const engine::SceneObject& o) { return engine::to_euler(o.transform().local_rotation()).z; }
};

TEST_F(GunPieces, RecoilShortensTheBarrelToSeventyPercentAndBackKeepingItsRestScale) {
    engine::SceneObject& barrel = world.create("Barrel");
    barrel.transform().set_local_scale({2, 2, 2});
    auto& recoil = world.add<ShelikToopTank>(barrel);
    seconds(0.5f);
    EXPECT_EQ(barrel.transform().local_scale(), Vec3(2, 2, 2));  // untouched until it fires
    recoil.toop_effect_start();
    float shortest = 2;
    // Sixty frames make one second, longer than the 0.6 s stroke, so the checks after the loop see
    // the barrel at rest again with the fire flag cleared.
    for (int i = 0; i < 60; ++i) {
        world.step(1, kFrame);
        const Vec3 s = barrel.transform().local_scale();
        shortest = std::min(shortest, s.z);
        EXPECT_EQ(s.x, 2);
        EXPECT_EQ(s.y, 2);
        EXPECT_LE(s.z, 2);
    }
    // An exact match needs some frame to land on the low point itself: 0.7 of the rest length 2 is
    // 1.4.
    EXPECT_FLOAT_EQ(shortest, 1.4f);
    EXPECT_FLOAT_EQ(barrel.transform().local_scale().z, 2);  // 0.3 s down and 0.3 s back
    EXPECT_FALSE(recoil.fire);
}

TEST_F(GunPieces, TheDugInGunRecoilsOnItsClipEventAndTracksThePlayer) {
    // The player stands on +x, which is why the mount's forward is compared with (1, 0, 0) at the
    // end.
    at("ShooterTankPowerFire", {30, 0, 0});
    const engine::Ref<engine::SceneObject> gun = world.instantiate(world.load_template("armour/GunEmplacement"), {0, 0, 0},
                                                                    engine::Quat(1, 0, 0, 0));
    engine::Transform* barrel = gun->transform().find("Mount/Barrel") ? &gun->transform().find("Mount/Barrel")->transform() : nullptr;
    ASSERT_NE(barrel, nullptr);
    const float rest = barrel->local_scale().z;
    float shortest = rest;
    // Nothing here calls toop_effect_start: within these six seconds the template's own clip has
    // to set off the recoil.
    for (int i = 0; i < 6 * 60; ++i) {
        world.step(1, kFrame);
        shortest = std::min(shortest, barrel->local_scale().z);
    }
    EXPECT_NEAR(shortest, 0.7f * rest, 0.02f);  // once in the clip's cycle
    const Vec3 facing = engine::forward(gun->transform().find("Mount")->transform().rotation());
    // A dot product above 0.99 allows the mount about 8 degrees of error.
    EXPECT_GT(glm::dot(facing, Vec3(1, 0, 0)), 0.99f);
}

TEST_F(GunPieces, TheDishSpinsFromTheFirstFrameAndTheArrowKeyIsATestKey) {
    engine::SceneObject& dish = world.create("Dish");
    world.add<Charkhesh>(dish);
    world.step(30, kFrame);
    EXPECT_NEAR(roll(dish), 15, 0.01f);  // 30 degrees a second
    auto& input = *world.service<engine::Input>();
    input.press_key("down");
    // The key stays down for one whole frame, so both press and release can be noticed. That frame
    // turns the dish too: 30 + 1 + 30 frames at half a degree each give 30.5.
    world.step();
    input.release_key("down");
    world.step(30, kFrame);
    EXPECT_NEAR(roll(dish), 30.5f, 0.01f);  // 61 frames: without --dev-keys the key does nothing
}

// The flag goes into the world's options at construction, so tests with the keys enabled need
// their own fixture.
class GunPiecesDevKeys : public GunPieces {
protected:
    GunPiecesDevKeys() : GunPieces(true) {}
};

TEST_F(GunPiecesDevKeys, ReleasingTheDownArrowHoldsTheDish) {
    engine::SceneObject& dish = world.create("Dish");
    world.add<Charkhesh>(dish);
    auto& input = *world.service<engine::Input>();
    world.step(30, kFrame);
    input.press_key("down");
    world.step(1, kFrame);
    input.release_key("down");
    world.step(1, kFrame);
    // Read only after the frame that handles the release, so any turn made up to then is already
    // in the held angle.
    const float held = roll(dish);
    world.step(30, kFrame);
    EXPECT_FLOAT_EQ(roll(dish), held);
    // A new press resumes the spin from the held angle, with the press frame counted: 30 frames
    // add 15 degrees.
    input.press_key("down");
    world.step(30, kFrame);
    EXPECT_NEAR(roll(dish), held + 15, 0.01f);
}

}  // namespace
}  // namespace armour::test
