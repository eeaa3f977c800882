// The campaign as a new player meets it: a fresh store, the start-up scene, the menus and
// every stage that exists, played through the screen; then the same run replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store.h"
#include "run_separ.h"

namespace {

using app::test::RunResult;
using app::test::run_separ;
using app::test::TempDir;

// One stage's line: what its results screen showed and the head-up counts around it.
struct StageLine {
    int stage = 0;
    std::string outcome;
    int shots = 0, gun = 0, rockets = 0, kheibar = 0, hits = 0, targets = 0, score = 0;
    int gun_start = 0, gun_end = 0, rockets_start = 0, rockets_end = 0, kheibar_start = 0, kheibar_end = 0;
    int coins_before = 0, coins_after = 0;
};

std::vector<StageLine> stage_lines(const std::string& out) {
    static const std::regex line(
        R"(stage (\d+): (won|lost) in [0-9.]+ s \| shots (\d+): gun (\d+), rockets (\d+), kheibar (\d+), khordad \d+, )"
        R"(drones \d+ \| hits (\d+) of (\d+) \| accuracy \d+% \| score (\d+) \| time \d\d:\d\d \| stock gun (\d+)->(\d+), )"
        R"(rockets (\d+)->(\d+), kheibar (\d+)->(\d+) \| coins (\d+) -> (\d+))");
    std::vector<StageLine> lines;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        auto n = [&](int i) { return std::stoi(m[i].str()); };
        lines.push_back({n(1), m[2].str(), n(3), n(4), n(5), n(6), n(7), n(8), n(9), n(10), n(11), n(12), n(13), n(14),
                         n(15), n(16), n(17)});
    }
    return lines;
}

// "coins 1700, gun 494, rockets 53, kheibar 24" as the campaign's last line gives them.
std::map<std::string, int> screens_last_showed(const std::string& out) {
    static const std::regex line(
        R"(the screens last showed coins (\d+), gun (\d+), rockets (\d+), kheibar (\d+))");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return {};
    return {{"Coins", std::stoi(m[1])}, {"Bullets", std::stoi(m[2])}, {"Rockets", std::stoi(m[3])},
            {"kheibarshekan", std::stoi(m[4])}};
}

std::string stored(const engine::Store& s) {
    std::ostringstream o;
    for (const engine::Store::Entry& e : s.entries())
        o << e.key << '=' << (e.is_int ? std::to_string(e.int_value) : '"' + e.text + '"') << '\n';
    return o.str();
}

// The lines both a recorded run and its replay end with.
std::string outcome_lines(const std::string& out) {
    std::string kept;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("stage outcome: ", 0) == 0 || l.rfind("state hash: ", 0) == 0 || l.rfind("store hash: ", 0) == 0)
            kept += l + '\n';
    return kept;
}

// The stages the build holds from stage 1 on without a gap: the campaign plays these.
int stages_built() {
    const nlohmann::json build =
        nlohmann::json::parse(std::ifstream(std::filesystem::path(SEPAR_ASSET_DIR) / "build.json"));
    auto built = [&](int n) {
        for (const auto& scene : build["scenes"])
            if (scene.get<std::string>() == "stage" + std::to_string(n)) return true;
        return false;
    };
    int n = 0;
    while (built(n + 1)) ++n;
    return n;
}

