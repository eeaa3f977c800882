// The video player: drawn clips played on real time over the screen, their end event, and
// strict reading of clip files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/gui/gui.h"
#include "engine/testing/world.h"
#include "engine/video/video_player.h"

namespace engine::test {
namespace {

// Notes each end of the video it hears.
struct EndProbe : Component {
    // The listener is a plain function taking a Component&. The cast holds because heard is only
    // registered together with an EndProbe.
    int ends = 0;
    static void heard(Component& c) { ++static_cast<EndProbe&>(c).ends; }
};

// The options are built in the member initialiser, so the engine's components are registered
// before the world is constructed. EndProbe is added to the registry before any test creates one.
class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() : world(options()) {
        register_engine_components();
        registry().add<EndProbe>("EndProbe");
        install_headless(world);
    }
    static WorldOptions options() {
        register_engine_components();
        WorldOptions o;
        o.assets = SEPAR_ASSET_DIR;
        return o;
    }
    // The object is kept inactive while the clip and loop flag are set, so the player does not
    // become active without them. The listener is added before the first step and so cannot miss
    // an end.
    VideoPlayer& player(bool loop = false) {
        SceneObject& o = world.create("Intro");
        o.set_active(false);
        auto& p = world.add<VideoPlayer>(o);
        p.clip = "intro";  // 1.8 s: one still to 0.9, the next from 0.8 to the end
        p.is_looping = loop;
        auto& probe = world.add<EndProbe>(world.create("Probe"));
        o.set_active(true);
        p.add_end_listener(probe, &EndProbe::heard);
        return p;
    }
    EndProbe& probe() { return *world.object("Probe").get_component<EndProbe>(); }
    // Every texture command in the whole draw list is counted, less one for the background. Call
    // it only while the player is drawing: with no texture at all the unsigned result would wrap
    // round.
    size_t stills_drawn() const {
        size_t n = 0;
        for (const auto& c : world.service<GuiSystem>()->draw_list()) n += c.kind == GuiDrawCommand::Kind::Texture;
        return n - 1;  // the background
    }
    testing::World world;
};

TEST_F(VideoPlayerTest, PlaysOnRealTimeThroughAPauseAndTellsItsListenersOnceAtTheEnd) {
    VideoPlayer& p = player();
    world.time().set_scale(0);  // a paused game does not hold the video
    world.step_seconds(0.5f);
    EXPECT_TRUE(p.is_playing());
    EXPECT_NEAR(p.time, 0.5, 0.02);
    EXPECT_EQ(stills_drawn(), 1u);
    world.step_seconds(0.35f);  // both stills while the first fades out and the next in
    EXPECT_EQ(stills_drawn(), 2u);
    world.step_seconds(0.9f);
    EXPECT_EQ(probe().ends, 0);
    world.step_seconds(0.1f);
    EXPECT_EQ(probe().ends, 1);
    EXPECT_FALSE(p.is_playing());
    EXPECT_FLOAT_EQ(static_cast<float>(p.time), 1.8f) << "it stays on its last frame";
    // Another second on the last frame must not report the end again.
    world.step_seconds(1);
    EXPECT_EQ(probe().ends, 1);

    p.Play();  // a finished clip plays again from its start
    world.step_seconds(1.9f);
    EXPECT_EQ(probe().ends, 2);
}

// Two full loops take 3.6 s, hence two ends and 0.1 s into the third.
TEST_F(VideoPlayerTest, ALoopingClipEndsEachLoopAndAGoneListenerIsSkipped) {
    VideoPlayer& p = player(true);
    world.step_seconds(3.7f);
    EXPECT_EQ(probe().ends, 2);
    EXPECT_TRUE(p.is_playing());
    EXPECT_NEAR(p.time, 0.1, 0.02) << "3.7 s is 0.1 s into the third loop";
    world.remove(world.object("Probe"));
    // These 2 s bring the total to 5.7 s, past the third loop's end at 5.4, so an end does occur
    // while the listener is gone.
    world.step_seconds(2);  // no listener left: nothing to call
    p.Stop();
    world.step();
    EXPECT_EQ(world.service<GuiSystem>()->draw_list().size(), 0u) << "a stopped player draws nothing";
}

// A clip name that matches no video leaves loaded() null and the player idle, and the world keeps
// stepping without an exception.
TEST_F(VideoPlayerTest, AClipThatIsNotThereIsLoggedAndPlaysNothing) {
    SceneObject& o = world.create("Nothing");
    o.set_active(false);
    world.add<VideoPlayer>(o).clip = "../scenes/Splash";
    o.set_active(true);
    world.step(3);
    EXPECT_EQ(o.get_component<VideoPlayer>()->loaded(), nullptr);
    EXPECT_FALSE(o.get_component<VideoPlayer>()->is_playing());
}

// The rows cover a zero duration, an unknown key, a still of no length, one that outlasts its
// clip, a fade longer than its still, an empty texture name and a colour part above 1. Each error
// must name both the file and the place in it.
TEST(VideoClipFile, FaultsNameTheFileAndTheJsonPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"duration": 0})", "/duration: expected seconds above 0, up to an hour"},
        {R"({"duration": 2, "frames": []})", "frames"},
        {R"({"duration": 2, "stills": [{"texture": "a", "from": 1, "to": 1}]})", "/stills/0/to: a time after"},
        {R"({"duration": 2, "stills": [{"texture": "a", "from": 0, "to": 3}]})", "/stills/0/to: a time within"},
        {R"({"duration": 2, "stills": [{"texture": "a", "from": 0, "to": 1, "fade_in": 2}]})", "/stills/0/fade_in"},
        {R"({"duration": 2, "stills": [{"texture": "", "from": 0, "to": 1}]})", "/stills/0/texture"},
        {R"({"duration": 2, "background": [0, 0, 2, 1]})", "/background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            parse_video_clip(nlohmann::json::parse(c.json), "bad", "videos/bad.json");
            ADD_FAILURE() << "read without a fault";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("videos/bad.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    const VideoClip ok = parse_video_clip(
        nlohmann::json::parse(R"({"duration": 2, "stills": [{"texture": "a", "from": 0, "to": 2, "fade_in": 0.5,
                                   "scale_from": 1, "scale_to": 2}]})"),
        "ok", "ok.json");
    // At 0.25 s the 0.5 s fade-in is half done. At 1 s the still is halfway through its 2 s, so
    // its scale is midway between 1 and 2.
    EXPECT_FLOAT_EQ(ok.frame(ok.stills[0], 0.25).alpha, 0.5f);
    EXPECT_FLOAT_EQ(ok.frame(ok.stills[0], 1).scale, 1.5f);
    // The end time is not part of the still, so at exactly 2 s it is already invisible.
    EXPECT_EQ(ok.frame(ok.stills[0], 2).alpha, 0) << "gone at its end";
}

}  // namespace
}  // namespace engine::test
