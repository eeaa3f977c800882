#pragma once
// What every way of ending a stage shares: who decided the outcome, the results screen,
// the stage controls that go off, and leaving the stage.
#include <string_view>

#include "engine/world.h"

namespace mission {

enum class Outcome { None, Won, LifeLost, TimeUp, Minefield, LastDestination };

// The first outcome decided in a stage owns the results screen and the scene change;
// later watchers get false and leave both alone. The claim lasts as long as the
// claimer's object, so a new scene starts undecided. A second claim by the same owner
// for the same outcome is true again.
bool claim_outcome(engine::Component& claimer, Outcome outcome);
Outcome stage_outcome(const engine::World& world);

// Any way out of a stage: the next scene runs at time scale 1, with the listener
// un-paused and the pause flag clear.
void leave_stage(engine::World& world, std::string_view scene);

void set_canvas_enabled(engine::SceneObject* o, bool enabled);
void set_image_enabled(engine::SceneObject* o, bool enabled);
// The radar drawn by "RadarShower" (o), switched on or off; nothing without one.
void set_radar_enabled(engine::SceneObject* o, bool enabled);

// The joystick of "JoySickCirShower", the target lock and radar of "RadarShower". A stage
// without one of them still ends: what is missing reads as off and is left alone.
struct StageControls {
    engine::Ref<engine::SceneObject> joystick, radar;
    void find(engine::World& world);
    void set_joystick(bool enabled) const;
    void set_target_lock(bool enabled) const;
    void set_radar(bool enabled) const { set_radar_enabled(radar.get(), enabled); }
    bool joystick_on() const;
    bool target_lock_on() const;
    bool radar_on() const;
};

}  // namespace mission
