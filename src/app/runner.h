#pragma once
#include <memory>
#include <optional>

#include "app/autoplay.h"
#include "app/campaign.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/replay_summary.h"

namespace engine {
class World;
class Input;
}  // namespace engine

namespace app {

// Runs the game with the options; returns the process exit code.
int run(const Options& options);

// What acts between the frames of a run, in a window or headless: the player (the stage
// autoplay or the campaign) or the replay of a recorded run, the recording of the input
// and the summary a recorded or replayed run ends with.
class Session {
public:
    // Before the first scene loads: the recording begins with the store as it is now.
    Session(engine::World& world, const Options& options, Replay* replay, const std::string& scene);
    // Once the first scene is loaded: the player takes its place.
    void begin();

    // Ahead of world.frame: the player's or the replay's input goes in, and the recording
    // takes everything queued. Returns the frame time to run (the recorded one in a replay).
    float before_frame(float dt);
    void after_frame();
    bool finished() const;
    // The window's own input is left out of a replay (it still closes the window).
    bool replaying() const { return replay_ != nullptr; }
    // Outcome lines, the end of the recording, the summary.
    void end();
    int exit_code() const { return campaign_ ? campaign_->exit_code() : 0; }

private:
    engine::World& world_;
    engine::Input& input_;
    const Options& options_;
    Replay* replay_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<StagePlayer> autoplay_;
    std::optional<Campaign> campaign_;
    std::optional<RunSummary> summary_;
    long frame_ = 0;
};

}  // namespace app
