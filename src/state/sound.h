#pragma once
// What the menus ask of the audio engine, as a world service that records every request
// (tests and the headless run read it) and hands it to `output` when one is wired.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_types.h"

namespace engine {
class World;
}

namespace state {

class Sound {
public:
    struct Play {
        std::string clip;
        engine::Vec3 position{0.0f};
        float volume = 1;
        int source = -1;  // -1: played at a point; else the source it went through
    };

    std::function<void(const Play&)> output;
    std::vector<Play> played;

    // A 2D source that is silent when made and keeps playing while the listener is paused.
    int new_source() { return sources_++; }
    int source_count() const { return sources_; }
    void play_at_point(std::string_view clip, engine::Vec3 position, float volume);
    void play_one_shot(int source, std::string_view clip, float volume);
    bool listener_paused() const { return listener_paused_; }
    void set_listener_paused(bool paused) { listener_paused_ = paused; }

private:
    void emit(Play p);
    int sources_ = 0;
    bool listener_paused_ = false;
};

Sound& sound(engine::World& world);

}  // namespace state
