/*
 * Builds an AnimatorController from JSON and resolves names on the way, so that conditions hold
 * parameter indexes, transitions hold state indexes and states hold clip pointers. This fixes the
 * order: parameters and states must be complete before the transitions that look them up. The
 * clips stay with the AnimationLibrary passed in, which therefore has to outlive the controller's
 * use of them.
 */
#include "engine/animation/controller.h"

#include <cmath>

#include "engine/animation/library.h"
#include "engine/json_reader.h"

namespace engine {
namespace {

using nlohmann::json;

// parse_controller refuses this as a state name, so in "from" it has one meaning.
constexpr std::string_view kAnyState = "any state";

AnimatorParameter read_parameter(const json& j, const JsonWhere& where) {
    const JsonObject r(j, where, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = r.string("name");
    p.type = static_cast<ParameterType>(r.choice("type", {"bool", "int", "float", "trigger"}, 0));
    // Leaves initial at 0 and comes before the switch, so a trigger without a default does not
    // reach its failing case.
    if (!r.has("default")) return p;
    switch (p.type) {
        case ParameterType::Bool: p.initial = r.boolean("default", false) ? 1.0f : 0.0f; break;
        case ParameterType::Float: p.initial = r.number("default"); break;
        case ParameterType::Int:
            p.initial = r.number("default");
            // A float holds whole numbers exactly up to 16777216 (2 to the 24th), hence the bound.
            // 2.5 fails the first test, as trunc makes it 2.
            if (p.initial != std::trunc(p.initial) || std::fabs(p.initial) > 16777216.0f)
                r.at("default").fail_got("a whole number", r.get("default"));
            break;
        case ParameterType::Trigger: r.at("default").fail("a trigger starts unset");
    }
    return p;
}

Condition read_condition(const json& j, const JsonWhere& where, const AnimatorController& c) {
    const JsonObject r(j, where, {"parameter", "is", "greater", "less", "equals", "not_equal"});
    Condition cond;
    const std::string name = r.string("parameter");
    // A hit also fills cond.parameter, and the condition keeps just that index. p serves to check
    // the tests against the parameter's type.
    const AnimatorParameter* p = c.parameter(name, &cond.parameter);
    if (!p) r.at("parameter").fail("expected a parameter of this controller, got \"" + name + "\"");

    // These two arrays run in parallel and must keep the same order.
    static constexpr std::string_view kNumberTests[] = {"greater", "less", "equals", "not_equal"};
    static constexpr Comparison kNumberComparisons[] = {Comparison::Greater, Comparison::Less, Comparison::Equals,
                                                        Comparison::NotEqual};
    int number_tests = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (!r.has(kNumberTests[i])) continue;
        // With several tests the last would overwrite the rest, but the count lets the switch
        // below refuse that: "greater" together with "less" gives 2 and fails.
        ++number_tests;
        cond.comparison = kNumberComparisons[i];
        cond.threshold = r.number(kNumberTests[i]);
    }
    switch (p->type) {
        case ParameterType::Trigger:
            if (number_tests || r.has("is")) where.fail("a trigger condition takes only \"parameter\"");
            cond.comparison = Comparison::Triggered;
            break;
        case ParameterType::Bool:
            if (number_tests || !r.has("is")) where.fail("a bool condition takes \"is\": true or false");
            cond.comparison = r.boolean("is", true) ? Comparison::IsTrue : Comparison::IsFalse;
            break;
        case ParameterType::Int:
        case ParameterType::Float:
            if (number_tests != 1 || r.has("is"))
                where.fail("a number condition takes one of \"greater\", \"less\", \"equals\", \"not_equal\"");
            break;
    }
    return cond;
}

size_t state_index(const AnimatorController& c, const std::string& name, const JsonWhere& where) {
    for (size_t i = 0; i < c.states.size(); ++i)
        if (c.states[i].name == name) return i;
    where.fail("expected a state of this controller, got \"" + name + "\"");
}

Transition read_transition(const json& j, const JsonWhere& where, const AnimatorController& c) {
    const JsonObject r(j, where, {"from", "to", "conditions", "exit_time", "duration"});
    Transition t;
    const std::string from = r.string("from");
    // Transition::kAnyState is the largest size_t, which no index into states reaches.
    t.from = from == kAnyState ? Transition::kAnyState : state_index(c, from, r.at("from"));
    t.to = state_index(c, r.string("to"), r.at("to"));
    const json& conditions = r.array_or_empty("conditions");
    for (size_t i = 0; i < conditions.size(); ++i)
        t.conditions.push_back(read_condition(conditions[i], r.at("conditions") / i, c));
    // Kept apart from the value, because an exit time of 0 is valid and looks the same as the
    // fallback.
    t.has_exit_time = r.has("exit_time");
    t.exit_time = r.number("exit_time", 0);
    t.duration = r.number("duration", 0);
    if (t.exit_time < 0) r.at("exit_time").fail_got("a normalised time of 0 or more", r.get("exit_time"));
    if (t.duration < 0) r.at("duration").fail_got("seconds, 0 or more", r.get("duration"));
    // A duration alone says how long to fade but not when to leave.
    if (t.conditions.empty() && !t.has_exit_time) where.fail("a transition needs conditions or an exit_time");
    return t;
}

}  // namespace

// The index is written only on a hit, and index may be null. The returned pointer goes into the
// parameters vector, so growing that vector can invalidate it.
const AnimatorParameter* AnimatorController::parameter(std::string_view n, size_t* index) const {
    auto it = parameter_index.find(n);
    if (it == parameter_index.end()) return nullptr;
    if (index) *index = it->second;
    return &parameters[it->second];
}

AnimatorController parse_controller(const json& j, std::string name, const std::string& file,
                                    AnimationLibrary& clips) {
    const JsonObject r(j, JsonWhere::root(file), {"parameters", "default_state", "states", "transitions"});
    AnimatorController c;
    c.name = std::move(name);

    const json& parameters = r.array_or_empty("parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
        const JsonWhere where = r.at("parameters") / i;
        AnimatorParameter p = read_parameter(parameters[i], where);
        // The size before push_back is the index this parameter is about to get. The emplace
        // refuses a name already there, and it copies the name before p is moved.
        if (!c.parameter_index.emplace(p.name, c.parameters.size()).second)
            where.fail("a second parameter named \"" + p.name + "\"");
        c.parameters.push_back(std::move(p));
    }

    const json& states = r.array_or_empty("states");
    // With one state guaranteed, the default index 0 is valid when "default_state" is absent.
    if (states.empty()) r.at("states").fail("expected at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const JsonWhere where = r.at("states") / i;
        const JsonObject s(states[i], where, {"name", "clip", "speed", "loop"});
        AnimatorState state;
        state.name = s.string("name");
        if (state.name.empty() || state.name == kAnyState) s.at("name").fail_got("a state name", s.get("name"));
        for (const AnimatorState& other : c.states)
            if (other.name == state.name) s.at("name").fail("a second state named \"" + state.name + "\"");
        const std::string clip = s.string("clip");
        state.clip = clips.clip(clip);
        // Null means the library found no such file; a clip file that exists but is bad throws
        // from the library instead.
        if (!state.clip) s.at("clip").fail("expected a clip in animations/, got \"" + clip + "\"");
        state.speed = s.number("speed", 1);
        state.loop = s.boolean("loop", true);
        c.states.push_back(std::move(state));
    }
    if (r.has("default_state")) c.default_state = state_index(c, r.string("default_state"), r.at("default_state"));

    const json& transitions = r.array_or_empty("transitions");
    for (size_t i = 0; i < transitions.size(); ++i)
        c.transitions.push_back(read_transition(transitions[i], r.at("transitions") / i, c));
    return c;
}

}  // namespace engine
