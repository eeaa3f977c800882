#pragma once
// Authored calls a control makes: a button's clicks, a slider's or toggle's changes.
#include <string>
#include <vector>

#include "engine/describe.h"
#include "engine/world.h"

namespace engine {

// In files: {"target": path, "component": "T", "op": "Name", "arg": value}; "component"
// and "arg" may be left out.
struct ClickEntry {
    Ref<SceneObject> target;
    std::string component;  // a type name; empty: a message to every component of target
    std::string op;
    Value arg;
};

// Calls the entries in order. A message "SetActive" with no component named switches
// the target object itself on or off; "enabled" on a named component (one without an
// operation of that name) switches that component on or off. `value`, when given, is the argument of entries
// authored without one (a slider's value, a toggle's state).
void invoke_click_list(World& world, const std::vector<ClickEntry>& list, const Value* value = nullptr);

template <>
struct FieldTraits<ClickEntry> {
    static void read(ClickEntry& out, const Json& j, LoadContext& ctx);
    static void write(const ClickEntry& v, Json& out);
    static void copy(ClickEntry& dst, const ClickEntry& src, const Remap& r);
};

}  // namespace engine
