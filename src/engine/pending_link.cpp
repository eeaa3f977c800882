/*
 * Resolves links by name at run time, so a caller needs no header of the component it talks to.
 * Lookups go from the link's type name through the registry to a component; field and operation
 * calls then check the member against the type of the component they were given. Failures end in
 * report, which logs once and lets the caller carry on with null, false or a fallback.
 */
#include "engine/pending_link.h"

#include <nlohmann/json.hpp>
#include <exception>
#include <set>
#include <string>
#include <utility>

#include "engine/describe.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

namespace {

const char* kind_name(PendingLink::Kind k) {
    switch (k) {
        case PendingLink::Kind::Field: return "field";
        case PendingLink::Kind::Operation: return "operation";
        case PendingLink::Kind::Type: break;
    }
    return "type";
}

enum class Miss { Type, Member, Value, Unbuilt };

// Once per link and kind of miss, checked without building a string (a link may be asked
// every frame); the log's own key then keeps a missing type to one line for all its links.
void report(const PendingLink& link, Miss miss, std::string_view what, std::string_view owner = {}) {
    // Keyed by the link's address, so links must outlive their use and stay in place, as entries
    // of a fixed table do. A later, different bad value through the same link is not logged again.
    static std::set<std::pair<const PendingLink*, Miss>> seen;
    if (!seen.insert({&link, miss}).second) return;
    std::string name(link.type);
    std::string key = "pending|" + name;
    // The member stays out of the key for a missing type, so two links to different fields of one
    // missing type share a key.
    if (miss != Miss::Type) {
        name += "." + std::string(link.member);
        key += "|" + std::string(link.member);
    }
    std::string message(what);
    // With an owner the text reads like "field not described by Door"; without one, the reason
    // stands alone.
    if (!owner.empty()) message = std::string(kind_name(link.kind)) + " " + message + " " + std::string(owner);
    log_once(key + "|" + message, LogLevel::Error,
             "link to " + name + " (due with src/" + std::string(link.due_with) + "): " + message);
}

const TypeInfo* registered(const PendingLink& link) {
    const TypeInfo* info = registry().find(link.type);
    if (!info) report(link, Miss::Type, "no component type of that name is registered");
    return info;
}

}  // namespace

Component* pending_component(SceneObject& o, const PendingLink& link) {
    const TypeInfo* info = registered(link);
    return info ? o.get_component(*info) : nullptr;
}

namespace {
// Depth first: the object itself, then each child's whole subtree in turn. A match deep under the
// first child wins over one on the second child.
Component* first_below(SceneObject& o, const TypeInfo& info) {
    if (Component* c = o.get_component(info)) return c;
    for (SceneObject* child : o.transform().children())
        if (Component* c = first_below(*child, info)) return c;
    return nullptr;
}
}  // namespace

Component* pending_component_below(SceneObject& o, const PendingLink& link) {
    const TypeInfo* info = registered(link);
    return info ? first_below(o, *info) : nullptr;
}

bool pending_set(Component& c, const PendingLink& field, const Value& v) {
    // The field is looked up on the component's actual type; link.type serves only the report.
    const FieldInfo* f = c.type().field(field.member);
    if (!f) {
        report(field, Miss::Member, "not described by", c.type().name);
        return false;
    }
    std::string fault;
    try {
        // A refusal can come as false or as an exception; both end as one report and a false
        // result.
        if (f->assign(c, v)) return true;
        fault = "cannot hold " + describe_value(v);
    } catch (const std::exception& e) {
        fault = e.what();
    }
    report(field, Miss::Value, fault);  // a fault of the caller, once
    return false;
}

bool pending_bool(const Component& c, const PendingLink& field, bool fallback) {
    const FieldInfo* f = c.type().field(field.member);
    if (!f) {
        report(field, Miss::Member, "not described by", c.type().name);
        return fallback;
    }
    // The value is read by writing the field to JSON. A field that is described but not a boolean
    // yields the fallback without a report.
    Json j;
    f->write(c, j);
    return j.is_boolean() ? j.get<bool>() : fallback;
}

bool pending_invoke(Component& c, const PendingLink& op, const Value& arg) {
    // Checked first so that a missing operation is reported against the link; otherwise the result
    // is whatever the world's invoke returns.
    if (!c.type().op(op.member)) {
        report(op, Miss::Member, "not registered by", c.type().name);
        return false;
    }
    return c.world().invoke(c, op.member, arg);
}

void pending_unbuilt(SceneObject& o, const PendingLink& link) {
    // An object without the component stays silent, while an unregistered type is reported by the
    // lookup itself.
    if (pending_component(o, link)) report(link, Miss::Unbuilt, "reachable only through its class, which is not built yet");
}

}  // namespace engine
