// The splash: its intro card plays and is hidden at the video's end, then the opening flight
// passes the gate that raises the emblem, and the main menu follows.
#include "engine/render/scene/mesh_renderer.h"
#include "engine/video/video_player.h"
#include "hud/DeactivateTargetOnVideoEnd.h"
#include "hud_fixture.h"

namespace hud::test {
namespace {

class Splash : public HudTest {};

TEST_F(Splash, TheCardPlaysThenHidesAndTheFlightRaisesTheEmblemBeforeTheMenu) {
    world.load_scene_now("Splash");
    auto* emblem = world.object("TextGroupBazi").get_component<engine::MeshRenderer>();
    world.step_seconds(1.0f);
    EXPECT_TRUE(world.object("Intro").get_component<engine::VideoPlayer>()->is_playing());
    EXPECT_FALSE(emblem->enabled());
    world.step_seconds(0.85f);
    EXPECT_EQ(world.find("Intro"), nullptr) << "hidden once the card has played";
    EXPECT_FALSE(emblem->enabled()) << "the flight has not reached the gate yet";
    world.step_seconds(0.9f);
    ASSERT_EQ(world.scene_name(), "Splash");
    EXPECT_TRUE(emblem->enabled()) << "raised as the camera passes the gate";
    world.step_seconds(0.4f);
    EXPECT_EQ(world.scene_name(), "MY_UI");
}

TEST_F(Splash, AMissingPlayerOrTargetSkipsOnlyThatStep) {
    engine::SceneObject& o = world.create("Ender");
    auto& ender = world.add<DeactivateTargetOnVideoEnd>(o);
    world.step();  // no player to listen to
    ender.VideoEnded();  // no target to hide
    EXPECT_TRUE(o.active_self());
}

}  // namespace
}  // namespace hud::test
