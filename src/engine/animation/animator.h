#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/controller.h"
#include "engine/animation/mixer.h"
#include "engine/registry.h"

namespace engine {

// Plays the states of a controller (animations/controllers/<controller>.json), moving
// between them when a transition's conditions on the parameters hold. Transitions are
// evaluated once per frame, after the clips advance, in file order; the first that holds
// wins. Unknown parameter names are ignored (and logged once).
class Animator : public Component {
public:
    std::string controller;
    float speed = 1;  // multiplies the time of every state; below 0 counts as 0

    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name) const;
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires, or it is reset.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);

    const std::string& current_state() const;  // "" before the controller loads
    bool is_in_state(std::string_view name) const { return current_state() == name; }
    // The current state's clip length in seconds (at speed 1); 0 before the controller loads.
    float state_length() const;
    // Time in the current state in lengths of its clip (1.5 is halfway through a second loop).
    float normalized_time() const;
    // Seconds in one play of the current state's clip; 0 before the controller loads.
    float current_state_length() const;

    void on_start();
    // Switched on again (component or object), it starts over from the default state;
    // the parameters keep their values.
    void on_enable();
    void advance(float dt);  // the animation phase

    static void describe(Describe<Animator>& d) {
        d.field("controller", &Animator::controller).field("speed", &Animator::speed);
    }

private:
    void load();  // once: the controller, its parameters and a layer per state
    void enter(size_t state, float fade_seconds);
    bool holds(const Condition& c) const;
    bool exit_reached(const Transition& t) const;
    double normalized(double state_time) const;
    // The value slot of a parameter of that type; logs and gives nullptr otherwise.
    double* slot(std::string_view name, ParameterType type);
    const double* slot(std::string_view name, ParameterType type) const;

    const AnimatorController* controller_ = nullptr;
    bool loaded_ = false;
    std::vector<double> values_;  // per parameter; bools and triggers 0 or 1
    size_t state_ = 0;
    double state_time_ = 0;     // clip seconds in the current state
    double previous_time_ = 0;  // ... before this frame's advance
    ClipMixer mixer_;           // layer i plays state i
    mutable StringMap<char> reported_;  // names already logged as unknown
};

}  // namespace engine
