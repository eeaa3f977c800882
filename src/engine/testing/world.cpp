/*
 * Lets a test drive an engine world by hand: it advances frames in steps of a chosen length, feeds
 * mouse input between them, and throws where a lookup finds nothing.
 */
#include "engine/testing/world.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace engine::testing {

World::World(WorldOptions options) : engine::World(std::move(options)) {}

void World::step(int frames, float seconds_per_frame) {
    for (int i = 0; i < frames; ++i) frame(seconds_per_frame);
}

void World::step_seconds(float seconds, float seconds_per_frame) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(seconds_per_frame > 0)) return;
    // The small subtraction keeps a quotient less than 1e-6 above a whole number from costing an
    // extra frame. 0.05 s in steps of 0.02 s gives 2.5, so 3 frames.
    const double frames = std::ceil(seconds / seconds_per_frame - 1e-6);
    for (double i = 0; i < frames; ++i) frame(seconds_per_frame);
}

SceneObject& World::object(std::string_view name) const {
    SceneObject* o = find(name);
    if (!o) throw MissingReference("no active object named \"" + std::string(name) + "\"");
    return *o;
}

void World::tap(SceneObject& o) {
    auto* rect = o.get_component<RectTransform>();
    Input* input = service<Input>();
    if (!rect || !input) throw MissingReference("cannot tap \"" + o.name() + "\": no RectTransform or no input");
    input->move_mouse(rect->world_rect().center());
    input->press_mouse(0);
    step();
    input->release_mouse(0);
    step();
}

RecordingAudioOutput& World::recorded_audio() {
    // The cast is to a reference, so another kind of output throws std::bad_cast.
    return dynamic_cast<RecordingAudioOutput&>(audio(*this).output());
}

void World::add_clip(const std::string& name, float seconds) {
    AudioClip c;
    c.name = name;
    c.samples.assign(static_cast<size_t>(44100 * seconds), 0.1f);
    audio(*this).add_clip(std::move(c));
}

}  // namespace engine::testing
