/*
 * Reads, writes, copies and runs the lists of calls that controls make. Reading checks each
 * entry's shape and, where a component type is named, that the type knows the operation, so such
 * mistakes stop the load. What depends on the live scene is checked when the list runs: a missing
 * target or component, or an argument that does not convert for a switch, is logged and the
 * remaining entries still run.
 */
#include "engine/json_reader.h"
#include "engine/ui/click_list.h"

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "engine/log.h"

namespace engine {

namespace {

// The loader's context is private to the loader. A read that cannot succeed gives us
// its location ("file: /json/path"), and our own message follows it.
[[noreturn]] void fail(LoadContext& ctx, const std::string& what) {
    std::string where = "click entry";
    try {
        // A null value is not an array, so this read is made to fail just for the location in its
        // message. Everything from the last ": expected" on is cut off; if that text is absent,
        // the whole message is kept.
        json_array_size(Json(), ctx);
    } catch (const LoadError& e) {
        const std::string_view m = e.what();
        where = std::string(m.substr(0, m.rfind(": expected")));
    }
    throw LoadError(where + ": " + what);
}

// A component entry of this name (one the type does not define itself) switches the
// component on or off, as authored click lists set a component's enabled flag.
constexpr std::string_view kEnabled = "enabled";

std::string shown(const Json& j) { return shown_json(j); }

void read_text(const Json& j, const char* key, std::string& out, LoadContext& ctx) {
    auto it = j.find(key);
    // A missing key is no error here and leaves out as it was.
    if (it == j.end()) return;
    if (!it->is_string()) fail(ctx, std::string("\"") + key + "\": expected a string, got " + shown(*it));
    out = it->get<std::string>();
}

}  // namespace

void FieldTraits<ClickEntry>::read(ClickEntry& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) fail(ctx, "expected a click entry {\"target\": path, \"op\": name}, got " + shown(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
            fail(ctx, "unknown key \"" + it.key() + "\" (a click entry has target, component, op, arg)");
    // Clears what the entry held before, so keys left out of the JSON end up empty instead of
    // keeping old values.
    out = ClickEntry{};
    if (auto it = j.find("target"); it != j.end()) defer_object_ref(ctx, *it, out.target);
    read_text(j, "component", out.component, ctx);
    read_text(j, "op", out.op, ctx);
    if (out.op.empty()) fail(ctx, "a click entry needs an \"op\"");
    if (!out.component.empty()) {
        const TypeInfo* type = registry().find(out.component);
        if (!type) fail(ctx, "unknown component type \"" + out.component + "\"");
        // Checked only when a component is named; without one the op is a message name, and there
        // is no single type to check it against.
        if (!type->op(out.op) && out.op != kEnabled)
            fail(ctx, out.component + " has no operation \"" + out.op + "\"");
    }
    if (auto it = j.find("arg"); it != j.end()) FieldTraits<Value>::read(out.arg, *it, ctx);
}

void FieldTraits<ClickEntry>::write(const ClickEntry& v, Json& out) {
    out = Json::object();
    FieldTraits<Ref<SceneObject>>::write(v.target, out["target"]);
    // An empty component and an unset argument are left out, which reading turns back into the
    // same empty values.
    if (!v.component.empty()) out["component"] = v.component;
    out["op"] = v.op;
    if (!std::holds_alternative<std::monostate>(v.arg)) FieldTraits<Value>::write(v.arg, out["arg"]);
}

void FieldTraits<ClickEntry>::copy(ClickEntry& dst, const ClickEntry& src, const Remap& r) {
    FieldTraits<Ref<SceneObject>>::copy(dst.target, src.target, r);
    dst.component = src.component;
    dst.op = src.op;
    dst.arg = src.arg;
    // An argument may itself refer to an object, so it goes through the same remap as the target;
    // otherwise the copy would still point at the source's object.
    if (const auto* ref = std::get_if<Ref<SceneObject>>(&src.arg)) dst.arg = Ref<SceneObject>(r.map(ref->get()));
}

void invoke_click_list(World& world, const std::vector<ClickEntry>& list, const Value* value) {
    for (size_t i = 0; i < list.size(); ++i) {
        const ClickEntry e = list[i];  // a call may change the list
        // An authored argument wins: an entry with 5 gets 5 even if a slider passes 0.3. This is a
        // reference, not a copy, so the caller's value must stay alive until the list has run.
        const Value& arg = value && std::holds_alternative<std::monostate>(e.arg) ? *value : e.arg;
        SceneObject* target = e.target.get();
        if (!target) {
            log_once("click list target " + e.op, LogLevel::Warning,
                     "click list: the target of \"" + e.op + "\" is missing; the call is skipped");
            continue;
        }
        if (e.component.empty()) {
            if (e.op != "SetActive") {
                world.send_to_target(*target, e.op, arg);
                continue;
            }
            // The conversion throws when the argument does not fit a bool; catching it here lets
            // the later entries run.
            try {
                target->set_active(value_as<bool>(arg));
            } catch (const std::exception& ex) {
                log_once("click list SetActive", LogLevel::Warning, std::string("click list: SetActive: ") + ex.what());
            }
            continue;
        }
        const TypeInfo* type = registry().find(e.component);
        Component* c = type ? target->get_component(*type) : nullptr;
        // An operation the type itself defines as "enabled" takes precedence and goes through
        // invoke below.
        if (c && e.op == kEnabled && !type->op(kEnabled)) {
            try {
                c->set_enabled(value_as<bool>(arg));
            } catch (const std::exception& ex) {
                log_once("click list enabled", LogLevel::Warning, std::string("click list: enabled: ") + ex.what());
            }
            continue;
        }
        // Reached with a null component too, when the type is unknown or the target lacks it; the
        // one warning covers these and a refused call.
        if (!c || !world.invoke(*c, e.op, arg))
            log_once("click list " + e.component + "." + e.op, LogLevel::Warning,
                     "click list: \"" + target->name() + "\" has no " + e.component + " with \"" + e.op + "\"");
    }
}

}  // namespace engine
