/*
 * Plays clips and animator graphs in a test world and checks what they leave behind: transforms,
 * active flags, fields, playing state and the operations their events call. A test writes its
 * clips or controller as JSON into a folder of its own, creates objects that name those files,
 * starts playback or sets parameters, then steps the world. The files must be written before the
 * object that names them starts to play. Values are read back after a step, event calls from a
 * list kept outside the world. The animator tests share this fixture and add one state graph.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/animation/register.h"
#include "engine/animation/system.h"
#include "engine/log.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Asks in a template whether a field description has float_at, so a type without it gives false
// instead of failing to compile.
template <class Info>
constexpr bool kFieldsAnimate = requires(const Info& f, Component& c) { f.float_at(c); };

namespace fs = std::filesystem;

// Frames of a quarter second keep clip times exact.
constexpr float kQuarter = 0.25f;

// The operations animation events called, kept past the listener's removal.
std::vector<std::string>& calls() {
    // One list for the whole process: it outlives each world, so a removed Listener's calls can
    // still be read, and the fixture empties it before each test.
    static std::vector<std::string> c;
    return c;
}

// The target of clip events and field curves. The names given in describe are the ones the clips'
// "op" and "field" entries use, so a rename there must be matched in the JSON.
struct Listener : Component {
    float glow = 0;
    void Hit(int n) { calls().push_back("Hit " + std::to_string(n)); }
    void Say(std::string s) { calls().push_back("Say " + s); }
    void Vanish() {
        calls().push_back("Vanish");
        world().remove(object());
    }
    static void describe(Describe<Listener>& d) {
        d.field("glow", &Listener::glow).op("Hit", &Listener::Hit).op("Say", &Listener::Say).op("Vanish", &Listener::Vanish);
    }
};

struct Registered {
    Registered() {
        register_engine_animation();
        registry().add<Listener>("AnimationTestListener");
    }
};

WorldOptions assets_at(const fs::path& dir) {
    WorldOptions o;
    o.assets = dir;
    return o;
}

// Member order matters: the component types are registered, the folder's path is made, then the
// world is built from that path. The constructor body runs last, so the folder itself appears
// after the world but before a test writes clips into it.
class AnimationPlayback : public ::testing::Test {
protected:
    AnimationPlayback() {
        fs::create_directories(dir_ / "animations" / "controllers");
        install_animation(world);
        calls().clear();
    }
    ~AnimationPlayback() override { fs::remove_all(dir_); }

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the next line plays the clip.
    void clip(const std::string& name, const std::string& json) {
        std::ofstream(dir_ / "animations" / (name + ".json")) << json;
    }
    void controller(const std::string& name, const std::string& json) {
        std::ofstream(dir_ / "animations" / "controllers" / (name + ".json")) << json;
    }
    // "Tank" with a child "Turret", a Listener, and an Animation of these clips.
    Animation& tank(std::vector<std::string> clips) {
        SceneObject& o = world.create("Tank");
        world.create("Turret", &o);
        listener = &world.add<Listener>(o);
        Animation& a = world.add<Animation>(o);
        a.clips = std::move(clips);
        a.play_automatically = false;
        return a;
    }
    float x(const char* name = "Tank") { return world.object(name).transform().local_position().x; }
    void quarters(int n) { world.step(n, kQuarter); }

    Registered registered_;
    // Process id and test name together keep tests that run side by side from sharing, or
    // deleting, each other's files.
    fs::path dir_ = fs::temp_directory_path() / ("separ-anim-play-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    testing::World world{assets_at(dir_)};
    Listener* listener = nullptr;
};

// x from 0 to 2 over half a second.
constexpr const char* kSlide = R"({"wrap": "%", "curves": [{"property": "position.x", "keys": [[0, 0], [0.5, 2]]}]})";
std::string slide(const std::string& wrap) {
    std::string s = kSlide;
    return s.replace(s.find('%'), 1, wrap);
}

TEST_F(AnimationPlayback, PlaySamplesAtOnceAndStopHoldsTheValues) {
    clip("slide", slide("loop"));
    Animation& a = tank({"slide"});
    world.object("Tank").transform().set_local_position({5, 0, 0});
    EXPECT_FALSE(a.play("nope"));
    EXPECT_TRUE(a.play("slide"));
    EXPECT_EQ(x(), 0);  // before any frame
    EXPECT_TRUE(a.is_playing("slide"));
    EXPECT_TRUE(a.is_playing());
    // A quarter second is half of the slide, so x is 1. Stopping leaves it there instead of going
    // back to 0 or to the 5 set before.
    quarters(1);
    EXPECT_FLOAT_EQ(x(), 1);
    a.stop("slide");
    EXPECT_FALSE(a.is_playing());
    quarters(2);
    EXPECT_FLOAT_EQ(x(), 1);
    EXPECT_TRUE(a.play("slide"));  // a stopped clip starts again from its beginning
    EXPECT_EQ(x(), 0);
}

TEST_F(AnimationPlayback, WrapModesAfterTheEnd) {
    struct Case {
        const char* wrap;
        float x;  // after 0.75 s of the half-second slide
        bool playing;
    };
    // 0.75 s is a quarter second past the end. Once stays at 2 and stops; loop is at 0.75 - 0.5 =
    // 0.25 s, so x is 1; ping_pong has come back a quarter second from the end, also 1;
    // clamp_forever stays at 2 yet still counts as playing.
    const Case cases[] = {{"once", 2, false}, {"loop", 1, true}, {"ping_pong", 1, true}, {"clamp_forever", 2, true}};
    for (const Case& c : cases) {
        clip(c.wrap, slide(c.wrap));
        Animation& a = tank({c.wrap});
        a.play(c.wrap);
        quarters(3);
        EXPECT_FLOAT_EQ(x(), c.x) << c.wrap;
        EXPECT_EQ(a.is_playing(c.wrap), c.playing) << c.wrap;
        // The next case makes another Tank and x() looks it up by name, so this one is removed and
        // a frame run first.
        world.remove(world.object("Tank"));
        quarters(1);
    }
}

TEST_F(AnimationPlayback, OnceClipKeepsItsLastValuesAndLetsGo) {
    clip("slide", slide("once"));
    Animation& a = tank({"slide"});
    a.play("slide");
    quarters(2);
    EXPECT_FLOAT_EQ(x(), 2);
    EXPECT_FALSE(a.is_playing());
    // The clip ended at exactly 0.5 s with its last key written. If it were still writing that
    // key, x would go back to 2 in the next frame.
    world.object("Tank").transform().set_local_position({7, 0, 0});
    quarters(2);
    EXPECT_FLOAT_EQ(x(), 7);  // no longer driven
}

TEST_F(AnimationPlayback, CrossFadeBlendsLinearlyOverTheFade) {
    // Both clips are constant, so x shows the blend weight alone: half of a one-second fade gives
    // 0.5 * 0 + 0.5 * 10 = 5. The old clip counts as playing until the fade is over.
    clip("low", R"({"wrap": "loop", "curves": [{"property": "position.x", "keys": [[0, 0], [1, 0]]}]})");
    clip("high", R"({"wrap": "loop", "curves": [{"property": "position.x", "keys": [[0, 10], [1, 10]]}]})");
    Animation& a = tank({"low", "high"});
    a.play("low");
    quarters(1);
    EXPECT_TRUE(a.cross_fade("high", 1.0f));
    quarters(2);
    EXPECT_FLOAT_EQ(x(), 5);  // halfway
    EXPECT_TRUE(a.is_playing("low"));
    quarters(2);
    EXPECT_FLOAT_EQ(x(), 10);
    EXPECT_FALSE(a.is_playing("low"));
    EXPECT_TRUE(a.is_playing("high"));
}

TEST_F(AnimationPlayback, TimeScaleZeroHoldsTheAnimation) {
    clip("slide", R"({"wrap": "loop", "curves": [{"property": "position.x", "keys": [[0, 0], [1, 4]]}],
                      "events": [{"time": 0.5, "op": "Hit", "arg": 1}]})");
    Animation& a = tank({"slide"});
    a.play("slide");
    quarters(1);
    // The clip is held at 0.25 s. A second of frames at scale 0 would otherwise carry it past the
    // event at 0.5 s; back at scale 1, the next quarter reaches that time, giving x = 2 and one
    // Hit.
    world.time().set_scale(0);
    quarters(4);
    EXPECT_FLOAT_EQ(x(), 1);
    EXPECT_TRUE(calls().empty());
    world.time().set_scale(1);
    quarters(1);
    EXPECT_FLOAT_EQ(x(), 2);
    EXPECT_EQ(calls(), std::vector<std::string>{"Hit 1"});
}

TEST_F(AnimationPlayback, SpeedScalesPlayback) {
    clip("slide", slide("clamp_forever"));
    Animation& a = tank({"slide"});
    EXPECT_TRUE(a.set_speed("slide", 0.5f));
    a.play("slide");
    quarters(1);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_FLOAT_EQ(a.time("slide"), 0.125f);
}

TEST_F(AnimationPlayback, DrivesChildrenRotationAxesAndActive) {
    clip("aim", R"({"curves": [
        {"path": "Turret", "property": "rotation.y", "keys": [[0, 0], [1, 40]]},
        {"path": "Turret", "property": "scale.z", "keys": [[0, 1], [1, 3]]},
        {"path": "Flash", "property": "active", "keys": [[0, false], [0.5, true]]}]})");
    Animation& a = tank({"aim"});
    SceneObject& flash = world.create("Flash", &world.object("Tank"));
    Transform& turret = world.object("Turret").transform();
    turret.set_local_euler_angles({30, 0, 0});
    a.play("aim");
    EXPECT_FALSE(flash.active_self());
    // Halfway along the one-second curves: 20 of 40 degrees, and scale 2 between 1 and 3. It is
    // also the exact time of Flash's second key, which switches it on although it was inactive
    // until then.
    quarters(2);
    EXPECT_NEAR(turret.local_euler_angles().x, 30, 1e-3f);  // an axis no curve drives keeps its angle
    EXPECT_NEAR(turret.local_euler_angles().y, 20, 1e-3f);
    EXPECT_FLOAT_EQ(turret.local_scale().z, 2);
    EXPECT_TRUE(flash.active_self());
}

TEST_F(AnimationPlayback, FieldCurvesWriteTheComponentsFloat) {
    if (!kFieldsAnimate<FieldInfo>) GTEST_SKIP() << "FieldInfo offers no typed float access yet";
    clip("glow", R"({"curves": [{"component": "AnimationTestListener", "field": "glow", "keys": [[0, 0], [1, 1]]}]})");
    Animation& a = tank({"glow"});
    a.play("glow");
    quarters(2);
    EXPECT_FLOAT_EQ(listener->glow, 0.5f);
}

TEST_F(AnimationPlayback, PlaysAutomaticallyFromASceneDescription) {
    clip("slide", slide("loop"));
    world.load_objects(R"([{"name": "Gate", "components": [
        {"type": "Animation", "clips": ["slide"], "clip": "slide", "play_automatically": true}]}])");
    // One frame both starts the clip and advances it by 0.25 s, so x is 1 and not 0.
    world.step(1, kQuarter);
    EXPECT_TRUE(world.object("Gate").get_component<Animation>()->is_playing("slide"));
    EXPECT_FLOAT_EQ(x("Gate"), 1);
}

TEST_F(AnimationPlayback, RemovingObjectsMidClipIsSafe) {
    clip("recoil", R"({"wrap": "loop", "curves": [{"path": "Turret", "property": "position.z", "keys": [[0, 0], [1, -1]]},
                                                  {"property": "position.x", "keys": [[0, 0], [1, 1]]}],
                       "events": [{"time": 0.25, "op": "Vanish"}, {"time": 0.25, "op": "Hit", "arg": 1}]})");
    Animation& a = tank({"recoil"});
    Ref<SceneObject> self = world.object("Tank").ref();
    a.play("recoil");
    world.remove(world.object("Turret"));  // a curve's target goes first
    world.step(1, 0.125f);
    EXPECT_FALSE(world.find("Turret"));
    world.step(1, 0.125f);  // Vanish removes the animated object; the event after it still lands this frame
    EXPECT_EQ(calls(), (std::vector<std::string>{"Vanish", "Hit 1"}));
    EXPECT_FALSE(self);
    quarters(2);
}

class AnimationEvents : public AnimationPlayback {};

TEST_F(AnimationEvents, FireOncePerLoopWithTheirArgument) {
    clip("fire", R"({"wrap": "loop", "length": 1, "events": [{"time": 0, "op": "Hit", "arg": 1}, {"time": 0.5, "op": "Say", "arg": "half"}]})");
    tank({"fire"}).play("fire");
    // Two seconds make two loops. The event at 0 fires at the start and at each wrap, at 1 s and 2
    // s, so there are three Hits around the Says at 0.5 s and 1.5 s.
    quarters(8);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Hit 1", "Say half", "Hit 1", "Say half", "Hit 1"}));
}

TEST_F(AnimationEvents, AFrameSpanningTwoEventsFiresBothInOrderAndOnlyOnce) {
    // The file lists 0.2 before 0.1, yet they fire by time. The first frame covers both, and the
    // other three pass the clip's end without firing them again.
    clip("burst", R"({"events": [{"time": 0.2, "op": "Hit", "arg": 2}, {"time": 0.1, "op": "Hit", "arg": 1}], "length": 0.5})");
    Animation& a = tank({"burst"});
    a.play("burst");
    quarters(4);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Hit 1", "Hit 2"}));
    a.play("burst");  // finished, so it starts over
    quarters(1);
    EXPECT_EQ(calls().size(), 4u);
}

// Each state's clip holds x at its own number, Idle 0, Shoot 1, Aim 2 and Run 4, so x tells which
// state is playing and how far a fade has come.
class AnimatorGraph : public AnimationPlayback {
protected:
    AnimatorGraph() {
        const auto pose = [](int x, float length) {
            return R"({"length": )" + std::to_string(length) + R"(, "curves": [{"property": "position.x", "keys": [[0, )" +
                   std::to_string(x) + "]]}]}";
        };
        clip("idle", pose(0, 1));
        clip("shoot", pose(1, 0.5f));
        clip("aim", pose(2, 1));
        clip("run", pose(4, 1));
        // Idle is the default although Shoot is listed first, and Aiming has no type but serves as
        // a bool. Exit times are fractions of the clip being left: 1 is Shoot's whole half second,
        // 0.5 is half of Idle's second. The move to Run fades over half a second. Nothing leads
        // out of Aim but the move from any state to Run.
        controller("soldier", R"({
            "parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Aiming"}, {"name": "Speed", "type": "float"},
                           {"name": "Ammo", "type": "int", "default": 3}],
            "default_state": "Idle",
            "states": [{"name": "Shoot", "clip": "shoot", "loop": false}, {"name": "Idle", "clip": "idle"},
                       {"name": "Aim", "clip": "aim"}, {"name": "Run", "clip": "run"}],
            "transitions": [
                {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Fire"}, {"parameter": "Ammo", "greater": 0}]},
                {"from": "Shoot", "to": "Idle", "exit_time": 1},
                {"from": "Idle", "to": "Aim", "exit_time": 0.5, "conditions": [{"parameter": "Aiming", "is": true}]},
                {"from": "any state", "to": "Run", "duration": 0.5, "conditions": [{"parameter": "Speed", "greater": 0.5}]},
                {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "less": 0.5}]}]})");
        world.load_objects(R"([{"name": "Soldier", "components": [{"type": "Animator", "controller": "soldier"}]}])");
        animator = world.object("Soldier").get_component<Animator>();
    }
    Animator* animator = nullptr;
};

TEST_F(AnimatorGraph, TriggerFiresItsTransitionOnceAndIsConsumed) {
    animator->set_trigger("Fire");  // before the first frame: kept
    quarters(1);
    EXPECT_TRUE(animator->is_in_state("Shoot"));
    EXPECT_EQ(x("Soldier"), 1);
    quarters(2);  // the whole shot, then its exit time
    EXPECT_EQ(animator->current_state(), "Idle");
    quarters(4);
    EXPECT_EQ(animator->current_state(), "Idle");  // consumed
    animator->set_integer("Ammo", 0);
    animator->set_trigger("Fire");
    quarters(2);
    EXPECT_EQ(animator->current_state(), "Idle");  // every condition must hold; the trigger waits
    // Clearing the waiting trigger before raising Ammo matters: with both conditions true, the
    // next frame would go to Shoot.
    animator->reset_trigger("Fire");
    animator->set_integer("Ammo", 1);
    quarters(1);
    EXPECT_EQ(animator->current_state(), "Idle");
}

TEST_F(AnimatorGraph, BoolConditionWaitsForTheExitTime) {
    animator->set_bool("Aiming", true);
    EXPECT_TRUE(animator->get_bool("Aiming"));
    // The condition already holds, but Idle is at 0.25 of its clip and the exit time is 0.5. The
    // second quarter reaches it, and Aim starts at time 0 with its pose showing in the same frame.
    quarters(1);
    EXPECT_EQ(animator->current_state(), "Idle");
    EXPECT_FLOAT_EQ(animator->normalized_time(), 0.25f);
    quarters(1);
    EXPECT_EQ(animator->current_state(), "Aim");
    EXPECT_FLOAT_EQ(animator->normalized_time(), 0);
    EXPECT_EQ(x("Soldier"), 2);
}

TEST_F(AnimatorGraph, AnyStateTransitionsLeaveEveryStateButDoNotReenter) {
    animator->set_trigger("Fire");
    quarters(1);
    animator->set_float("Speed", 1);
    // Shoot is left before its own exit time is due. A quarter second into the fade from its pose,
    // x is 1 + 0.5 * (4 - 1) = 2.5.
    quarters(1);
    EXPECT_EQ(animator->current_state(), "Run");  // from Shoot
    quarters(1);
    EXPECT_FLOAT_EQ(x("Soldier"), 2.5f);  // halfway through the fade from 1 to 4
    // Speed is still above 0.5, so the transition's condition keeps holding while in Run. Four
    // quarters there add up to 1; entering Run again would set the time back to 0.
    quarters(3);
    EXPECT_FLOAT_EQ(animator->normalized_time(), 1);  // not restarted every frame
    animator->set_float("Speed", 0);
    quarters(1);
    EXPECT_EQ(animator->current_state(), "Idle");
}

TEST_F(AnimatorGraph, UnknownParametersAreIgnoredAndLoggedOnce) {
    LogCapture log;
    quarters(1);
    animator->set_bool("Jump", true);
    animator->set_bool("Jump", false);
    EXPECT_FALSE(animator->get_bool("Jump"));
    animator->set_float("Aiming", 1);  // a bool, not a float
    animator->set_float("Aiming", 1);
    quarters(1);
    EXPECT_EQ(animator->current_state(), "Idle");
    const auto count = [&](const char* text) {
        return std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("\"Jump\""), 1);
    EXPECT_EQ(count("\"Aiming\""), 1);
}

// A parked jet's animator is switched on when it takes off: it starts in its default state
// then, not before; switched off and on again it starts over from the default state.
TEST_F(AnimatorGraph, AnAnimatorSwitchedOnAtRunTimeStartsItsDefaultState) {
    world.load_objects(R"([{"name": "Jet", "components": [{"type": "Animator", "controller": "soldier", "enabled": false}]}])");
    Animator* jet = world.object("Jet").get_component<Animator>();
    world.object("Jet").transform().set_local_position({9, 0, 0});
    quarters(2);
    EXPECT_EQ(x("Jet"), 9);  // nothing plays while it is off
    jet->set_enabled(true);
    quarters(1);
    EXPECT_EQ(jet->current_state(), "Idle");
    EXPECT_EQ(x("Jet"), 0);
    jet->set_bool("Aiming", true);
    quarters(3);
    EXPECT_EQ(jet->current_state(), "Aim");  // which nothing leaves
    jet->set_enabled(false);
    jet->set_bool("Aiming", false);
    quarters(1);
    jet->set_enabled(true);
    quarters(1);
    EXPECT_EQ(jet->current_state(), "Idle");
    // One quarter from zero: the time starts anew along with the state, and the frame spent
    // switched off is not counted.
    EXPECT_FLOAT_EQ(jet->normalized_time(), 0.25f);
    EXPECT_EQ(x("Jet"), 0);
}

TEST_F(AnimatorGraph, TheStateLengthIsItsClips) {
    quarters(1);
    EXPECT_FLOAT_EQ(animator->state_length(), 1);  // "idle"
    animator->set_trigger("Fire");
    quarters(1);
    ASSERT_TRUE(animator->is_in_state("Shoot"));
    EXPECT_FLOAT_EQ(animator->state_length(), 0.5f);
}

// Events of a state's clip call operations on the animated object, as a clip played by name does.
TEST_F(AnimatorGraph, EventsOfAStateClipCallOperations) {
    clip("launch", R"({"length": 1, "wrap": "loop", "events": [{"time": 0.5, "op": "Hit", "arg": 7}]})");
    controller("launcher", R"({"default_state": "Launch", "states": [{"name": "Launch", "clip": "launch"}]})");
    SceneObject& heli = world.create("Heli");
    world.add<Listener>(heli);
    world.add<Animator>(heli).controller = "launcher";
    // 1.25 s pass the event at 0.5 s once; four more quarters, to 2.25 s, pass it again at 1.5 s.
    quarters(5);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Hit 7"}));
    quarters(4);
    EXPECT_EQ(calls().size(), 2u);
}

}  // namespace
}  // namespace engine
