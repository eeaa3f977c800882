#pragma once
// The campaign autoplay: a player from the start-up scene on. It goes through the main
// menu to the stage list, picks the highest open stage, visits the equipment screen when
// the stock it fires runs low (buying with the coins it has, through the screen's
// buttons), starts the stage, plays it with the mode of the stage's player kind, reads
// the results screen, goes on to the next stage and so on, until a stage it cannot win.
// It acts only through the screen, as the stage autoplay does; one line per stage says
// what the results screen showed. It may begin further on, as a player who has won the
// stages before (prepare_campaign_from).
#include <array>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "app/autoplay_hands.h"
#include "app/options.h"
#include "engine/math_types.h"
#include "mission/results.h"

namespace engine {
class World;
class SceneObject;
class Input;
}  // namespace engine

namespace app {

// The campaign's steps as one routine that waits frames between its actions.
class CampaignScript {
public:
    struct promise_type {
        int wait = 0;  // frames until it goes on
        std::exception_ptr error;
        CampaignScript get_return_object() {
            return CampaignScript(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    explicit CampaignScript(std::coroutine_handle<promise_type> h) : handle_(h) {}
    CampaignScript(CampaignScript&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    CampaignScript& operator=(CampaignScript&& o) noexcept {
        std::swap(handle_, o.handle_);
        return *this;
    }
    ~CampaignScript() {
        if (handle_) handle_.destroy();
    }
    // This frame's part, once its wait is over; rethrows what the steps threw.
    void step();
    bool done() const { return !handle_ || handle_.done(); }

private:
    std::coroutine_handle<promise_type> handle_;
};

// co_await frames(n): go on n frames later.
struct Frames {
    int n = 1;
    bool await_ready() const { return n <= 0; }
    void await_suspend(std::coroutine_handle<CampaignScript::promise_type> h) const { h.promise().wait = n; }
    void await_resume() const {}
};

// Before the first scene: the store as a player leaves it who has won stages 1 to
// from - 1 and no more (the first-run stock, then each win's unlock written as the
// results screen writes it). Empty when done; else why this store cannot begin there
// (it already has a later stage open), and then the store is left as it was.
std::string prepare_campaign_from(engine::World& world, int from);

class Campaign {
public:
    // `from`: the stage the campaign begins at (the store prepared for it); 1 from the start.
    Campaign(engine::World& world, PlayInput how, int from = 1);

    // Around each world.frame().
    void before_frame();
    void after_frame();
    bool finished() const { return finished_; }
    // 0 when every stage that can be played was won; 1 when a stage was lost, not won in
    // time, or the menus did not do what they show.
    int exit_code() const { return exit_code_; }
    // A run cut short by its frame limit says where it was.
    void print_end() const;

private:
    // The weapons the launcher mode fires, as the head-up display and the equipment
    // screen show them.
    enum Stock { Gun, Rockets, Kheibar, StockCount };
    struct Counts {
        std::array<std::optional<int>, StockCount> stock;
    };
    struct Stop {
        std::string why;
        bool failure;
    };

    CampaignScript run();
    // Once, from the main menu: a level ticked, the volume moved, vibration off and on,
    // and back to the menu, each checked on the screen.
    CampaignScript visit_settings();
    // A stage left with no results screen: the screen it went to read, then the stop.
    CampaignScript left_without_results(const std::string& kind);
    // A stage with a tutorial: its start button, then every continue once its text is typed.
    CampaignScript pass_tutorial();
    Frames click(const std::string& path) { return tap_at(path, engine::Vec2(0.5f)); }
    // A tap at a point of the widget given as fractions of its rect from the top left.
    Frames tap_at(const std::string& path, engine::Vec2 fraction);
    engine::SceneObject* at(const std::string& path) const;
    bool visible(const std::string& path) const;
    std::string shown(const std::string& path) const;
    bool on_menu() const;
    bool on_list() const;
    bool in_stage() const;
    bool locked_on_list(int stage) const;
    int coins_shown() const;
    Counts hud_counts() const;
    static bool shows_all(const Counts& c);
    bool needs_stock() const;
    void print_screens() const;
    std::string results_line(bool won, double seconds, const Counts& start) const;
    void finish_stage_line();
    [[noreturn]] void stop(std::string why, bool failure) const;

    engine::World& world_;
    engine::Input& input_;
    PlayInput how_;
    Hands hands_;
    CampaignScript script_;
    std::optional<CampaignScript> side_;  // steps taken in place of the main ones until done
    bool settings_visited_ = false;
    std::unique_ptr<StagePlayer> player_;
    mission::ResultsScreen results_;

    int stage_ = 0;          // being picked or played
    int last_won_ = 0;       // or the one before the stage the campaign began at
    Counts last_end_{};      // the head-up counts when the last results showed
    Counts seen_{};          // the counts a screen showed last (head-up or equipment)
    std::string stage_line_;  // waits for the coins shown after the stage
    int coins_before_ = 0;
    bool finished_ = false;
    int exit_code_ = 0;
};

}  // namespace app
