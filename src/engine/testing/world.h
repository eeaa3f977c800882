#pragma once
// A world for tests: in-memory store, fixed seed, frame stepping helpers.
#include <string>
#include <string_view>

#include "engine/world.h"

namespace engine {
class RecordingAudioOutput;
}

namespace engine::testing {

class World : public engine::World {
public:
    explicit World(WorldOptions options = {});
    static constexpr float frame_time = 1.0f / 60.0f;

    void step(int frames = 1, float seconds_per_frame = frame_time);
    // Steps whole frames until at least `seconds` of real time have passed.
    void step_seconds(float seconds, float seconds_per_frame = frame_time);
    // The active object of that name; throws MissingReference if there is none.
    SceneObject& object(std::string_view name) const;
    // A left-button click at the centre of the object's rect, as a player's finger gives it:
    // one frame pressed, one released. Throws MissingReference without a RectTransform.
    void tap(SceneObject& o);
    void tap(std::string_view name) { tap(object(name)); }
    // The sound output of a headless world, which records what was played.
    RecordingAudioOutput& recorded_audio();
    // A steady mono clip of `seconds` under `name`, for components that play clips by name.
    void add_clip(const std::string& name, float seconds);
};

}  // namespace engine::testing
