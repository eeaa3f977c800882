/*
 * Decides who may end the stage and prepares the world for the next scene. The first successful
 * claim stores the claimer's object and its outcome in a service of the world, and later claims
 * are judged against that record. The remaining functions switch single components of scene
 * objects, passing over a missing object or component.
 */
#include "mission/stage.h"

#include <memory>

#include "controls/JoystickCircle.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "hud/OrvelDrawRadar.h"
#include "missiles/TargetLock.h"
#include "state/PauseManagerOrvel.h"

namespace mission {

namespace {

// outcome counts only while owner still refers to an object; it is not cleared when that object
// goes.
struct StageOutcome {
    engine::Ref<engine::SceneObject> owner;
    Outcome outcome = Outcome::None;
};

StageOutcome& outcome_of(engine::World& world) {
    if (auto* s = world.service<StageOutcome>()) return *s;
    return world.set_service(std::make_unique<StageOutcome>());
}

}  // namespace

bool claim_outcome(engine::Component& claimer, Outcome outcome) {
    StageOutcome& s = outcome_of(claimer.world());
    // Empty both before the first claim and after the claimer's object is gone, so either way the
    // stage is open to a new claim.
    if (!s.owner) {
        s.owner = claimer.object().ref();
        s.outcome = outcome;
        return true;
    }
    // Compares objects, not components: two components of one object asking for the same outcome
    // both get true. The same object asking for a different one, such as LastDestination after
    // Minefield, gets false.
    return s.owner == &claimer.object() && s.outcome == outcome;
}

Outcome stage_outcome(const engine::World& world) {
    const StageOutcome* s = world.service<StageOutcome>();
    return s && s->owner ? s->outcome : Outcome::None;
}

void leave_stage(engine::World& world, std::string_view scene) {
    // A stage may be left while paused. Scale, listener and flag are reached through the world,
    // not a scene object, so they are reset by hand before the load.
    world.time().set_scale(1);
    engine::audio(world).set_listener_paused(false);
    state::PauseManagerOrvel::IsPaused(world) = false;
    world.load_scene(scene);
}

namespace {

template <class T> void set_enabled(const engine::Ref<engine::SceneObject>& o, bool enabled) {
    if (T* c = o ? o->get_component<T>() : nullptr) c->set_enabled(enabled);
}

template <class T> bool enabled(const engine::Ref<engine::SceneObject>& o) {
    const T* c = o ? o->get_component<T>() : nullptr;
    return c && c->enabled();
}

}  // namespace

void set_radar_enabled(engine::SceneObject* o, bool enabled) {
    if (auto* radar = o ? o->get_component<hud::OrvelDrawRadar>() : nullptr) radar->set_enabled(enabled);
}

void StageControls::set_joystick(bool on) const { set_enabled<controls::JoystickCircle>(joystick, on); }
// The lock is a component of the radar's object, so both use the same reference yet are switched
// separately.
void StageControls::set_target_lock(bool on) const { set_enabled<missiles::TargetLock>(radar, on); }
bool StageControls::joystick_on() const { return enabled<controls::JoystickCircle>(joystick); }
bool StageControls::target_lock_on() const { return enabled<missiles::TargetLock>(radar); }
bool StageControls::radar_on() const { return enabled<hud::OrvelDrawRadar>(radar); }

void set_canvas_enabled(engine::SceneObject* o, bool enabled) {
    if (auto* c = o ? o->get_component<engine::Canvas>() : nullptr) c->set_enabled(enabled);
}

void set_image_enabled(engine::SceneObject* o, bool enabled) {
    if (auto* c = o ? o->get_component<engine::Image>() : nullptr) c->set_enabled(enabled);
}

// Until this has run both references are empty: the setters do nothing and the queries answer
// false.
void StageControls::find(engine::World& world) {
    joystick = world.find("JoySickCirShower");
    radar = world.find("RadarShower");
}

}  // namespace mission
