/*
 * Starts the built game as a child process through the shell and judges it by what a user gets:
 * the exit code, the printed text and the files left in its data directory. The fixture supplies
 * that directory and deletes it after each test. Three exit codes are told apart: 0 for a
 * completed run or help, 1 for a run that failed, and 2 for arguments that were refused. One test
 * skips the process and calls the option parser directly, because it checks parsed values rather
 * than printed text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/options.h"
#include "engine/store.h"

namespace {

// A code of -1 means there was no normal exit: either the pipe could not be opened or the shell
// process was ended by a signal.
struct RunResult {
    int code;
    std::string out;
};

// Runs the game binary with arguments, capturing standard output and error.
RunResult run_separ(const std::string& args, const std::string& wrapper = "") {
    // The wrapper is joined to the binary's path with nothing between them, so a non-empty one has
    // to end in a space.
    std::string cmd = wrapper + SEPAR_BINARY;
    // The shell splits and unquotes the arguments, which is how '' in a test case reaches the game
    // as an empty argument. Paths put into args must therefore contain no spaces or shell
    // characters.
    cmd.append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    RunResult r{-1, ""};
    if (!p) return r;
    // A line longer than 511 characters arrives in several pieces, which the loop joins again
    // unchanged.
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    // This waits for the child to end and yields a wait status, not the exit code itself. On Linux
    // an exit with 2 comes back as 512, which WEXITSTATUS turns into 2.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class Cli : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the same path, so each relies on the previous TearDown for a fresh start.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("separ-cli-" + std::to_string(getpid()));
    // A test that never created the directory is fine here, since remove_all does not treat a
    // missing path as an error.
    void TearDown() override { std::filesystem::remove_all(data); }
};

TEST_F(Cli, HeadlessRunPrintsTheSceneItEndedIn) {
    // Start-up loader, then the splash, then the main menu.
    RunResult r = run_separ("--headless --seconds 6 --seed 3 --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene: MY_UI"), std::string::npos) << r.out;
    // The name is given in lower case and reported as StageBuy, so the lookup ignores letter case.
    r = run_separ("--headless --frames 2 --scene stagebuy --data-dir " + data.string());
    EXPECT_NE(r.out.find("scene: StageBuy"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(data / "settings.db"));
}

TEST_F(Cli, BadArgumentsGiveUsageAndExitCode2) {
    struct Case {
        const char* args;
        const char* message;  // what the first line says
    };
    // Each message is matched as a substring, so the shorter ones pin only the start of the
    // wording. Limits are probed one step outside: 0 and 5184001 for frames, -1 and 4294967296 for
    // the seed. The 23-digit frame count does not fit in 64 bits and must still give the range
    // message.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames -3", "--frames: expected a whole number from 1 to 5184000, got \"-3\""},
        {"--frames 0", "--frames: expected a whole number from 1 to 5184000, got \"0\""},
        {"--frames 5184001", "--frames: expected a whole number from 1 to 5184000"},
        {"--frames 99999999999999999999999", "--frames: expected a whole number from 1 to 5184000"},
        {"--frames x", "--frames: expected a whole number"},
        {"--frames 3 --seconds 2", "excludes"},
        {"--seconds nan", "--seconds: expected a number of seconds above 0 up to 86400, got \"nan\""},
        {"--seconds inf", "--seconds: expected a number of seconds above 0 up to 86400, got \"inf\""},
        {"--seconds 1e300", "--seconds: expected a number of seconds above 0 up to 86400"},
        {"--seconds 0", "--seconds: expected a number of seconds above 0"},
        {"--seed", "--seed"},
        {"--seed -1", "--seed: expected a whole number from 0 to 4294967295, got \"-1\""},
        {"--seed 4294967296", "--seed: expected a whole number from 0 to 4294967295"},
        {"--scene --headless", "--scene: expected a value, got the option \"--headless\""},
        {"--data-dir --frames 3", "--data-dir: expected a value, got the option \"--frames\""},
        {"--data-dir ''", "--data-dir: expected a value, got an empty one"},
        {"--scene-file /no/such/file.json", "--scene-file"},
        {"--scene stage1 --scene-file /etc/hostname", "excludes"},
        {"--max-file-mb 0", "--max-file-mb: expected a whole number from 1 to 4096"},
        {"--size 100", "--size: expected a width and height from 16 to 8192 each, written WxH, got \"100\""},
        {"--size 0x0", "--size: expected a width and height"},
        {"--size 99999x10", "--size: expected a width and height"},
        {"--size 64x64x", "--size: expected a width and height"},
        {"--autoplay=sideways", "--autoplay"},
        {"--autoplay Touch", "--autoplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_separ(c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        // Only the first line is searched for the message, because the usage text after it names
        // options too and could match by itself. Without a newline, find gives npos and the whole
        // output is taken.
        const std::string first = r.out.substr(0, r.out.find('\n'));
        EXPECT_NE(first.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << r.out;  // then the usage
        EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    }
    const RunResult help = run_separ("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("{mouse,touch}"), std::string::npos) << help.out;
}

// --scene names a scene of the build list only; a file anywhere comes with --scene-file.
TEST_F(Cli, ScenesComeFromTheBuildListOrAFileNamedAsSuch) {
    RunResult r = run_separ("--headless --frames 1 --scene ../scenes/stage1 --data-dir " + data.string());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("--scene: no scene \"../scenes/stage1\" in the build list"), std::string::npos) << r.out;
    // An output file stream does not create directories, and the refused run above is not relied
    // on to have made this one.
    std::filesystem::create_directories(data);
    const auto file = data / "mine.json";
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the game reads it.
    std::ofstream(file) << R"({"name": "Mine", "objects": [{"name": "Thing"}]})";
    r = run_separ("--headless --frames 1 --scene-file " + file.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene: Mine"), std::string::npos) << r.out;
    // 1e400 is well-formed JSON but exceeds the largest double, about 1.8e308. The arguments are
    // valid this time, so the expected code is 1, not 2.
    std::ofstream(file) << R"({"name": "Mine", "objects": [{"name": "Thing", "position": [1e400, 0, 0]}]})";
    r = run_separ("--headless --frames 1 --scene-file " + file.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("mine.json: /objects/0/position/0: expected a number within the range of a double"),
              std::string::npos) << r.out;
}

TEST_F(Cli, WithoutADisplayItSaysHowToPlayAndFails) {
    const RunResult r = run_separ("--frames 1 --data-dir " + data.string(), "env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("separ: no display was found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--screenshot"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("XDG"), std::string::npos) << r.out;  // the back ends' own complaints stay out
    EXPECT_EQ(r.out.find("scene:"), std::string::npos) << r.out;  // nothing was played
}

// The autoplay plays with the mouse unless told to use touches; without the option it
// does not play at all.
TEST(CliOptions, AutoplayTakesAnOptionalHand) {
    struct Case {
        std::vector<const char*> args;
        std::optional<app::PlayInput> autoplay;
    };
    // A separate word after --autoplay is taken as its value, as with touch, but a following
    // option such as --headless is left alone and the mouse is used.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--autoplay"}, app::PlayInput::Mouse},
        {{"--autoplay", "--headless"}, app::PlayInput::Mouse},
        {{"--autoplay=touch"}, app::PlayInput::Touch},
        {{"--autoplay", "touch"}, app::PlayInput::Touch},
        {{"--autoplay=mouse"}, app::PlayInput::Mouse},
    };
    for (const Case& c : cases) {
        // The first entry stands for the program name, as in a real argument vector.
        std::vector<const char*> argv{"separ"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const app::ParseResult r = app::parse_options(static_cast<int>(argv.size()), argv.data());
        // An exit code of -1 means parsing succeeded and the program should carry on.
        EXPECT_EQ(r.exit_code, -1) << argv.size();
        EXPECT_EQ(r.options.autoplay, c.autoplay) << argv.size();
    }
}

// The sound libraries print their own complaints when there is no card; the game says it once.
TEST_F(Cli, WithoutASoundCardOneLineSaysSo) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    if (std::filesystem::exists("/proc/asound/card0")) GTEST_SKIP() << "this machine has a sound card";
    // The leak setting is appended last so that it overrides an earlier one in the same variable,
    // while the caller's other settings stay.
    const RunResult r = run_separ("--frames 30 --data-dir " + data.string(),
                                  "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a ");
    if (r.out.find("no display was found") != std::string::npos) GTEST_SKIP() << "no display reached: " << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
    size_t lines = 0;
    // Searching again from one past the last match makes the loop move on and end.
    for (size_t at = r.out.find("no sound device"); at != std::string::npos; at = r.out.find("no sound device", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << r.out;
}

TEST_F(Cli, AnUnknownSceneIsNamedAndFails) {
    RunResult r = run_separ("--headless --frames 1 --scene NoSuchScene --data-dir " + data.string());
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("NoSuchScene"), std::string::npos) << r.out;
}

// A stage chosen on the command line with a fresh store starts with the first-run stock:
// gun rounds and Kheibar to fire, and a player who can be hurt.
TEST_F(Cli, AStageStartedOnAFreshStoreHasTheFirstRunStock) {
    RunResult r = run_separ("--headless --frames 3 --scene stage1 --data-dir " + data.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // The run has fully ended by now, because run_separ waits for the process, so the store is
    // read as the game left it.
    auto store = engine::Store::open(data / "settings.db");
    EXPECT_EQ(store->get_int("Bullets"), 500);
    EXPECT_EQ(store->get_int("kheibarshekan"), 20);
    EXPECT_EQ(store->get_int("Rockets"), 60);
    EXPECT_EQ(store->get_string("FullLife"), "False");
    EXPECT_EQ(store->get_string("FullOption"), "False");
    EXPECT_EQ(store->get_string("stage2"), "Locked");
}

}  // namespace
