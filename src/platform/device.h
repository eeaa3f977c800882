#pragma once
// Device services the game asks for: store pages, the vibrator, screen sleep, quit.
// Every request is recorded so tests (and the headless runner) can read what was asked.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace platform {

class Device {
public:
    struct Request {
        enum class Kind { OpenUrl, Vibrate, KeepScreenOn, Quit } kind;
        std::string url;   // OpenUrl
        int ms = 0;        // Vibrate
        bool on = false;   // KeepScreenOn
    };

    // Headless devices only record; a desktop one also starts the opener for URLs.
    bool headless = true;

    Device() = default;
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Opens an https:// page with the desktop opener (no shell). Anything else is
    // refused. Returns false when refused or the opener could not be started.
    bool open_url(std::string_view url);
    void vibrate(int ms);
    // Recorded; a desktop device also switches the screen's sleep (on: never sleeps).
    void keep_screen_on(bool on);
    // Puts the recorded choice on the screen: called once the window is up, as the first
    // scene asked before it.
    void apply_screen_sleep() const;
    void quit();

    bool quit_requested() const { return quit_requested_; }
    bool screen_kept_on() const { return screen_on_; }
    const std::vector<Request>& requests() const { return requests_; }
    std::vector<std::string> opened_urls() const;

private:
    void reap_openers();
    std::vector<Request> requests_;
    std::vector<int> openers_;  // started openers not yet reaped
    bool quit_requested_ = false;
    bool screen_on_ = false;
};

// The world's device service, made (headless) on first use.
Device& device(engine::World& world);

// Whether a URL may be handed to the opener: https:// and no control characters.
bool is_openable_url(std::string_view url);

}  // namespace platform
