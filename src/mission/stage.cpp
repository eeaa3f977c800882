#include "mission/stage.h"

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "state/PauseManagerOrvel.h"

namespace mission {

namespace {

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
    if (!s.owner) {
        s.owner = claimer.object().ref();
        s.outcome = outcome;
        return true;
    }
    return s.owner == &claimer.object() && s.outcome == outcome;
}

Outcome stage_outcome(const engine::World& world) {
    const StageOutcome* s = world.service<StageOutcome>();
    return s && s->owner ? s->outcome : Outcome::None;
}

void leave_stage(engine::World& world, std::string_view scene) {
    world.time().set_scale(1);
    engine::audio(world).set_listener_paused(false);
    state::PauseManagerOrvel::IsPaused(world) = false;
    world.load_scene(scene);
}

void set_enabled_by_type(engine::SceneObject* o, std::string_view type, bool enabled) {
    const engine::TypeInfo* info = engine::registry().find(type);
    if (!o || !info) return;
    if (engine::Component* c = o->get_component(*info)) c->set_enabled(enabled);
}

bool enabled_by_type(const engine::SceneObject* o, std::string_view type) {
    const engine::TypeInfo* info = engine::registry().find(type);
    const engine::Component* c = o && info ? o->get_component(*info) : nullptr;
    return c && c->enabled();
}

void set_canvas_enabled(engine::SceneObject* o, bool enabled) {
    if (auto* c = o ? o->get_component<engine::Canvas>() : nullptr) c->set_enabled(enabled);
}

void set_image_enabled(engine::SceneObject* o, bool enabled) {
    if (auto* c = o ? o->get_component<engine::Image>() : nullptr) c->set_enabled(enabled);
}

void StageControls::find(engine::World& world) {
    joystick = world.find("JoySickCirShower");
    radar = world.find("RadarShower");
}

}  // namespace mission
