// The campaign as a new player meets it: a fresh store, the start-up scene, the menus and
// every stage that exists, played through the screen; then the same run replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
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

// One stage's line: what its results screen showed and the head-up counts around it (none
// where the stage's frame shows no stock).
struct StageLine {
    int stage = 0;
    std::string outcome;
    int shots = 0, gun = 0, rockets = 0, kheibar = 0, hits = 0, targets = 0, score = 0;
    std::optional<int> gun_start, gun_end, rockets_start, rockets_end, kheibar_start, kheibar_end;
    int coins_before = 0, coins_after = 0;
};

std::vector<StageLine> stage_lines(const std::string& out) {
    static const std::regex line(
        R"(stage (\d+): (won|lost) in [0-9.]+ s \| shots (\d+): gun (\d+), rockets (\d+), kheibar (\d+), khordad \d+, )"
        R"(drones \d+ \| hits (\d+) of (\d+) \| accuracy \d+% \| score (\d+) \| time \d\d:\d\d \| stock gun (\d+|\?)->(\d+|\?), )"
        R"(rockets (\d+|\?)->(\d+|\?), kheibar (\d+|\?)->(\d+|\?) \| coins (\d+) -> (\d+))");
    std::vector<StageLine> lines;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        auto n = [&](int i) { return std::stoi(m[i].str()); };
        auto count = [&](int i) { return m[i].str() == "?" ? std::nullopt : std::optional<int>(n(i)); };
        lines.push_back({n(1), m[2].str(), n(3), n(4), n(5), n(6), n(7), n(8), n(9), count(10), count(11), count(12),
                         count(13), count(14), count(15), n(16), n(17)});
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

// A stage won as its results screen showed it: the next stage opened, shots and hits on the
// screen, and what left the launcher is what the head-up stock lost. A stage fought on foot
// shows no stock (the rifle's magazine is its own) and scores nothing for soldiers.
void expect_won(const StageLine& s, const engine::Store& store, bool on_foot) {
    SCOPED_TRACE("stage " + std::to_string(s.stage));
    EXPECT_EQ(s.outcome, "won");
    EXPECT_EQ(store.get_string("stage" + std::to_string(s.stage + 1)), "UnLocked");
    EXPECT_GT(s.shots, 0);
    EXPECT_GT(s.hits, 0);
    EXPECT_EQ(s.shots, s.gun + s.rockets + s.kheibar);
    if (on_foot) {
        EXPECT_FALSE(s.gun_start || s.gun_end || s.rockets_start || s.rockets_end || s.kheibar_start || s.kheibar_end);
    } else {
        ASSERT_TRUE(s.gun_start && s.gun_end && s.rockets_start && s.rockets_end && s.kheibar_start && s.kheibar_end);
        EXPECT_EQ(s.gun, *s.gun_start - *s.gun_end);
        EXPECT_EQ(s.rockets, *s.rockets_start - *s.rockets_end);
        EXPECT_EQ(s.kheibar, *s.kheibar_start - *s.kheibar_end);
        EXPECT_GT(s.score, 0);
    }
    EXPECT_EQ(s.coins_before, s.coins_after);  // a stage earns no coins
}

// The campaign ended at `stage` because the list says it is not open, and the one after it
// is still locked.
void expect_stopped_not_open(const std::string& out, int stage, const engine::Store& store) {
    const std::string not_open = "campaign: stage " + std::to_string(stage) + " is not open yet: the list says \"" +
                                 "این مرحله هنوز باز نشده است" + "\"";
    EXPECT_NE(out.find(not_open), std::string::npos) << out;
    EXPECT_EQ(store.get_string("stage" + std::to_string(stage + 1)), "Locked");
}

// The store holds what the screens last showed: coins and each weapon's stock.
void expect_store_holds(const std::map<std::string, int>& shown, const engine::Store& store, const std::string& out) {
    ASSERT_EQ(shown.size(), 4u) << out;
    for (const auto& [key, value] : shown) EXPECT_EQ(store.get_int(key), value) << key;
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
        EXPECT_EQ(stages[i].stage, static_cast<int>(i) + 1);  // from the first, none skipped
        expect_won(stages[i], *store, false);
    }
    expect_stopped_not_open(run.out, stages.back().stage + 1, *store);

    // The settings screen on the way: the level ticked there is the one stored.
    EXPECT_NE(run.out.find("campaign: settings: ticked"), std::string::npos) << run.out;
    EXPECT_EQ(store->get_string("Quality"), "motavaset");
    // Stage 1 teaches first: its help steps were passed through their continue buttons.
    EXPECT_NE(run.out.find("campaign: stage 1: passed the tutorial's 4 steps"), std::string::npos) << run.out;

    // Stock ran low after a stage: the equipment screen sold more for coins.
    EXPECT_NE(run.out.find("campaign: equipment: bought kheibar"), std::string::npos) << run.out;
    const std::map<std::string, int> shown = screens_last_showed(run.out);
    expect_store_holds(shown, *store, run.out);
    ASSERT_FALSE(shown.empty());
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

// The campaign begun further on, as a player who has won every stage before: it plays from
// there through the same menus, buying on the equipment screen as it needs, and stops at the
// first stage not made yet. One run a row, each as short as its stages allow.
struct FromStage {
    int from, last;         // the first stage played and the last won
    std::vector<int> foot;  // the stages fought on foot among them
};

void PrintTo(const FromStage& row, std::ostream* os) { *os << "from stage " << row.from << " to " << row.last; }

class CampaignFromStage : public testing::TestWithParam<FromStage> {};

TEST_P(CampaignFromStage, WinsFromThereThroughTheMenusAndStopsAtTheFirstNotOpenYet) {
    const FromStage& row = GetParam();
    TempDir dir("campaign-from");
    const RunResult run = run_separ("--headless --autoplay --campaign --from-stage " + std::to_string(row.from) +
                                    " --seed 7 --data-dir " + (dir / "play"));
    ASSERT_EQ(run.code, 0) << run.out;
    const std::vector<StageLine> stages = stage_lines(run.out);
    ASSERT_EQ(static_cast<int>(stages.size()), row.last - row.from + 1) << run.out;
    const std::unique_ptr<engine::Store> store = engine::Store::open(dir.path / "play" / "settings.db");
    for (size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(stages[i].stage, row.from + static_cast<int>(i));
        const bool on_foot = std::find(row.foot.begin(), row.foot.end(), stages[i].stage) != row.foot.end();
        expect_won(stages[i], *store, on_foot);
    }
    expect_stopped_not_open(run.out, row.last + 1, *store);
    const std::map<std::string, int> shown = screens_last_showed(run.out);
    expect_store_holds(shown, *store, run.out);
    if (!row.foot.empty() && row.foot.front() == row.from) {
        // Begun on foot: the first-run stock, untouched by the rifle, as the equipment screen shows it.
        EXPECT_EQ(shown, (std::map<std::string, int>{
                             {"Coins", 2000}, {"Bullets", 500}, {"Rockets", 60}, {"kheibarshekan", 20}}));
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltStages, CampaignFromStage,
                         testing::Values(FromStage{8, 8, {8}}, FromStage{11, 12, {}}, FromStage{12, 12, {}},
                                         FromStage{14, 14, {}}, FromStage{16, 17, {17}}, FromStage{17, 17, {17}},
                                         FromStage{19, 19, {}}, FromStage{23, 23, {}}),
                         [](const testing::TestParamInfo<FromStage>& info) {
                             return "From" + std::to_string(info.param.from);
                         });

// A stage outside the 28 is refused like any bad number, and so is a store already past it.
TEST(Campaign, FromAStageOutsideTheStagesOrBehindTheStoreIsRefused) {
    TempDir dir("campaign-from-bad");
    const std::string play = " --headless --data-dir " + (dir / "play");
    for (const char* bad : {"0", "29", "-1", "eleven"}) {
        const RunResult run = run_separ(std::string("--autoplay --campaign --from-stage ") + bad + play);
        EXPECT_EQ(run.code, 2) << run.out;
        EXPECT_NE(run.out.find("--from-stage: expected a whole number from 1 to 28, got \"" + std::string(bad) + "\""),
                  std::string::npos)
            << run.out;
    }
    const RunResult alone = run_separ("--autoplay --from-stage 3" + play);
    EXPECT_EQ(alone.code, 2) << alone.out;
    EXPECT_NE(alone.out.find("--from-stage requires --campaign"), std::string::npos) << alone.out;

    // A player already past stage 3: the campaign would not begin there, and the store stays as it was.
    {
        const std::unique_ptr<engine::Store> past = engine::Store::open(dir.path / "play" / "settings.db");
        past->set_string("stage4", "UnLocked");
        ASSERT_TRUE(past->save());
    }
    const RunResult three = run_separ("--autoplay --campaign --from-stage 3 --seed 7" + play);
    EXPECT_EQ(three.code, 2) << three.out;
    EXPECT_NE(three.out.find("--from-stage 3: the store " + (dir / "play") + "/settings.db already has stage 4 open"),
              std::string::npos)
        << three.out;
    const std::unique_ptr<engine::Store> kept = engine::Store::open(dir.path / "play" / "settings.db");
    EXPECT_EQ(stored(*kept), "stage4=\"UnLocked\"\n");
}

// A stage it cannot win, or one it has no mode for, ends the campaign with the reason:
// here, in a copy of the game's assets, stage 1 with a three-second countdown or described
// as another player kind, and stage 11 with its last destination on the way to the first,
// which leaves for the stage list unwon (the campaign does not play it again).
TEST(Campaign, StopsAtTheFirstStageItCannotPlayOrWinAndSaysWhy) {
    struct Case {
        const char* change;
        int from, code;
        const char* says;
    };
    const Case cases[] = {
        {"countdown", 1, 1, "campaign: stage 1 lost: the countdown ran out"},
        {"kind", 1, 0, "campaign: stage 1: no mode for this player kind yet (shore battery)"},
        {"last destination", 11, 1,
         "campaign: stage 11 was left for stages_UI with no results screen (as a drive stage does when its last "
         "destination is reached before the win); the stage list shows stage 12 locked: not won"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TempDir dir("campaign-stop");
        const std::filesystem::path assets = dir.path / "assets";
        std::filesystem::copy(SEPAR_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
        const std::string change = c.change;
        if (change == "countdown" || change == "last destination") {
            const std::filesystem::path scene = assets / "scenes" / (c.from == 1 ? "stage1.json" : "stage11.json");
            nlohmann::json j = nlohmann::json::parse(std::ifstream(scene));
            if (change == "countdown") {
                j["objects"].push_back(
                    {{"name", "Countdown"},
                     {"components", {{{"type", "TimerDownCounter"}, {"MaxCount", 3}, {"MinCount", 0}}}}});
            } else {
                bool moved = false;
                for (nlohmann::json& o : j["objects"]) {
                    const auto self = o.find("overrides");  // an instance's own values are under ""
                    if (self == o.end() || !self->contains("") || (*self)[""].value("name", "") != "Target__5") continue;
                    (*self)[""]["position"] = {0, 0, 0};  // between the start and "Target__1"
                    moved = true;
                }
                ASSERT_TRUE(moved);
            }
            std::ofstream(scene) << j.dump();
        } else {
            std::filesystem::create_directories(assets / "stages");
            std::ofstream(assets / "stages" / "stage1.json") << R"({"stage": 1, "player": {"kind": "shore battery"}})";
        }
        const RunResult run = run_separ("--headless --autoplay --campaign --from-stage " + std::to_string(c.from) +
                                        " --seed 7 --assets " + assets.string() + " --data-dir " + (dir / "play"));
        EXPECT_EQ(run.code, c.code) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        if (change == "last destination") {
            const std::unique_ptr<engine::Store> store = engine::Store::open(dir.path / "play" / "settings.db");
            EXPECT_EQ(store->get_string("stage12"), "Locked");
        }
    }
}

}  // namespace
