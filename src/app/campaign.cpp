#include "app/campaign.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectables.h"
#include "engine/world.h"
#include "mission/ChangeLevel.h"
#include "shared/counter_text.h"
#include "mission/stage.h"
#include "state/keys.h"
#include "state/weaponeCounter.h"

namespace app {

namespace {

constexpr int kClickFrames = 6;             // a press, its release and the screen's answer
constexpr int kReadFrames = 30;             // half a second to look at a screen
constexpr double kSceneWaitSeconds = 30;    // a menu or a load that takes longer is stuck
constexpr double kStartWaitSeconds = 2;     // Start pressed and no stage came
constexpr double kTypingWaitSeconds = 20;   // the longest text the list types
constexpr double kStageLimitSeconds = 900;  // a stage not won in 15 minutes is not won
constexpr int kMaxPurchases = 20;           // per weapon and visit

const char* const kList = "Canvas/StagePanel";
const char* const kEquipment = "Canvas/EquipmentPanel";

// The stock each weapon should have before a stage, and the row that sells it (its first
// offer is the smallest pack). Rockets need none: every stage start tops them up.
struct StockRow {
    const char* name;
    const char* hud;  // the head-up count in a stage
    const char* row;  // the equipment screen's row
    const char* count;
    int reserve;
};
constexpr StockRow kRows[] = {{"gun", "Bullet_number", "Row_Bullets", "BulletsCount", 100},
                              {"rockets", "Rocket_number", "Row_Rockets", "RocketsCount", 0},
                              {"kheibar", "Kheibar_number", "Row_Kheibar", "KheibarCount", 20}};

// Paths put together from pieces (a braced list would not do inside the steps' routine).
template <class... Parts>
std::string join(const Parts&... parts) {
    std::string s;
    (s.append(std::string_view(parts)), ...);
    return s;
}

std::string count_text(const std::optional<int>& n) { return n ? std::to_string(*n) : "?"; }

const char* loss_reason(mission::Outcome o) {
    switch (o) {
        case mission::Outcome::LifeLost: return "the player's life ran out";
        case mission::Outcome::TimeUp: return "the countdown ran out";
        case mission::Outcome::Minefield: return "the player drove into the minefield";
        case mission::Outcome::LastDestination: return "the last destination was reached";
        default: return "the stage was lost";
    }
}

}  // namespace

void CampaignScript::step() {
    if (done()) return;
    promise_type& p = handle_.promise();
    if (p.wait > 0 && --p.wait > 0) return;
    handle_.resume();
    if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
}

std::string prepare_campaign_from(engine::World& world, int from) {
    engine::Store& store = world.store();
    for (int n = from + 1; n <= state::keys::StageCount; ++n)
        if (store.has_key(state::keys::stage(n)) && store.get_string(state::keys::stage(n)) != state::keys::Locked)
            return "the store " + store.file().string() + " already has stage " + std::to_string(n) + " open, past stage " +
                   std::to_string(from) + " (name a fresh --data-dir)";
    state::first_run_setup(world);
    for (int won = 1; won < from; ++won) mission::record_win(store, won);
    if (from > 1) std::printf("campaign: from stage %d: stages 1 to %d stored as won\n", from, from - 1);
    return {};
}

Campaign::Campaign(engine::World& world, PlayInput how, int from)
    : world_(world), input_(input_of(world)), how_(how), hands_(input_, how), script_(run()), last_won_(from - 1) {}

void Campaign::before_frame() {
    if (finished_) return;
    hands_.new_frame();
    try {
        if (side_ && !side_->done()) {
            side_->step();
        } else {
            side_.reset();
            script_.step();
        }
        if (script_.done()) {
            finished_ = true;
            print_screens();
        }
    } catch (const Stop& s) {
        finish_stage_line();
        std::printf("campaign: %s\n", s.why.c_str());
        print_screens();
        exit_code_ = s.failure ? 1 : 0;
        finished_ = true;
        player_.reset();
    }
}

void Campaign::after_frame() {
    if (player_ && !finished_) player_->after_frame();
}

void Campaign::print_end() const {
    if (!finished_)
        std::printf("campaign: stopped by the frame limit in %s (stage %d)\n", world_.scene_name().c_str(), stage_);
}

void Campaign::stop(std::string why, bool failure) const { throw Stop{std::move(why), failure}; }

// ---------------------------------------------------------------- the screen

// "Canvas/StagePanel/Title": the first active root of that name, then the path below it.
engine::SceneObject* Campaign::at(const std::string& path) const {
    const size_t slash = path.find('/');
    engine::SceneObject* root = world_.find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->transform().find(std::string_view(path).substr(slash + 1));
}

bool Campaign::visible(const std::string& path) const {
    const engine::SceneObject* o = at(path);
    return o && o->active_in_hierarchy();
}

std::string Campaign::shown(const std::string& path) const { return shared::text_of(at(path)); }

// A tap on the widget, then the frames the screen takes to answer.
Frames Campaign::tap_at(const std::string& path, engine::Vec2 fraction) {
    engine::SceneObject* o = at(path);
    const auto* rect = o ? o->get_component<engine::RectTransform>() : nullptr;
    if (!rect || !o->active_in_hierarchy())
        stop("\"" + path + "\" is not on the screen of " + world_.scene_name(), true);
    const engine::Rect r = rect->world_rect();
    // Every click waits for the screen's answer, so the hand is free again by the next one.
    if (!hands_.tap(r.min() + fraction * r.size()))
        stop("the hand was still busy when it should tap \"" + path + "\"", true);
    return Frames{kClickFrames};
}

bool Campaign::on_menu() const { return visible("Canvas/SideColumn/Btn_Stages"); }
bool Campaign::on_list() const { return visible(join(kList, "/StageButtons")); }
bool Campaign::in_stage() const { return world_.find_component<mission::ChangeLevel>() != nullptr; }

bool Campaign::locked_on_list(int stage) const {
    const engine::SceneObject* lock = at(join(kList, "/StageButtons/BtnStage", std::to_string(stage), "/Lock"));
    const auto* image = lock ? lock->get_component<engine::Image>() : nullptr;
    return image && image->is_active_and_enabled();
}

// The balance where a screen shows it; the stage list without the equipment shows none,
// and then the stored balance stands in.
int Campaign::coins_shown() const {
    if (const std::optional<int> n = shared::read_counter(at("Canvas/CoinText"))) return *n;
    return world_.store().get_int(state::keys::Coins);
}

Campaign::Counts Campaign::hud_counts() const {
    Counts c;
    for (int i = 0; i < StockCount; ++i) c.stock[i] = shared::read_counter(world_.find(kRows[i].hud));
    return c;
}

bool Campaign::shows_all(const Counts& c) {
    return std::all_of(c.stock.begin(), c.stock.end(), [](const std::optional<int>& n) { return n.has_value(); });
}

bool Campaign::needs_stock() const {
    for (int i = 0; i < StockCount; ++i)
        if (last_end_.stock[i] && *last_end_.stock[i] < kRows[i].reserve) return true;
    return false;
}

void Campaign::print_screens() const {
    std::printf("campaign: the screens last showed coins %d, gun %s, rockets %s, kheibar %s\n", coins_shown(),
                count_text(seen_.stock[Gun]).c_str(), count_text(seen_.stock[Rockets]).c_str(),
                count_text(seen_.stock[Kheibar]).c_str());
}

// What the results screen shows, with the head-up counts at the start and the end and the
// coins shown before the stage (those after it are added on the next list).
std::string Campaign::results_line(bool won, double seconds, const Counts& start) const {
    std::string line(1024, '\0');
    const int length = std::snprintf(
        line.data(), line.size(),
        "stage %d: %s in %.1f s | shots %s: gun %s, rockets %s, kheibar %s, khordad %s, drones %s | hits %s of %s | "
        "accuracy %s%% | score %s | time %s | stock gun %s->%s, rockets %s->%s, kheibar %s->%s | coins %d",
        stage_, won ? "won" : "lost", seconds, shown("TedadGluleha").c_str(), shown("textBullet").c_str(),
        shown("textRocket").c_str(), shown("textKheibar").c_str(), shown("textKhordad").c_str(),
        shown("textDrone").c_str(), shown("TedadMonhademShodeh").c_str(), shown("TedadTajhizat").c_str(),
        shown("Darsad_Ok").c_str(), shown("Emtiaz_Result").c_str(), shown("TimeResult").c_str(),
        count_text(start.stock[Gun]).c_str(), count_text(last_end_.stock[Gun]).c_str(),
        count_text(start.stock[Rockets]).c_str(), count_text(last_end_.stock[Rockets]).c_str(),
        count_text(start.stock[Kheibar]).c_str(), count_text(last_end_.stock[Kheibar]).c_str(), coins_before_);
    line.resize(static_cast<size_t>(std::clamp(length, 0, static_cast<int>(line.size()) - 1)));
    return line;
}

void Campaign::finish_stage_line() {
    if (stage_line_.empty()) return;
    std::printf("%s -> %d\n", stage_line_.c_str(), coins_shown());
    stage_line_.clear();
}

// ---------------------------------------------------------------- the steps

CampaignScript Campaign::pass_tutorial() {
    constexpr int kSteps = 4;
    double since = world_.time().real_time();
    auto waited = [&](double limit) { return world_.time().real_time() - since > limit; };
    const std::string start = "TutorialWelcome/Btn_StartTutorial";
    while (!visible(start)) {
        if (waited(kSceneWaitSeconds)) stop("the tutorial's start button did not come", true);
        co_await Frames{1};
    }
    co_await click(start);
    for (int n = 1; n <= kSteps; ++n) {
        // The continue shows once it is typed; it is pressed when its text holds still.
        const std::string next = join("Tutorial/Text_edame", std::to_string(n));
        since = world_.time().real_time();
        std::string says;
        for (int still = 0; still < kReadFrames;) {
            if (waited(kTypingWaitSeconds)) stop("the tutorial's continue " + std::to_string(n) + " did not show", true);
            co_await Frames{1};
            const engine::SceneObject* o = at(next);
            const auto* text = o ? o->get_component<engine::Text>() : nullptr;
            const std::string now = text && text->is_active_and_enabled() ? shown(next) : std::string();
            still = !now.empty() && now == says ? still + 1 : 0;
            says = now;
        }
        co_await click(next);
    }
    if (world_.time().scale() != 1) stop("the tutorial's last continue did not resume the stage", true);
    std::printf("campaign: stage %d: passed the tutorial's %d steps\n", stage_, kSteps);
}

// A stage can end without its results screen: the drive stage's last destination, reached
// before the win, leaves for the stage list and opens nothing (the game decides that in
// the frame it loads the list, so only the screens tell). The campaign reads the screen it
// comes to and stops there rather than play the stage again.
CampaignScript Campaign::left_without_results(const std::string& kind) {
    const std::string n = std::to_string(stage_), left_for = world_.scene_name();
    const double since = world_.time().real_time();
    while (!on_menu() && !on_list() && world_.time().real_time() - since < kSceneWaitSeconds) co_await Frames{1};
    co_await Frames{kReadFrames};
    std::string shows = "no menu and no stage list came";
    if (on_list()) {
        if (!visible(kList)) co_await click("Canvas/Btn_TabStages");
        shows = "the stage list shows stage " + std::to_string(stage_ + 1) +
                (locked_on_list(stage_ + 1) ? " locked" : " open");
    } else if (on_menu()) {
        shows = "the main menu came";
    }
    const std::string why = kind == "vehicle" ? " (as a drive stage does when its last destination is reached before "
                                                "the win)"
                                              : "";
    stop("stage " + n + " was left for " + left_for + " with no results screen" + why + "; " + shows + ": not won",
         true);
}

CampaignScript Campaign::visit_settings() {
    const std::string panel = "Canvas/Panel";
    const std::string level = panel + "/Quality/Gmotavaset", slider = panel + "/Sound/VolumeSlider",
                      vibrate = panel + "/Sound/Vibrate";
    const double since = world_.time().real_time();
    co_await click("Canvas/Btn_GraphicSetting");
    while (world_.scene_name() != "GraphicSetting") {
        if (world_.time().real_time() - since > kSceneWaitSeconds) stop("the settings button loaded nothing", true);
        co_await Frames{1};
    }
    co_await Frames{kReadFrames};
    auto toggle_on = [&](const std::string& path) {
        const engine::SceneObject* o = at(path);
        const auto* t = o ? o->get_component<engine::Toggle>() : nullptr;
        return t && t->is_on;
    };
    co_await click(level);
    const engine::SceneObject* chosen = at(level);
    const auto* label = chosen ? chosen->get_component_in_children<engine::Text>() : nullptr;
    if (!toggle_on(level) || !label || label->color != engine::Color{0, 1, 0, 1})
        stop("the settings screen did not show the ticked level green", true);
    co_await tap_at(slider, engine::Vec2(0.3f, 0.5f));
    const engine::SceneObject* s = at(slider);
    const auto* volume = s ? s->get_component<engine::Slider>() : nullptr;
    if (!volume || std::abs(volume->value - 0.3f) > 0.02f) stop("the volume slider did not follow the tap", true);
    co_await click(vibrate);
    const bool off = !toggle_on(vibrate);
    co_await click(vibrate);
    if (!off || !toggle_on(vibrate)) stop("the vibration switch did not switch off and on", true);
    std::printf("campaign: settings: ticked %s, volume %.2f, vibration off and on\n",
                shared::text_of(at(level + "/Label")).c_str(), volume->value);
    co_await click(panel + "/Btn_back");
}

CampaignScript Campaign::run() {
    double since = world_.time().real_time();
    auto waited = [&](double limit) { return world_.time().real_time() - since > limit; };

    for (;;) {
        // Start-up, the splash, loads: until a menu or the stage list shows.
        since = world_.time().real_time();
        while (!on_menu() && !on_list()) {
            if (waited(kSceneWaitSeconds)) stop("stuck in " + world_.scene_name() + ": no menu and no stage list", true);
            co_await Frames{1};
        }
        co_await Frames{kReadFrames};
        if (on_menu() && !settings_visited_) {
            settings_visited_ = true;
            side_.emplace(visit_settings());
            co_await Frames{1};
            continue;
        }
        if (on_menu()) {
            // The stage list alone, or the one with the equipment when stock is wanted.
            co_await click(needs_stock() ? "Canvas/SideColumn/Btn_start" : "Canvas/SideColumn/Btn_Stages");
            since = world_.time().real_time();
            while (on_menu()) {
                if (waited(kSceneWaitSeconds)) stop("the main menu's button loaded nothing", true);
                co_await Frames{1};
            }
            continue;
        }

        // The stage list.
        finish_stage_line();
        if (!visible(kList)) co_await click("Canvas/Btn_TabStages");
        if (stage_ > 0 && !shows_all(seen_) && visible("Canvas/Btn_TabEquipment")) {
            // The last stage's frame showed no stock (on foot): the equipment screen shows it.
            co_await click("Canvas/Btn_TabEquipment");
            for (int i = 0; i < StockCount; ++i)
                seen_.stock[i] = shared::read_counter(at(join(kEquipment, "/", kRows[i].row, "/", kRows[i].count)));
            co_await click("Canvas/Btn_TabStages");
        }
        if (last_won_ > 0 && locked_on_list(last_won_ + 1))
            stop("stage " + std::to_string(last_won_) + " was won, but the list shows stage " +
                     std::to_string(last_won_ + 1) + " locked",
                 true);
        int open = 0;
        while (open < state::keys::StageCount && !locked_on_list(open + 1)) ++open;
        if (open == 0) stop("the stage list shows every stage locked", true);
        if (last_won_ >= state::keys::StageCount) {
            std::printf("campaign: every stage won\n");
            co_return;
        }
        stage_ = open;
        if (stage_ <= last_won_) stop("the list shows no stage after stage " + std::to_string(last_won_), true);

        if (needs_stock()) {
            if (!visible("Canvas/Btn_TabEquipment")) {
                co_await click("Canvas/Btn_back");  // the equipment is on the other list
                continue;
            }
            co_await click("Canvas/Btn_TabEquipment");
            for (int i = 0; i < StockCount; ++i) {
                const StockRow& r = kRows[i];
                const std::string row = join(kEquipment, "/", r.row);
                for (int bought = 0; bought < kMaxPurchases; ++bought) {
                    const std::optional<int> have = shared::read_counter(at(join(row, "/", r.count)));
                    if (!have || *have >= r.reserve) break;
                    const int coins = coins_shown();
                    co_await click(join(row, "/Offers/Offer1"));
                    const std::string pack = shown(join(row, "/Offers/Offer1/Label"));
                    co_await click(join(row, "/Offers/BuyStock"));
                    if (visible("Canvas/Dialogs/NeedMoreCoin")) {
                        std::printf("campaign: equipment: %d coins do not buy %s %s\n", coins, r.name, pack.c_str());
                        co_await click("Canvas/Dialogs/NeedMoreCoin/Panel/Close");
                        break;
                    }
                    const std::optional<int> now = shared::read_counter(at(join(row, "/", r.count)));
                    seen_.stock[i] = now;
                    std::printf("campaign: equipment: bought %s %s, %d -> %s, coins %d -> %d\n", r.name, pack.c_str(),
                                *have, count_text(now).c_str(), coins, coins_shown());
                    if (!now || *now <= *have) stop("the equipment screen took the coins and gave no " + std::string(r.name), true);
                }
            }
            last_end_ = {};  // what the equipment screen now shows is enough
            co_await click("Canvas/Btn_TabStages");
        }

        // Pick the stage and start it.
        const std::string n = std::to_string(stage_);
        coins_before_ = coins_shown();
        co_await click(join(kList, "/StageButtons/BtnStage", n));
        co_await Frames{kReadFrames};
        const engine::SceneObject* start = at(join(kList, "/Btn_startLevel"));
        const auto* start_button = start ? start->get_component<engine::Button>() : nullptr;
        if (!start_button || !start_button->is_interactable())
            stop("stage " + n + " is open on the list, but its start button cannot be pressed", true);
        // The list stays while no stage loads (a stage may also come and go within the
        // click's frames, back to a list of the same name: the list would be a new one).
        const engine::Ref<engine::SceneObject> list = at(kList)->ref();
        co_await click(join(kList, "/Btn_startLevel"));
        since = world_.time().real_time();
        while (list) {
            if (waited(kStartWaitSeconds)) break;
            co_await Frames{1};
        }
        if (list) {
            // The list says so: in its message, or else in the stage's text once typed.
            const std::string message = join(kList, "/StageNotOpen/Panel/Message");
            std::string says = shown(message);
            if (!visible(message)) {
                const std::string description = join(kList, "/DescriptionPanel/Description");
                says = shown(description);
                for (int still = 0; still < kReadFrames && !waited(kStartWaitSeconds + kTypingWaitSeconds);) {
                    co_await Frames{1};
                    const std::string now = shown(description);
                    still = now == says ? still + 1 : 0;
                    says = now;
                }
            }
            stop("stage " + n + " is not open yet" + (says.empty() ? "" : ": the list says \"" + says + "\""), false);
        }
        if (!in_stage() && (on_list() || on_menu())) {
            side_.emplace(left_without_results(""));
            co_await Frames{1};
        }
        if (!in_stage()) stop("stage " + n + "'s start loaded " + world_.scene_name() + ", not a stage", true);

        // Play it.
        const std::string kind = player_kind_of(world_);
        if (kind.empty())
            std::printf("campaign: stage %s has no description naming its player kind: played as a launcher position\n",
                        n.c_str());
        if (world_.find("Tutorial")) {
            side_.emplace(pass_tutorial());
            co_await Frames{1};
        }
        results_.find(world_);
        player_ = make_stage_player(world_, how_, kind);
        if (!player_) stop("stage " + n + ": no mode for this player kind yet (" + kind + ")", false);
        co_await Frames{1};  // the stage's first frame fills the head-up counts
        const Counts start_counts = hud_counts();
        const double started = world_.time().time();
        while (!results_.showing()) {
            if (!in_stage() || player_->finished()) {
                player_.reset();
                side_.emplace(left_without_results(kind));
                co_await Frames{1};
            }
            if (world_.time().time() - started > kStageLimitSeconds)
                stop("stage " + n + " was not won in " + std::to_string(static_cast<int>(kStageLimitSeconds)) + " s",
                     true);
            player_->before_frame();
            co_await Frames{1};
        }
        const mission::Outcome outcome = mission::stage_outcome(world_);
        const bool won = outcome == mission::Outcome::Won;
        last_end_ = hud_counts();
        seen_ = last_end_;

        const double decided = player_->decided_at() >= 0 ? player_->decided_at() : world_.time().time();
        stage_line_ = results_line(won, decided - started, start_counts);
        if (!won) stop("stage " + n + " lost: " + loss_reason(outcome), true);
        last_won_ = stage_;

        // Next: the results screen's button, or the stage moves on by itself.
        co_await Frames{kReadFrames * 2};
        player_.reset();
        if (in_stage() && visible("Btn_NextLevel")) co_await click("Btn_NextLevel");
        since = world_.time().real_time();
        while (in_stage()) {
            if (waited(kSceneWaitSeconds)) stop("stage " + n + " was won but did not move on", true);
            co_await Frames{1};
        }
    }
}

}  // namespace app
