// Bullets on foot: building dents and dust, the kit's hits by layer, the player's gun, and
// the row of bullet icons.
#include "foot_fixture.h"

#include "engine/input/input.h"
#include "engine/render/scene/mesh_renderer.h"
#include "infantry/Bullet.h"
#include "infantry/ScreenBullet.h"
#include "platform/fps_kit/BreakableObject.h"
#include "platform/fps_kit/CharacterDamage.h"
#include "platform/fps_kit/ItemImpact.h"
#include "platform/fps_kit/KitBullet.h"
#include "terrain/MeshDeformer.h"

namespace infantry::test {
namespace {

// The fixture fires bullets along the z axis at height 1, so the tests stand their targets on that
// line. At 60 units a second a bullet covers the 6 to 8 units to a target in under 0.15 s, well
// inside the time the tests then step. Its 25 is the damage seen in the hit points below.
class Bullets : public FootTest {
public:
    // A bullet fired from the origin towards +z.
    engine::SceneObject& shoot(float speed = 60) {
        engine::Ref<engine::SceneObject> b = platform::fire_bullet(
            world, world.load_template("projectiles/FootBullet"), {0, 1, 0}, {0, 0, 1}, speed, 25, nullptr);
        // The reference holds just while the bullet lives; a test that steps past the hit keeps a
        // Ref instead.
        return *b.get();
    }
    int dust() {
        int n = 0;
        // Counts by the clone's name among the root objects, each match adding 1.
        for (engine::SceneObject* o : world.roots()) n += o->name() == "Dust(Clone)";
        return n;
    }
};

TEST_F(Bullets, ABuildingIsDentedWhereHitIfItCanBeAndTheBulletLeavesDustEitherWay) {
    for (const bool deformable : {true, false}) {
        SCOPED_TRACE(deformable);
        // A round pillar: its drawn sphere has vertices close to where the bullet strikes.
        engine::SceneObject& wall = world.create("Pillar");
        wall.transform().set_position({0, 1, 8});
        wall.set_tag("Building");
        world.add<engine::SphereCollider>(wall).radius = 0.5f;
        world.add<engine::MeshRenderer>(wall).mesh = engine::MeshRef("sphere");
        // Null in the second pass, which still expects the dust but has no dent to check.
        terrain::MeshDeformer* deformer = deformable ? &world.add<terrain::MeshDeformer>(wall) : nullptr;
        const int before = dust();
        // The Ref turns null once the bullet is removed, and that is how the test sees that it was
        // used up.
        const engine::Ref<engine::SceneObject> b = shoot().ref();
        world.step_seconds(0.5f);
        EXPECT_EQ(b.get(), nullptr);
        EXPECT_EQ(dust(), before + 1);
        if (deformer) {
            // The two lists differ as soon as one vertex has moved.
            EXPECT_NE(deformer->displacedVertices, deformer->originalVertices);
        }
        world.step_seconds(1.5f);  // the dust goes by itself
        EXPECT_EQ(dust(), before);
        // Another pillar is put at the same spot in the next pass, so this one has to go first.
        world.remove(wall);
        world.step();
    }
}

TEST_F(Bullets, AStageEightWallTakesADentNearWhereABulletStrikes) {
    world.load_scene_now("stage8");
    world.step();
    engine::SceneObject* wall = world.find("CoverA");
    ASSERT_NE(wall, nullptr);
    auto* deformer = wall->get_component<terrain::MeshDeformer>();
    ASSERT_NE(deformer, nullptr);
    world.step();
    const std::vector<engine::Vec3> before = deformer->displacedVertices;
    // Two empty lists would compare equal whatever the bullet did, so the wall must have its
    // vertices before the shot.
    ASSERT_FALSE(before.empty());
    // Just inside the wall's top corner, where its box has vertices within the bullet's reach.
    const engine::Vec3 at = wall->transform().position();
    // The shot starts 6 units in front of the wall's centre and flies towards +z, arriving after
    // about a tenth of a second.
    platform::fire_bullet(world, world.load_template("projectiles/FootBullet"), at + engine::Vec3(3.8f, 2.85f, -6),
                          {0, 0, 1}, 60, 25, nullptr);
    world.step_seconds(0.5f);
    EXPECT_NE(deformer->displacedVertices, before);
}

TEST_F(Bullets, TheKitsBulletHurtsByTheLayerItMeets) {
    engine::SceneObject& crate = box("Crate", {0, 1, 6}, {1, 1, 1}, 19);
    auto& breakable = world.add<platform::BreakableObject>(crate);
    breakable.hitPoints = 40;
    shoot();
    world.step_seconds(0.3f);
    // 40 - 25 = 15; the second bullet takes more than the 15 left and breaks the crate.
    EXPECT_FLOAT_EQ(breakable.hitPoints, 15);
    shoot();
    world.step_seconds(0.3f);
    EXPECT_EQ(world.find("Crate"), nullptr);  // broken

    engine::SceneObject& can = box("Can", {0, 1, 6}, {0.5f, 0.5f, 0.5f}, 9);
    // Without gravity the can stays in the bullet's path instead of falling below it.
    world.add<engine::Rigidbody>(can).use_gravity = false;
    auto& item = world.add<platform::ItemImpact>(can);
    shoot();
    world.step_seconds(0.3f);
    EXPECT_EQ(item.impacts, 1);
    // The can stands where the man will, and would take the next bullet in his place.
    world.remove(can);

    engine::SceneObject& man = world.create("Man");
    man.set_layer(13);
    man.transform().set_position({0, 1, 6});
    // The controller is the collider that the bullet meets on this man.
    world.add<engine::CharacterControllerComponent>(man);
    auto& hp = world.add<platform::CharacterDamage>(man);
    world.step();
    shoot();
    world.step_seconds(0.3f);
    // One hit of 25 from a starting 100.
    EXPECT_FLOAT_EQ(hp.hitPoints, 75);
}

TEST_F(Bullets, ThePlayersGunKeepsItsRateEmptiesItsMagazineAndReloadsFromTheReserve) {
    floor();
    engine::SceneObject& body = player();
    auto& gun = *body.get_component<platform::PlayerWeapon>();
    gun.bulletPrefab = world.load_template("projectiles/FootBullet");
    // A full magazine of five, small enough to be emptied in about half a second of held fire.
    gun.bulletsPerClip = gun.bulletsLeft = 5;
    gun.ammo = 7;
    auto& rig_clips = world.add<engine::Animation>(*world.find("Rig"));
    rig_clips.clips = {"camera_kick"};
    rig_clips.play_automatically = false;
    auto* kick = world.find("Rig")->get_component<CameraKick>();
    engine::Input& keys = *world.service<engine::Input>();
    keys.press_key("f");
    world.step(3);
    // A negative pitch turns the view upwards.
    EXPECT_LT(kick->CameraPitchAmt, 0);  // each shot kicks the view up
    world.step_seconds(0.2f);  // 0.1 s apart: the shots at 0, 0.1 and 0.2
    EXPECT_EQ(gun.bulletsLeft, 2);
    world.step_seconds(1);
    // The key has been held all along, so the gun stops for want of bullets and not because it was
    // released.
    EXPECT_EQ(gun.bulletsLeft, 0);  // empty: no reload of its own
    keys.release_key("f");
    keys.press_key("r");
    // One frame with the key down is enough to begin the reload, which then runs on after the
    // release.
    world.step();
    keys.release_key("r");
    EXPECT_TRUE(gun.reloading);
    world.step_seconds(1.6f);
    EXPECT_EQ(gun.bulletsLeft, 5);
    // Filling the empty magazine takes 5 of the 7 in reserve.
    EXPECT_EQ(gun.ammo, 2);
    keys.press_key("z");
    world.step_seconds(1);
    EXPECT_TRUE(gun.zoomed);
    // The view is given a second to close in on the zoomed angle, and half a degree of difference
    // is accepted.
    EXPECT_NEAR(engine::Camera::main(world)->field_of_view, gun.zoomFov, 0.5f);
}

TEST_F(Bullets, TheIconRowGrowsToTenOnceAFrameHoweverManyPassesItHas) {
    // The number of mouse moves sent in each frame: extra input events bring extra passes of the
    // interface within a frame, and they must not make the timer run faster.
    for (const int moves : {0, 1, 2}) {
        SCOPED_TRACE(moves);
        engine::SceneObject& o = world.create("Row");
        auto& row = world.add<ScreenBullet>(o);
        row.BulletSound = "click";
        world.add_clip("click", 0.05f);
        engine::Input& in = *world.service<engine::Input>();
        int frames = 0;
        for (; frames < 60; ++frames) {  // one second: four icons
            // The position differs from move to move and from frame to frame, so each one is a
            // real movement.
            for (int m = 0; m < moves; ++m) in.move_mouse({10.0f + frames, 10.0f + m});
            world.step();
        }
        EXPECT_EQ(row.j, 3);  // at 0.25+, 0.5+ and 0.75+ s (the timer counts past 0.25)
        world.step_seconds(5);
        // Five seconds would allow some twenty further quarter-second steps, so a value of 10
        // shows that the growth stops there.
        EXPECT_EQ(row.j, 10);
        // The row is removed so that the next pass starts afresh with its own.
        world.remove(o);
        world.step();
    }
}

}  // namespace
}  // namespace infantry::test
