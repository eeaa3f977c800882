#pragma once
// Animator controllers (assets/animations/controllers/<name>.json): parameters, states
// that play clips, and transitions between them.
//   {"parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 0}],
//    "default_state": "Idle",
//    "states": [{"name": "Idle", "clip": "idle", "speed": 1, "loop": true}],
//    "transitions": [{"from": "Idle" | "any state", "to": "Shoot", "exit_time": 0.9, "duration": 0.1,
//                     "conditions": [{"parameter": "Fire"},
//                                    {"parameter": "Armed", "is": true},
//                                    {"parameter": "Speed", "greater": 0.5}]}]}
// Number conditions take one of "greater", "less", "equals", "not_equal".
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/clip.h"
#include "engine/describe.h"

namespace engine {

class AnimationLibrary;

enum class ParameterType { Bool, Int, Float, Trigger };
enum class Comparison { IsTrue, IsFalse, Greater, Less, Equals, NotEqual, Triggered };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float initial = 0;  // bools and triggers as 0 or 1, ints exactly
};

struct Condition {
    size_t parameter = 0;  // index into the controller's parameters
    Comparison comparison = Comparison::IsTrue;
    float threshold = 0;
};

struct Transition {
    static constexpr size_t kAnyState = static_cast<size_t>(-1);
    size_t from = kAnyState;
    size_t to = 0;
    std::vector<Condition> conditions;
    bool has_exit_time = false;
    float exit_time = 0;  // normalised time of the state it leaves
    float duration = 0;   // cross-fade seconds
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;
    float speed = 1;
    bool loop = true;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<Transition> transitions;  // evaluated in this order
    size_t default_state = 0;
    StringMap<size_t> parameter_index;

    const AnimatorParameter* parameter(std::string_view n, size_t* index = nullptr) const;
};

// State clips come from the library; throws LoadError naming `file` and the JSON path.
AnimatorController parse_controller(const nlohmann::json& j, std::string name, const std::string& file,
                                    AnimationLibrary& clips);

}  // namespace engine
