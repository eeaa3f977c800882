#pragma once
// Recording a run and playing it back. A recording holds what the run began with (seed,
// scene, screen, the stored settings) and then, frame by frame, the frame time when it
// changes, the screen when it changes and every raw input event in the order it was
// queued: the window's and the autoplay's alike. Played back with the same game, the
// run takes the same course to the same outcome, score and stored values.
//
// The file is text, one line each (names and texts with spaces escaped as %20):
//   separ-replay 1
//   seed 7
//   scene stage1
//   screen 1280 720 96
//   store int Coins 2000
//   store text stage1 Unlock
//   0 dt 0.0166666675
//   12 mouse-down 0 640 360
//   ...
//   end 1800
// Lines are written as the run goes, so a run that crashed leaves a file that replays
// up to the crash (it then lacks its "end" line).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/store.h"

namespace engine {
class World;
}

namespace app {

// Raised for a replay file that cannot be read; the message names the file, the line and
// what is wrong.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Recorder {
public:
    // Opens the file and writes what the run begins with; throws std::runtime_error when
    // it cannot be written.
    Recorder(const std::filesystem::path& file, uint64_t seed, const std::string& scene, const engine::Input& input,
             const engine::Store& store);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Just before frame `frame` runs with `dt`: what is queued for it.
    void capture(long frame, float dt, const engine::Input& input);
    void finish(long frames);

private:
    void write_screen(long frame, const engine::Input& input);
    std::filesystem::path path_;
    FILE* out_ = nullptr;
    float dt_ = -1;
    int width_ = 0, height_ = 0;
    float dpi_ = 0;
    bool finished_ = false;
};

class Replay {
public:
    // Reads the whole file; throws ReplayError.
    explicit Replay(const std::filesystem::path& file);

    uint64_t seed() const { return seed_; }
    const std::string& scene() const { return scene_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    // The stored settings the run began with, in place of what `store` holds.
    void restore(engine::Store& store) const;
    // The frames to play: the recorded count, or all the file holds when it was cut off.
    long frames() const { return frames_; }
    bool complete() const { return complete_; }

    // Just before frame `frame`: its events go into the input; returns its frame time.
    float feed(long frame, engine::Input& input);

private:
    struct Event {
        long frame;
        engine::Input::Pending event;
        std::string name;  // keys and controller buttons
    };
    struct Screen {
        long frame;
        int width, height;
        float dpi;
    };
    struct Step {
        long frame;
        float dt;
    };
    uint64_t seed_ = 0;
    std::string scene_;
    int width_ = 0, height_ = 0;
    float dpi_ = 96;
    std::vector<engine::Store::Entry> store_;
    std::vector<Event> events_;
    std::vector<Screen> screens_;
    std::vector<Step> steps_;
    long frames_ = 0;
    bool complete_ = false;
    size_t next_event_ = 0, next_screen_ = 0, next_step_ = 0;
    float dt_ = 1.0f / 60.0f;
};

}  // namespace app
