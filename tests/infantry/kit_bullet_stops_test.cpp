// A soldier's bullet stops on the first thing in its path that the kit does not hurt (a
// wall thinner than one step of its flight, the shooter's comrade) and goes there, sparing
// what stands behind; on a building it leaves its dust at the face it struck.
#include "foot_fixture.h"

#include "platform/fps_kit/BreakableObject.h"
#include "platform/fps_kit/CharacterDamage.h"
#include "platform/fps_kit/KitBullet.h"

namespace infantry::test {
namespace {

class KitBulletStops : public FootTest {};

struct Obstacle {
    const char* what;
    int layer;
    const char* tag;
    bool character;  // a soldier's capsule, else a wall 0.1 thick
};

TEST_F(KitBulletStops, OnWhatItMeetsAndSparesWhatStandsBehind) {
    engine::SceneObject& shooter = world.create("Shooter");
    shooter.set_layer(13);
    const Obstacle cases[] = {
        {"thin wall", 0, "Untagged", false},
        {"building wall", 0, "Building", false},
        {"comrade", 13, "Untagged", true},
    };
    for (const Obstacle& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject& obstacle = c.character ? world.create("Comrade") : box("Wall", {0, 1, 6}, {2, 2, 0.1f}, c.layer);
        obstacle.set_tag(c.tag);
        obstacle.set_layer(c.layer);
        platform::CharacterDamage* comrade = nullptr;
        if (c.character) {
            obstacle.transform().set_position({0, 1, 6});
            world.add<engine::CharacterControllerComponent>(obstacle);
            comrade = &world.add<platform::CharacterDamage>(obstacle);
        }
        // Behind it, a crate the bullet would break.
        engine::SceneObject& behind = box("Crate", {0, 1, 9}, {2, 2, 1}, 19);
        auto& crate = world.add<platform::BreakableObject>(behind);
        crate.hitPoints = 40;
        world.step();
        const float comrade_before = comrade ? comrade->hitPoints : 0;
        // 90 units/s: 1.5 units a step, fifteen times the wall's thickness.
        const engine::Ref<engine::SceneObject> bullet = platform::fire_bullet(
            world, world.load_template("projectiles/SoldierBullet"), {0, 1, 0}, {0, 0, 1}, 90, 4, &shooter);
        world.step_seconds(0.3f);
        EXPECT_EQ(bullet.get(), nullptr);
        EXPECT_FLOAT_EQ(crate.hitPoints, 40);
        if (comrade) EXPECT_FLOAT_EQ(comrade->hitPoints, comrade_before);
        int dust = 0;
        for (engine::SceneObject* o : world.roots())
            if (o->name() == "Dust(Clone)") {
                ++dust;
                EXPECT_NEAR(o->transform().position().z, 5.95f, 0.15f);  // at the struck face
            }
        EXPECT_EQ(dust, std::string(c.tag) == "Building" ? 1 : 0);
        for (engine::SceneObject* o : {&obstacle, &behind}) world.remove(*o);
        world.step_seconds(2.5f);  // dust included, everything made here is gone
    }
}

}  // namespace
}  // namespace infantry::test
