/*
 * Runs a controller as a state machine on top of a ClipMixer. load() fills values_ in parameter
 * order and adds one layer per state in state order, so a single index serves both the
 * controller's list and the matching values or layers. Each advance() moves the clips, adds to the
 * time in the current state, then takes at most one transition through enter(), which cross-fades
 * to the new state's layer. The setters load on demand and write into values_, where the next
 * advance() reads them. A null controller_ means nothing is loaded, and the other methods test for
 * it.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/library.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

const char* type_name(ParameterType t) {
    switch (t) {
        case ParameterType::Bool: return "bool";
        case ParameterType::Int: return "int";
        case ParameterType::Float: return "float";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

// The state's loop flag decides whether playback repeats; the clip's own wrap mode only chooses
// between ping-pong and a plain loop. A state that does not loop holds its last pose until a
// transition leaves it.
WrapMode state_wrap(const AnimatorState& s) {
    if (!s.loop) return WrapMode::ClampForever;
    return s.clip->wrap == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
}

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void Animator::load() {
    if (loaded_) return;
    loaded_ = true;  // a controller file that fails to load is not read again
    AnimationLibrary* library = world().service<AnimationLibrary>();
    if (!library) {
        log_once("animation.not_installed", LogLevel::Error, "Animator: install_animation() was not called; nothing plays");
        return;
    }
    controller_ = library->controller(controller);
    if (!controller_) {
        const std::string what = "Animator on \"" + object().name() + "\": no controller \"" + controller + "\"";
        log_once(what, LogLevel::Warning, what);
        return;
    }
    for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.initial);
    // Layers must be added in the order of the states, because enter() and advance() use a state's
    // index as its layer index.
    for (const AnimatorState& s : controller_->states) {
        const size_t layer = mixer_.add_layer(*s.clip, state_wrap(s), object());
        // Unlike the component's overall speed, a state's speed may be negative here, so
        // state_time_ can run below 0.
        mixer_.layer(layer).speed = finite_or(s.speed, 0);
    }
    enter(controller_->default_state, 0);
}

void Animator::on_start() { load(); }

void Animator::on_enable() {
    if (controller_) enter(controller_->default_state, 0);  // the first switch-on loads in on_start
}

const std::string& Animator::current_state() const {
    static const std::string none;
    return controller_ ? controller_->states[state_].name : none;
}

double Animator::normalized(double state_time) const {
    const double len = controller_->states[state_].clip->length;
    return len > 0 ? state_time / len : 1.0;  // a single pose is done at once
}

float Animator::state_length() const {
    if (!controller_) return 0;
    return controller_->states[state_].clip->length;
}

float Animator::normalized_time() const {
    if (!controller_) return 0;
    // The clamp comes before the narrowing because converting a double beyond float's range is
    // undefined. A very short clip played for long could reach such values.
    const double max = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(normalized(state_time_), -max, max));
}

float Animator::current_state_length() const {
    if (!controller_ || state_ >= controller_->states.size() || !controller_->states[state_].clip) return 0;
    return static_cast<float>(controller_->states[state_].clip->length);
}

void Animator::enter(size_t state, float fade_seconds) {
    state_ = state;
    // Both times restart together; otherwise the first exit test in the new state would compare
    // against time spent in the old one.
    state_time_ = previous_time_ = 0;
    mixer_.cross_fade(state, fade_seconds, /*restart=*/true);
}

void Animator::advance(float dt) {
    if (!controller_) return;
    // finite_or() runs first so that a NaN speed turns into 0 before std::max compares it.
    const float d = dt * std::max(finite_or(speed, 0), 0.0f);
    mixer_.update(d);
    previous_time_ = state_time_;
    // Time is counted in clip seconds, with the component's and the state's speed both applied, so
    // that normalized() can divide it by the clip length.
    state_time_ += static_cast<double>(d) * mixer_.layer(state_).speed;

    for (const Transition& t : controller_->transitions) {
        if (t.from != Transition::kAnyState && t.from != state_) continue;
        if (t.from == Transition::kAnyState && t.to == state_) continue;  // no re-entering from any state
        if (t.has_exit_time && !exit_reached(t)) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const Condition& c) { return holds(c); }))
            continue;
        // Only the triggers tested by the transition that fires are cleared. Triggers of
        // transitions that failed, or that come later in the list, stay set for later frames.
        for (const Condition& c : t.conditions)
            if (c.comparison == Comparison::Triggered) values_[c.parameter] = 0;  // consumed
        enter(t.to, t.duration);
        // Leaving here limits a frame to one transition. The rest of the list would otherwise be
        // tested against the state just entered. A fade in progress does not hold back the
        // transitions of the next frame.
        return;
    }
}