TEST(Campaign, WinsEveryStageThatExistsThroughTheMenusAndStopsAtTheFirstNotOpenYet) {
    TempDir dir("campaign");
    const RunResult run = run_separ("--headless --autoplay --campaign --seed 7 --data-dir " + (dir / "play") +
                                    " --record " + (dir / "campaign.rec"));
    ASSERT_EQ(run.code, 0) << run.out;
    const std::vector<StageLine> stages = stage_lines(run.out);
    ASSERT_EQ(static_cast<int>(stages.size()), stages_built()) << run.out;
    ASSERT_FALSE(stages.empty()) << run.out;
    const std::unique_ptr<engine::Store> store = engine::Store::open(dir.path / "play" / "settings.db");
    for (size_t i = 0; i < stages.size(); ++i) {
        const StageLine& s = stages[i];
        SCOPED_TRACE("stage " + std::to_string(s.stage));
        EXPECT_EQ(s.stage, static_cast<int>(i) + 1);  // from the first, none skipped
        EXPECT_EQ(s.outcome, "won");
        EXPECT_EQ(store->get_string("stage" + std::to_string(s.stage + 1)), "UnLocked");
        // The results screen counts what left the launcher, which is what the stock lost.
        EXPECT_GT(s.shots, 0);
        EXPECT_GT(s.hits, 0);
        EXPECT_EQ(s.shots, s.gun + s.rockets + s.kheibar);
        EXPECT_EQ(s.gun, s.gun_start - s.gun_end);
        EXPECT_EQ(s.rockets, s.rockets_start - s.rockets_end);
        EXPECT_EQ(s.kheibar, s.kheibar_start - s.kheibar_end);
        EXPECT_GT(s.score, 0);
        EXPECT_EQ(s.coins_before, s.coins_after);  // a stage earns no coins
    }
    const int next = stages.back().stage + 1;
    const std::string not_open = "campaign: stage " + std::to_string(next) + " is not open yet: the list says \"" +
                                 "این مرحله هنوز باز نشده است" + "\"";
    EXPECT_NE(run.out.find(not_open), std::string::npos) << run.out;
    EXPECT_EQ(store->get_string("stage" + std::to_string(next + 1)), "Locked");

    // The settings screen on the way: the level ticked there is the one stored.
    EXPECT_NE(run.out.find("campaign: settings: ticked"), std::string::npos) << run.out;
    EXPECT_EQ(store->get_string("Quality"), "motavaset");
    // Stage 1 teaches first: its help steps were passed through their continue buttons.
    EXPECT_NE(run.out.find("campaign: stage 1: passed the tutorial's 4 steps"), std::string::npos) << run.out;

    // Stock ran low after a stage: the equipment screen sold more for coins.
    EXPECT_NE(run.out.find("campaign: equipment: bought kheibar"), std::string::npos) << run.out;
    const std::map<std::string, int> shown = screens_last_showed(run.out);
    ASSERT_EQ(shown.size(), 4u) << run.out;
    for (const auto& [key, value] : shown) EXPECT_EQ(store->get_int(key), value) << key;
    EXPECT_LT(shown.at("Coins"), 2000);

    // The same run from its recording: the same outcomes, scene and stored values.
    const RunResult replay = run_separ("--headless --replay " + (dir / "campaign.rec") + " --data-dir " +
                                       (dir / "replay"));
    ASSERT_EQ(replay.code, 0) << replay.out;
    EXPECT_EQ(outcome_lines(replay.out), outcome_lines(run.out));
    EXPECT_NE(outcome_lines(run.out).find(" won at "), std::string::npos) << run.out;
    const std::unique_ptr<engine::Store> replayed = engine::Store::open(dir.path / "replay" / "settings.db");
    EXPECT_EQ(stored(*replayed), stored(*store));
}

// A stage it cannot win, or one it has no mode for, ends the campaign with the reason:
// here stage 1 of a copy of the game's assets with a three-second countdown, or described
// as another player kind.
TEST(Campaign, StopsAtTheFirstStageItCannotPlayOrWinAndSaysWhy) {
    struct Case {
        const char* change;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"countdown", 1, "campaign: stage 1 lost: the countdown ran out"},
        {"kind", 0, "campaign: stage 1: no mode for this player kind yet (shore battery)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TempDir dir("campaign-stop");
        const std::filesystem::path assets = dir.path / "assets";
        std::filesystem::copy(SEPAR_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
        if (std::string(c.change) == "countdown") {
            const std::filesystem::path scene = assets / "scenes" / "stage1.json";
            nlohmann::json j = nlohmann::json::parse(std::ifstream(scene));
            j["objects"].push_back({{"name", "Countdown"},
                                    {"components", {{{"type", "TimerDownCounter"}, {"MaxCount", 3}, {"MinCount", 0}}}}});
            std::ofstream(scene) << j.dump();
        } else {
            std::filesystem::create_directories(assets / "stages");
            std::ofstream(assets / "stages" / "stage1.json") << R"({"stage": 1, "player": {"kind": "shore battery"}})";
        }
        const RunResult run = run_separ("--headless --autoplay --campaign --seed 7 --assets " + assets.string() +
                                        " --data-dir " + (dir / "play"));
        EXPECT_EQ(run.code, c.code) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
}

}  // namespace
