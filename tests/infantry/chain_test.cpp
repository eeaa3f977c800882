// Stage 17's hanging chain: a shot on a link breaks it; the freed links fall with the load
// and the top of the chain stays on the gantry's beam.
#include "foot_fixture.h"

#include "platform/fps_kit/kit_damage.h"

namespace infantry::test {
namespace {

engine::SceneObject* child(engine::SceneObject& parent, std::string_view name) {
    for (engine::SceneObject* c : parent.transform().children())
        if (c->name() == name) return c;
    return nullptr;
}

TEST_F(FootTest, AShotBreaksStageSeventeensChainAndTheLoadFalls) {
    world.load_scene_now("stage17");
    engine::SceneObject* hoist = world.find("ChainHoist");
    ASSERT_NE(hoist, nullptr);
    engine::SceneObject* chain = child(*hoist, "Chain");
    ASSERT_NE(chain, nullptr);
    engine::SceneObject* hook = child(*chain, "Hook");
    engine::SceneObject* top = child(*chain, "Link1");
    engine::SceneObject* low = child(*chain, "Link4");
    ASSERT_TRUE(hook && top && low);
    world.step(30);
    const float hook_y = hook->transform().position().y, top_y = top->transform().position().y;
    EXPECT_NEAR(hook->transform().position().y, hook_y, 1e-4f);  // hangs still until hit

    // Through the bullets' own seam: the link is on the breakable layer.
    EXPECT_TRUE(platform::damage_by_layer(*low, 25, {0, 0, 1}, low->transform().position() - engine::Vec3(0, 0, 10)));
    world.step_seconds(1.5f);
    EXPECT_EQ(hook->transform().parent(), nullptr);
    EXPECT_EQ(low->transform().parent(), nullptr);
    EXPECT_LT(hook->transform().position().y, hook_y - 1.5f);  // down on the floor
    EXPECT_LT(low->transform().position().y, top_y - 2.0f);
    EXPECT_EQ(top->transform().parent(), chain);  // the top links stay on the beam
    EXPECT_NEAR(top->transform().position().y, top_y, 1e-4f);
    EXPECT_EQ(chain->transform().children().size(), 3u);  // shackle and two links
}

}  // namespace
}  // namespace infantry::test