bool Animator::holds(const Condition& c) const {
    const double v = values_[c.parameter];
    switch (c.comparison) {
        case Comparison::IsTrue:
        case Comparison::Triggered: return v != 0;
        case Comparison::IsFalse: return v == 0;
        case Comparison::Greater: return v > c.threshold;
        case Comparison::Less: return v < c.threshold;
        // The comparison is exact, which suits integers, since a double holds every int value; a
        // float parameter has to match the threshold to the bit.
        case Comparison::Equals: return v == c.threshold;
        case Comparison::NotEqual: return v != c.threshold;
    }
    return false;
}

bool Animator::exit_reached(const Transition& t) const {
    const double now = normalized(state_time_);
    // For a looping state, an exit time of 1 or more counts total playback, so 2.5 is reached
    // halfway through the third loop and stays reached.
    if (!controller_->states[state_].loop || t.exit_time >= 1) return now >= t.exit_time;
    // A looping state reaches its exit point once per loop and stays past it to the end of
    // that loop; a frame that jumps over the point counts too.
    const double before = normalized(previous_time_);
    // With exit time 0.75, a frame going from 0.6 to 1.1 ends at fraction 0.1, which fails the
    // first test. The second compares floor(0.35) = 0 with floor(-0.15) = -1 and catches the jump.
    return now - std::floor(now) >= t.exit_time || std::floor(now - t.exit_time) > std::floor(before - t.exit_time);
}

const double* Animator::slot(std::string_view name, ParameterType type) const {
    size_t index = 0;
    const AnimatorParameter* p = controller_ ? controller_->parameter(name, &index) : nullptr;
    // The pointer stays good because values_ grows only in load(), which fills it once.
    if (p && p->type == type) return &values_[index];
    // Before loading, a lookup fails silently. Afterwards a name is reported once per component,
    // even if it is later asked for with a different wrong type.
    if (controller_ && reported_.find(name) == reported_.end()) {
        reported_.emplace(std::string(name), 0);
        const std::string what = "Animator \"" + controller + "\": " +
                                 (p ? "parameter \"" + std::string(name) + "\" is a " + type_name(p->type) +
                                          ", not a " + type_name(type)
                                    : "no parameter \"" + std::string(name) + "\"") +
                                 "; ignored";
        log_once(what, LogLevel::Warning, what);
    }
    return nullptr;
}

double* Animator::slot(std::string_view name, ParameterType type) {
    load();  // parameters set before the first frame are kept
    return const_cast<double*>(std::as_const(*this).slot(name, type));
}

void Animator::set_bool(std::string_view name, bool value) {
    if (double* v = slot(name, ParameterType::Bool)) *v = value ? 1 : 0;
}

bool Animator::get_bool(std::string_view name) const {
    // The const getters cannot load the controller, so until then they give false or 0 and not the
    // parameter's initial value.
    const double* v = slot(name, ParameterType::Bool);
    return v && *v != 0;
}

void Animator::set_integer(std::string_view name, int value) {
    if (double* v = slot(name, ParameterType::Int)) *v = value;
}

int Animator::get_integer(std::string_view name) const {
    const double* v = slot(name, ParameterType::Int);
    return v ? static_cast<int>(*v) : 0;  // only ever holds ints
}

void Animator::set_float(std::string_view name, float value) {
    // A stored NaN would fail every Greater, Less and Equals test, so a value that is not finite
    // is kept as 0.
    if (double* v = slot(name, ParameterType::Float)) *v = finite_or(value, 0);
}

float Animator::get_float(std::string_view name) const {
    const double* v = slot(name, ParameterType::Float);
    return v ? static_cast<float>(*v) : 0.0f;
}

void Animator::set_trigger(std::string_view name) {
    // Setting a trigger that is already set changes nothing: two calls before a transition uses it
    // still count as one.
    if (double* v = slot(name, ParameterType::Trigger)) *v = 1;
}

void Animator::reset_trigger(std::string_view name) {
    if (double* v = slot(name, ParameterType::Trigger)) *v = 0;
}

}  // namespace engine
