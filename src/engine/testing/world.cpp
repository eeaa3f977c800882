#include "engine/testing/world.h"

#include <cmath>

namespace engine::testing {

World::World(WorldOptions options) : engine::World(std::move(options)) {}

void World::step(int frames, float seconds_per_frame) {
    for (int i = 0; i < frames; ++i) frame(seconds_per_frame);
}

void World::step_seconds(float seconds, float seconds_per_frame) {
    if (!(seconds_per_frame > 0)) return;
    const double frames = std::ceil(seconds / seconds_per_frame - 1e-6);
    for (double i = 0; i < frames; ++i) frame(seconds_per_frame);
}

SceneObject& World::object(std::string_view name) const {
    SceneObject* o = find(name);
    if (!o) throw MissingReference("no active object named \"" + std::string(name) + "\"");
    return *o;
}

}  // namespace engine::testing
