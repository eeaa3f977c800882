/*
 * Requests to the platform are recorded in requests_, and unless headless is set some are also
 * carried out: pages through an xdg-open process, screen sleep through a direct call. Vibrate and
 * quit go no further than the record here, apart from the quit flag. Process ids of started
 * openers stay in openers_ until a later open_url or the destructor collects them.
 */
#include "platform/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <memory>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/screen_sleep.h"

// Declared outside the namespace, since inside it the name would mean a different variable from
// the C library's.
extern char** environ;

namespace platform {

bool is_openable_url(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    // The cast matters where char is signed: bytes of 0x80 and above would be negative there and
    // be refused along with spaces and control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

namespace {

// Starts xdg-open with the URL as its one argument; nothing goes through a shell.
bool spawn_opener(const std::string& url, std::vector<int>& openers) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number directly instead of setting errno. Zero means the process was
    // started, not that a page opened.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine::log_error("could not start xdg-open for " + url);
        return false;
    }
    openers.push_back(pid);  // reaped later without blocking the frame
    return true;
}

}  // namespace

bool Device::open_url(std::string_view url) {
    if (!is_openable_url(url)) {
        engine::log_error("refused to open a page that is not an https address: " + std::string(url));
        return false;
    }
    // Recorded before the headless return and before the start, so opened_urls also lists a page
    // whose opener failed to start, but not a refused address.
    requests_.push_back({Request::Kind::OpenUrl, std::string(url), 0, false});
    if (headless) return true;
    reap_openers();
    return spawn_opener(requests_.back().url, openers_);
}

void Device::reap_openers() {
    // With WNOHANG, waitpid gives 0 while the child runs, so that id is kept; its id once it has
    // ended, or -1 on an error, removes the entry.
    std::erase_if(openers_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

Device::~Device() { reap_openers(); }

void Device::vibrate(int ms) { requests_.push_back({Request::Kind::Vibrate, {}, ms, false}); }

void Device::keep_screen_on(bool on) {
    screen_on_ = on;
    requests_.push_back({Request::Kind::KeepScreenOn, {}, 0, on});
    if (!headless) set_screen_sleep_allowed(!on);
}

// Applies the stored wish again without recording another request.
void Device::apply_screen_sleep() const { set_screen_sleep_allowed(!screen_on_); }

void Device::quit() {
    quit_requested_ = true;
    requests_.push_back({Request::Kind::Quit, {}, 0, false});
}

std::vector<std::string> Device::opened_urls() const {
    std::vector<std::string> out;
    for (const Request& r : requests_)
        if (r.kind == Request::Kind::OpenUrl) out.push_back(r.url);
    return out;
}

Device& device(engine::World& world) {
    if (Device* d = world.service<Device>()) return *d;
    return world.set_service(std::make_unique<Device>());
}

}  // namespace platform
