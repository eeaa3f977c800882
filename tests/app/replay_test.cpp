// Recording a run and playing it back: a seeded stage 1 autoplay takes the same course
// every time, its recording replays it to the same state headless and in a window, and a
// damaged recording is refused with the file, the line and what is wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "run_separ.h"

namespace {

using app::test::RunResult;
using app::test::run_separ;
using app::test::TempDir;

std::string hash_of(const std::string& out, const char* which) {
    const std::regex line(std::string(which) + " hash: ([0-9a-f]{16})");
    std::smatch m;
    return std::regex_search(out, m, line) ? m[1].str() : std::string();
}

std::string contents(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 10 s of stage 1: the autoplay has turned, fired, destroyed targets and won by then.
const std::string kStageOne = "--headless --scene stage1 --autoplay --seed 7 --frames 600";

TEST(Replay, ASeededStageTakesTheSameCourseTwiceAndItsRecordingReplaysIt) {
    TempDir dir("replay");
    const RunResult first = run_separ(kStageOne + " --data-dir " + (dir / "a") + " --record " + (dir / "a.rec"));
    const RunResult second = run_separ(kStageOne + " --data-dir " + (dir / "b") + " --record " + (dir / "b.rec"));
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(second.code, 0) << second.out;
    const std::string state = hash_of(first.out, "state");
    ASSERT_FALSE(state.empty()) << first.out;
    EXPECT_EQ(hash_of(second.out, "state"), state);
    EXPECT_EQ(hash_of(second.out, "store"), hash_of(first.out, "store"));
    EXPECT_EQ(contents(dir / "b.rec"), contents(dir / "a.rec"));  // the same input, frame by frame

    // The recording holds the autoplay's clicks; played back without any autoplay it
    // reaches the same scene state and stored values.
    const std::string recording = contents(dir / "a.rec");
    EXPECT_NE(recording.find(" mouse-down 0\n"), std::string::npos);
    EXPECT_NE(recording.find("\nend 600\n"), std::string::npos);
    const RunResult replay = run_separ("--headless --replay " + (dir / "a.rec") + " --data-dir " + (dir / "c"));
    ASSERT_EQ(replay.code, 0) << replay.out;
    EXPECT_EQ(replay.out.find("autoplay:"), std::string::npos) << replay.out;
    EXPECT_EQ(hash_of(replay.out, "state"), state);
    EXPECT_EQ(hash_of(replay.out, "store"), hash_of(first.out, "store"));

    // One frame fewer is another state: the hash follows what moves.
    const std::string shorter = std::regex_replace(kStageOne, std::regex("600"), "599");
    EXPECT_NE(hash_of(run_separ(shorter + " --data-dir " + (dir / "d")).out, "state"), state);

    // A run that crashed leaves no end line: its recording still plays what it holds.
    std::ofstream(dir / "cut.rec") << recording.substr(0, recording.find("end 600"));
    const RunResult cut = run_separ("--headless --replay " + (dir / "cut.rec"));
    EXPECT_EQ(cut.code, 0) << cut.out;
    EXPECT_NE(cut.out.find("the recording has no end line"), std::string::npos) << cut.out;
}

// The outcome and score are the recorded run's too, headless and in a window (there a
// few seconds: the window keeps the pace of its display). (The display libraries keep
// allocations to the end, which a leak checker would report as ours.)
TEST(Replay, AWonStageReplaysToItsOutcomeAndScoreAndAWindowReplaysTheSameCourse) {
    TempDir dir("replay-win");
    const RunResult run = run_separ("--headless --scene stage1 --autoplay=touch --seed 3 --seconds 300 --data-dir " +
                                    (dir / "a") + " --record " + (dir / "won.rec"));
    ASSERT_EQ(run.code, 0) << run.out;
    const std::regex outcome("stage outcome: stage1 won at [0-9.]+ s, score [0-9]+");
    std::smatch recorded;
    ASSERT_TRUE(std::regex_search(run.out, recorded, outcome)) << run.out;
    const RunResult headless = run_separ("--headless --replay " + (dir / "won.rec"));
    EXPECT_NE(headless.out.find(recorded.str()), std::string::npos) << headless.out;
    EXPECT_EQ(hash_of(headless.out, "state"), hash_of(run.out, "state"));
    EXPECT_EQ(hash_of(headless.out, "store"), hash_of(run.out, "store"));

    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const RunResult start = run_separ("--headless --scene stage1 --autoplay=touch --seed 3 --frames 180 --data-dir " +
                                      (dir / "b") + " --record " + (dir / "start.rec"));
    ASSERT_EQ(start.code, 0) << start.out;
    std::string out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        out = run_separ("--replay " + (dir / "start.rec"),
                        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x720x24' ")
                  .out;
        if (out.find("no display was found") == std::string::npos) break;
    }
    if (out.find("no display was found") != std::string::npos) GTEST_SKIP() << "no window: " << out;
    EXPECT_EQ(hash_of(out, "state"), hash_of(start.out, "state")) << out;
}

TEST(Replay, ADamagedRecordingIsRefusedNamingTheFileTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* says;
    };
    const std::string head = "separ-replay 1\nseed 7\nscene stage1\nscreen 1280 720 96\n";
    const Case cases[] = {
        {"", "the file is empty"},
        {"separ-save 1\n", "line 1: not a recording"},
        {"separ-replay 2\n", "line 1: format version not 1"},
        {"separ-replay 1\nscene stage1\nscreen 1280 720 96\n0 dt 0.0166\nend 5\n", "line 4: a frame before the seed"},
        {"separ-replay 1\nseed -4\n", "line 2: expected the seed"},
        {"separ-replay 1\nseed 7\nscene stage1\nscreen 1280 10 96\n", "line 4: expected the screen height"},
        {"separ-replay 1\nseed 7\nscene stage1\n", "it lacks its screen line"},
        {"0 dt 0.0166\n3 mouse-fly 1 2\nend 5\n", "line 6: unknown input event \"mouse-fly\""},
        {"0 dt 0.0166\n3 mouse-move 10 x\nend 5\n", "line 6: expected a y position, got \"x\""},
        {"0 dt 0.0166\n3 mouse-down 0 1 2 3\nend 5\n", "line 6: unexpected \"3\" at the end of the line"},
        {"0 dt 0.0166\n5 key-down a\n3 key-up a\nend 9\n", "line 7: frame 3 after frame 5"},
        {"0 dt 7\nend 9\n", "line 5: the frame time must be from 0 to 1 s"},
        {"0 touch-down 99 1 2\nend 9\n", "line 5: expected the finger"},
        {"0 key-down a%2\nend 9\n", "line 5: bad escape in a key or button name"},
        {"0 dt 0.0166\nend 9\n2 key-down a\n", "line 7: nothing may follow the end line"},
        {"0 dt 0.0166\n4 key-down a\nend 3\n", "line 7: the end comes before the last recorded frame 4"},
        {"store number Coins 5\n", "line 5: a stored value is \"int\" or \"text\""},
        {"0 dt 0.0166\nstore int Coins 5\n", "line 6: \"store\" after the first frame"},
        {"walk 3\n", "line 5: unknown line kind \"walk\""},
    };
    TempDir dir("replay-bad");
    int i = 0;
    for (const Case& c : cases) {
        const std::string text = c.text;
        const std::string file = dir / ("bad" + std::to_string(i++) + ".rec");
        std::ofstream(file) << (text.empty() || text.rfind("separ-", 0) == 0 ? text : head + text);
        const RunResult r = run_separ("--headless --replay " + file);
        EXPECT_EQ(r.code, 1) << c.says << ": " << r.out;
        EXPECT_NE(r.out.find("replay " + file), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.says << ": " << r.out;
    }
}

// A replay brings its own seed, scene, screen and input; the campaign plays through the
// menus from the start and needs the autoplay to play with.
TEST(Replay, OptionsThatAReplayOrTheCampaignCannotTakeAreUsageErrors) {
    TempDir dir("replay-options");
    const std::string file = dir / "some.rec";
    std::ofstream(file) << "separ-replay 1\nseed 1\nscene stage1\nscreen 1280 720 96\nend 1\n";
    for (const std::string& args : std::initializer_list<std::string>
         {"--replay " + file + " --scene stage1", "--replay " + file + " --seed 3", "--replay " + file + " --autoplay",
          "--replay " + file + " --record " + (dir / "other.rec"), "--replay " + file + " --frames 10",
          "--replay " + file + " --size 640x480", "--replay " + (dir / "missing.rec"), std::string("--campaign"),
          "--campaign --autoplay --scene stage1"}) {
        const RunResult r = run_separ("--headless " + args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.out;
    }
    EXPECT_EQ(run_separ("--headless --replay " + file).code, 0);
}

}  // namespace
