#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/options.h"
#include "engine/store.h"

namespace {

struct RunResult {
    int code;
    std::string out;
};

// Runs the game binary with arguments, capturing standard output and error.
RunResult run_separ(const std::string& args) {
    std::string cmd = SEPAR_BINARY;
    cmd.append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    RunResult r{-1, ""};
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class Cli : public ::testing::Test {
protected:
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("separ-cli-" + std::to_string(getpid()));
    void TearDown() override { std::filesystem::remove_all(data); }
};

TEST_F(Cli, HeadlessRunPrintsTheSceneItEndedIn) {
    // Start-up loader, then the splash, then the main menu.
    RunResult r = run_separ("--headless --seconds 6 --seed 3 --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene: MY_UI"), std::string::npos) << r.out;
    r = run_separ("--headless --frames 2 --scene stagebuy --data-dir " + data.string());
    EXPECT_NE(r.out.find("scene: StageBuy"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(data / "settings.db"));
}

TEST_F(Cli, BadArgumentsGiveUsageAndExitCode2) {
    for (const char* args : {"--bogus", "--frames -3", "--frames x", "--frames 3 --seconds 2", "--seed",
                             "--size 100", "--size 0x0", "--size 99999x10", "--size 64x64x", "--autoplay=sideways",
                             "--autoplay Touch"}) {
        RunResult r = run_separ(args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.out;
    }
    const RunResult help = run_separ("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("{mouse,touch}"), std::string::npos) << help.out;
}

// The autoplay plays with the mouse unless told to use touches; without the option it
// does not play at all.
TEST(CliOptions, AutoplayTakesAnOptionalHand) {
    struct Case {
        std::vector<const char*> args;
        std::optional<app::PlayInput> autoplay;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--autoplay"}, app::PlayInput::Mouse},
        {{"--autoplay", "--headless"}, app::PlayInput::Mouse},
        {{"--autoplay=touch"}, app::PlayInput::Touch},
        {{"--autoplay", "touch"}, app::PlayInput::Touch},
        {{"--autoplay=mouse"}, app::PlayInput::Mouse},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"separ"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const app::ParseResult r = app::parse_options(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(r.exit_code, -1) << argv.size();
        EXPECT_EQ(r.options.autoplay, c.autoplay) << argv.size();
    }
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
    auto store = engine::Store::open(data / "settings.db");
    EXPECT_EQ(store->get_int("Bullets"), 500);
    EXPECT_EQ(store->get_int("kheibarshekan"), 20);
    EXPECT_EQ(store->get_int("Rockets"), 60);
    EXPECT_EQ(store->get_string("FullLife"), "False");
    EXPECT_EQ(store->get_string("FullOption"), "False");
    EXPECT_EQ(store->get_string("stage2"), "Locked");
}

}  // namespace
