// The destruction animation starts when the enemy's hit points are gone, not before.
#include "../mission/stage_fixture.h"
#include "damage/AnimationStart.h"
#include "engine/animation/animator.h"

namespace damage::test {
namespace {

class DestructionAnimation : public mission::test::StageTest {
protected:
    DestructionAnimation() {
        load_frame();
        targets(20);  // a stage that is not won meanwhile
        world.step();
    }
};

// A soldier: its body stays five seconds after death, for the animation to play.
TEST_F(DestructionAnimation, TheAnimatorIsSwitchedOnOnceTheHitPointsAreGone) {
    engine::SceneObject& soldier = target("Sarbaz1", 100, "Enemy");
    auto& animator = world.add<engine::Animator>(soldier);
    animator.controller = "button_press";
    animator.set_enabled(false);
    world.add<AnimationStart>(soldier);
    auto& health = *soldier.get_component<EnemyHealth>();
    health.destroyer_tag = "Missile";
    health.ApplyDamage();
    world.step(3);
    EXPECT_FALSE(animator.enabled()) << "50 hit points left";
    health.ApplyDamage();
    world.step();
    EXPECT_TRUE(animator.enabled());

    engine::SceneObject& bare = world.create("NoHealth");
    world.add<AnimationStart>(bare);
    world.step(2);  // nothing to read: nothing happens
}

}  // namespace
}  // namespace damage::test
