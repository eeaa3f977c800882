/*
 * Checks animation data from its JSON text to the values and events it yields. The first tests
 * work on clips in memory: curves are sampled, clip time is wrapped, and the events crossed
 * between two times are collected. The rest cover loading, where a fault must raise a LoadError
 * that starts with the file's path and then names the JSON path at fault. Those tests write files
 * to a temporary folder and read them through AnimationLibrary. Since the library keeps what it
 * has loaded, each faulty file is read with a new library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/clip_file.h"
#include "engine/animation/library.h"
#include "engine/errors.h"
#include "engine/registry.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A component with a single animatable float, for curves that drive a component's field instead of
// a built-in property. The tests that need it register it themselves, so each can run alone.
struct Lamp : Component {
    float glow = 0;
    static void describe(Describe<Lamp>& d) { d.field("glow", &Lamp::glow); }
};

// Parses a clip without touching the disk; the last two arguments only stand for its name and
// file. Text that is not JSON throws from nlohmann's parser here, not as a LoadError, so malformed
// text is tested through the library.
AnimationClip clip_from(const std::string& text) { return parse_clip(nlohmann::json::parse(text), "test", "test.json"); }

// A throw-away assets folder.
class TempAssets {
public:
    // The process id separates test processes running at the same time, and the counter separates
    // folders made within one process. Creating the controllers folder also creates the animations
    // folder above it.
    TempAssets() : dir_(fs::temp_directory_path() / ("separ-anim-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
        fs::create_directories(dir_ / "animations" / "controllers");
    }
    // Runs even when a failed ASSERT leaves the test early, so no folder is left behind.
    ~TempAssets() { fs::remove_all(dir_); }
    // Replaces a file's earlier content. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before a library opens it.
    void write(const std::string& rel, const std::string& text) const { std::ofstream(dir_ / rel) << text; }
    const fs::path& dir() const { return dir_; }

private:
    static inline int next_ = 0;
    fs::path dir_;
};

// Samples the curve directly, with no wrap mode involved, so times outside the keys hold the
// nearest end value.
TEST(AnimationCurve, SamplesAtKeysBetweenThemAndBeyondTheEnds) {
    struct Case {
        const char* curve;
        float time, expected;
    };
    // Linear: at 2.5 the curve is three quarters of the way from 2 to 6, giving 5. Smooth with
    // flat ends follows 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625. With three keys the
    // middle one has slope 1: at 0.5 that takes 0.125 off the halfway value and gives 0.375, and
    // at 1.5 it adds 0.125 to give 1.625.
    const Case cases[] = {
        {R"({"property": "position.x", "keys": [[1, 2], [3, 6]]})", 1, 2},
        {R"({"property": "position.x", "keys": [[1, 2], [3, 6]]})", 2.5f, 5},
        {R"({"property": "position.x", "keys": [[1, 2], [3, 6]]})", 0, 2},  // before the first key
        {R"({"property": "position.x", "keys": [[1, 2], [3, 6]]})", 9, 6},  // after the last
        // Two smooth keys ease in and out.
        {R"({"property": "position.x", "interpolation": "smooth", "keys": [[0, 0], [1, 1]]})", 0.25f, 0.15625f},
        {R"({"property": "position.x", "interpolation": "smooth", "keys": [[0, 0], [1, 1]]})", 0.5f, 0.5f},
        // An interior key takes the slope between its neighbours (1 here); the ends are flat.
        {R"({"property": "position.x", "interpolation": "smooth", "keys": [[0, 0], [1, 1], [2, 2]]})", 1, 1},
        {R"({"property": "position.x", "interpolation": "smooth", "keys": [[0, 0], [1, 1], [2, 2]]})", 0.5f, 0.375f},
        {R"({"property": "position.x", "interpolation": "smooth", "keys": [[0, 0], [1, 1], [2, 2]]})", 1.5f, 1.625f},
        // Active steps: the last key at or before the time holds.
        {R"({"property": "active", "keys": [[0, true], [1, false]]})", 0.99f, 1},
        {R"({"property": "active", "keys": [[0, true], [1, false]]})", 1, 0},
    };
    for (const Case& c : cases) {
        // The table holds bare curves, so each is wrapped in a minimal clip. No length is given,
        // and it is taken from the keys.
        const AnimationClip clip = clip_from(std::string(R"({"curves": [)") + c.curve + "]}");
        EXPECT_NEAR(clip.curves[0].sample(c.time), c.expected, 1e-5f) << c.curve << " at " << c.time;
    }
}

// Maps a running time to a time within a clip of length 2. At exactly 2, Loop is already back at
// 0, while PingPong is at its turning point and still gives 2; at 3 it is on the way back at 1.
// Negative time wraps too, so -0.5 in Loop becomes 1.5.
TEST(AnimationCurve, WrapModesAtAndPastTheEnd) {
    AnimationClip clip;
    clip.length = 2;
    struct Case {
        WrapMode mode;
        double time;
        float expected;
    };
    const Case cases[] = {
        {WrapMode::Once, 2, 2},         {WrapMode::Once, 3, 2},
        {WrapMode::Loop, 2, 0},         {WrapMode::Loop, 2.5, 0.5f},     {WrapMode::Loop, -0.5, 1.5f},
        {WrapMode::PingPong, 2, 2},     {WrapMode::PingPong, 3, 1},      {WrapMode::PingPong, 4, 0},
        {WrapMode::ClampForever, 10, 2},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(clip.local_time(c.time, c.mode), c.expected) << int(c.mode) << " at " << c.time;
    clip.length = 0;  // a single pose: nothing to divide by
    EXPECT_EQ(clip.local_time(5, WrapMode::Loop), 0);
    EXPECT_EQ(clip.local_time(5, WrapMode::PingPong), 0);
}

TEST(AnimationCurve, EventsMetOncePerPassInTheOrderMet) {
    const AnimationClip clip = clip_from(R"({"length": 1, "events": [
        {"time": 0, "op": "A"}, {"time": 0.5, "op": "B"}, {"time": 1, "op": "C"}]})");
    struct Case {
        WrapMode mode;
        double from, to;
        bool include_from;
        std::string expected;
    };
    // Loop from 0.75 to 2.25 meets C and A at 1, B at 1.5, then C and A at 2. PingPong over the
    // same range meets C once at the turn, B at 1.5 on the way back and A at 2. Running backwards
    // from 0.25, A comes first at 0, then C as the end of the previous pass, then B at -0.5.
    const Case cases[] = {
        {WrapMode::Once, 0, 0.5, true, "AB"},
        {WrapMode::Once, 0, 0.5, false, "B"},
        {WrapMode::Once, 0.5, 3, false, "C"},
        {WrapMode::ClampForever, 1, 2, false, ""},  // held at the end: nothing new
        {WrapMode::Loop, 0.75, 2.25, false, "CABCA"},  // the end of a pass and the start of the next are both met
        {WrapMode::PingPong, 0.75, 2.25, false, "CBA"},  // a turn is one moment
        {WrapMode::Loop, 0.25, -0.75, false, "ACB"},   // backwards
    };
    for (const Case& c : cases) {
        // A new list for each case, so events from one range cannot appear in the next.
        std::vector<const AnimationEvent*> met;
        clip.crossed_events(c.mode, c.from, c.to, c.include_from, met);
        std::string ops;
        for (const AnimationEvent* e : met) ops += e->op;
        EXPECT_EQ(ops, c.expected) << int(c.mode) << " from " << c.from << " to " << c.to;
    }
}

// Without a length the clip ends at the latest key or event: the keys reach 0.5 and the late event
// 0.75. The events are listed out of order on purpose, to show that loading sorts them.
TEST(AnimationClipFile, ReadsCurvesEventsAndDefaults) {
    registry().add<Lamp>("AnimationTestLamp");
    const AnimationClip clip = clip_from(R"({"wrap": "ping_pong", "curves": [
        {"path": "Barrel/Tip", "property": "rotation.z", "keys": [[0, 0], [0.5, 90]]},
        {"component": "AnimationTestLamp", "field": "glow", "keys": [[0.25, 1]]}],
        "events": [{"time": 0.75, "op": "Late", "arg": "x"}, {"time": 0.1, "op": "Early", "arg": 2}]})");
    EXPECT_EQ(clip.wrap, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip.length, 0.75f);  // the last key or event
    ASSERT_EQ(clip.curves.size(), 2u);
    EXPECT_EQ(clip.curves[0].path, "Barrel/Tip");
    EXPECT_EQ(clip.curves[0].property, Property::RotationZ);
    EXPECT_EQ(clip.curves[1].property, Property::Field);
    // A component curve refers to the field as the registry describes it, so the component must be
    // registered before the clip is parsed.
    EXPECT_EQ(clip.curves[1].field, registry().find("AnimationTestLamp")->field("glow"));
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].op, "Early");  // by time
    EXPECT_EQ(clip.events[0].arg, Value(2));
    EXPECT_EQ(clip.events[1].arg, Value(std::string("x")));
}

// Each row has one fault and the start of the message expected for it. Unknown keys count as
// faults, so a misspelt "lenght" is reported instead of being ignored. Where two entries clash, as
// with equal key times or two curves for one property, the later one is blamed.
TEST(AnimationClipFile, FaultsNameTheFileAndTheJsonPath) {
    // Without this, the row with the unknown field "dim" would already fail at its component and
    // never reach the field check.
    registry().add<Lamp>("AnimationTestLamp");
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"lenght": 1})", "/lenght: unknown key"},
        {R"({"wrap": "bounce"})", "/wrap: expected one of: once, loop"},
        {R"({"length": "long"})", "/length: expected a number"},
        {R"({"length": 0.5, "events": [{"time": 1, "op": "A"}]})", "/length: expected a length that holds"},
        {R"({"curves": {"property": "position.x"}})", "/curves: expected an array"},
        {R"({"curves": [{"property": "position.w", "keys": [[0, 1]]}]})", "/curves/0/property: expected one of"},
        {R"({"curves": [{"property": "position.x", "keys": [[0, "a"]]}]})", "/curves/0/keys/0/1: expected a number"},
        {R"({"curves": [{"property": "position.x", "keys": [[0, 1], [0, 2]]}]})", "/curves/0/keys/1/0: expected a time after"},
        {R"({"curves": [{"property": "position.x", "keys": [[-1, 1]]}]})", "/curves/0/keys/0/0: expected a time of 0 or more"},
        {R"({"curves": [{"property": "position.x", "keys": []}]})", "/curves/0/keys: expected at least one key"},
        {R"({"curves": [{"property": "active", "keys": [[0, 1]]}]})", "/curves/0/keys/0/1: expected true or false"},
        {R"({"curves": [{"keys": [[0, 1]]}]})", "/curves/0: expected either \"property\""},
        {R"({"curves": [{"component": "Nope", "field": "glow", "keys": [[0, 1]]}]})", "/curves/0/component: expected a registered"},
        {R"({"curves": [{"component": "AnimationTestLamp", "field": "dim", "keys": [[0, 1]]}]})", "/curves/0/field: expected a field"},
        {R"({"curves": [{"property": "scale.y", "keys": [[0, 1]]}, {"property": "scale.y", "keys": [[0, 2]]}]})",
         "/curves/1: a second curve"},
        {R"({"events": [{"time": 0.1}]})", "/events/0/op: missing"},
        {R"({"events": [{"time": 0.1, "op": "A", "arg": [1]}]})", "/events/0/arg: expected a number, true/false"},
        {R"({"events": [)", "malformed JSON"},
    };
    TempAssets assets;
    const std::string file = (assets.dir() / "animations" / "bad.json").string();
    for (const Case& c : cases) {
        assets.write("animations/bad.json", c.json);
        // A new library for each row, because the same file name is reused with different content.
        AnimationLibrary library(assets.dir());
        try {
            library.clip("bad");
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const LoadError& e) {
            const std::string what = e.what();
            // A match at position 0 means the message begins with the full path. The expected text
            // may come anywhere after it.
            EXPECT_EQ(what.rfind(file, 0), 0u) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

// The same check for controller files, whose states refer to clips and whose transitions refer to
// states and parameters.
TEST(AnimatorControllerFile, FaultsNameTheFileAndTheJsonPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // A valid states fragment that replaces the % in a row, so the row shows little beyond its
    // fault. Rows about the states themselves spell them out.
    const char* idle = R"("states": [{"name": "Idle", "clip": "still"}])";
    // A transition needs conditions or an exit time, so the row with the unknown state Nowhere has
    // an exit time to get past that check. "any state" is accepted as a source, which leaves the
    // unknown parameter as the fault. Armed has no type and is treated as a bool, so "greater" is
    // refused for it.
    const Case cases[] = {
        {R"({"states": []})", "/states: expected at least one state"},
        {R"({"states": [{"name": "Idle", "clip": "missing"}]})", "/states/0/clip: expected a clip"},
        {R"({"states": [{"name": "Idle", "clip": "still", "speed": "fast"}]})", "/states/0/speed: expected a number"},
        {R"({"parameters": [{"name": "Fire", "type": "trigger", "default": true}], %})", "/parameters/0/default"},
        {R"({"parameters": [{"name": "N", "type": "int", "default": 1.5}], %})", "/parameters/0/default: expected a whole"},
        {R"({%, "default_state": "Run"})", "/default_state: expected a state"},
        {R"({%, "transitions": [{"from": "Idle", "to": "Idle"}]})", "/transitions/0: a transition needs conditions"},
        {R"({%, "transitions": [{"from": "Nowhere", "to": "Idle", "exit_time": 1}]})", "/transitions/0/from: expected a state"},
        {R"({%, "transitions": [{"from": "any state", "to": "Idle", "conditions": [{"parameter": "Jump"}]}]})",
         "/transitions/0/conditions/0/parameter: expected a parameter"},
        {R"({"parameters": [{"name": "Speed", "type": "float"}], %,
             "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "Speed", "is": true}]}]})",
         "/transitions/0/conditions/0: a number condition takes one of"},
        {R"({"parameters": [{"name": "Armed"}], %,
             "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "Armed", "greater": 1}]}]})",
         "/transitions/0/conditions/0: a bool condition takes \"is\""},
    };
    TempAssets assets;
    // The clip that the Idle state uses must exist, or rows with other faults would fail at the
    // clip first.
    assets.write("animations/still.json", R"({"curves": [{"property": "position.x", "keys": [[0, 0]]}]})");
    const std::string file = (assets.dir() / "animations" / "controllers" / "bad.json").string();
    for (const Case& c : cases) {
        std::string json = c.json;
        if (auto at = json.find('%'); at != std::string::npos) json.replace(at, 1, idle);
        assets.write("animations/controllers/bad.json", json);
        AnimationLibrary library(assets.dir());
        try {
            library.controller("bad");
            ADD_FAILURE() << "loaded: " << json;
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(file, 0), 0u) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

// A loaded clip is kept: the second request returns the same pointer although the file no longer
// holds JSON. A name without a file gives null instead of an error, unlike a file with faults.
TEST(AnimationClipFile, LibraryLoadsOnceAndStaysInItsFolder) {
    TempAssets assets;
    assets.write("animations/nod.json", R"({"curves": [{"property": "rotation.x", "keys": [[0, 0], [1, 10]]}]})");
    AnimationLibrary library(assets.dir());
    const AnimationClip* nod = library.clip("nod");
    ASSERT_NE(nod, nullptr);
    assets.write("animations/nod.json", "not read again");
    EXPECT_EQ(library.clip("nod"), nod);
    EXPECT_EQ(library.clip("nope"), nullptr);
    // This path leads back to the existing nod file, so null here comes from refusing the name and
    // not from a missing file.
    EXPECT_EQ(library.clip("../animations/nod"), nullptr);
}

// The shipped clips name game components too: the game-level test with everything registered
// loads them (tests/app/shipped_clips_test.cpp).

}  // namespace
}  // namespace engine
