/*
 * Turns the JSON of an animation clip into an AnimationClip, failing on the first thing that does
 * not fit. parse_clip reads curves before events and gathers the latest key or event time on the
 * way, which then settles or checks the length. Within a curve the target comes first, since the
 * property found there decides how interpolation and key values are read. load_clip_file takes the
 * same path with the JSON read from disk.
 */
#include "engine/animation/clip_file.h"

#include <algorithm>
#include <limits>

#include "engine/json_reader.h"
#include "engine/registry.h"

namespace engine {
namespace {

using nlohmann::json;

Value read_arg(const json& j, const JsonWhere& where) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_string()) return j.get<std::string>();
    // Whole numbers are picked out before the general number test, which they would pass too: 2
    // arrives as an integer, 2.0 as a float. The limits are those of int.
    if (j.is_number_integer())
        return json_integer(j, where, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (j.is_number()) return json_number(j, where);
    where.fail_got("a number, true/false, a string or null", j);
}

float read_time(const json& j, const JsonWhere& where) {
    const float t = json_number(j, where);
    if (t < 0) where.fail_got("a time of 0 or more", j);
    return t;
}

void read_target(const JsonObject& r, Curve& c) {
    c.path = r.string("path", "");
    // Equal answers mean both keys are there or neither is, and in both cases the target is not
    // one clear thing.
    if (r.has("property") == r.has("component")) r.where().fail("expected either \"property\" or \"component\" and \"field\"");
    if (r.has("property")) {
        if (r.has("field")) r.at("field").fail("only with \"component\"");
        // In the order of Property.
        c.property = static_cast<Property>(r.choice("property", {"position.x", "position.y", "position.z", "rotation.x",
                                                                 "rotation.y", "rotation.z", "scale.x", "scale.y",
                                                                 "scale.z", "active"}, 0));
        return;
    }
    c.property = Property::Field;
    const std::string type = r.string("component");
    c.component = registry().find(type);
    if (!c.component) r.at("component").fail("expected a registered component type, got \"" + type + "\"");
    const std::string field = r.string("field");
    c.field = c.component->field(field);
    if (!c.field) r.at("field").fail("expected a field of " + type + ", got \"" + field + "\"");
}

void read_keys(const JsonObject& r, Curve& c) {
    const json& keys = r.array_or_empty("keys");
    const JsonWhere where = r.at("keys");
    if (keys.empty()) where.fail("expected at least one key [time, value]");
    // Needs c.property, so read_target must have run. true and false become 1 and 0, which lets an
    // active curve share the float keys of the others.
    const bool stepped = c.property == Property::Active;
    for (size_t i = 0; i < keys.size(); ++i) {
        const JsonWhere at = where / i;
        const json& k = keys[i];
        if (!k.is_array() || k.size() != 2) at.fail_got("a key [time, value]", k);
        Keyframe key;
        key.time = read_time(k[0], at / 0);
        key.value = stepped ? (json_boolean(k[1], at / 1) ? 1.0f : 0.0f) : json_number(k[1], at / 1);
        // Times must strictly rise: after a key at 0.5, another at 0.5 fails just as one at 0.4
        // does. The last key is therefore the latest.
        if (!c.keys.empty() && !(key.time > c.keys.back().time)) (at / 0).fail_got("a time after the previous key's", k[0]);
        c.keys.push_back(key);
    }
}

Curve read_curve(const json& j, const JsonWhere& where) {
    const JsonObject r(j, where, {"path", "property", "component", "field", "interpolation", "keys"});
    Curve c;
    read_target(r, c);
    if (c.property == Property::Active) {
        if (r.has("interpolation")) r.at("interpolation").fail("\"active\" is always stepped");
        c.interpolation = Interpolation::Step;
    } else {
        c.interpolation = r.choice("interpolation", {"linear", "smooth"}, 0) == 0 ? Interpolation::Linear
                                                                                   : Interpolation::Smooth;
    }
    read_keys(r, c);
    // Comes last, once interpolation and keys are in place.
    c.compute_slopes();
    return c;
}

// Two fields of one component are separate targets, and so is the same property on two paths.
bool same_target(const Curve& a, const Curve& b) {
    return a.path == b.path && a.property == b.property && a.component == b.component && a.field == b.field;
}

AnimationEvent read_event(const json& j, const JsonWhere& where) {
    const JsonObject r(j, where, {"time", "op", "arg"});
    AnimationEvent e;
    e.time = read_time(r.get("time"), r.at("time"));
    e.op = r.string("op");
    if (e.op.empty()) r.at("op").fail("expected an operation name");
    if (r.has("arg")) e.arg = read_arg(r.get("arg"), r.at("arg"));
    return e;
}

}  // namespace

AnimationClip parse_clip(const json& j, std::string name, const std::string& file) {
    const JsonObject r(j, JsonWhere::root(file), {"length", "wrap", "curves", "events"});
    AnimationClip clip;
    clip.name = std::move(name);
    // The index is cast straight to WrapMode, so the words must stay in that enum's order. Without
    // the key it is 0, "once".
    clip.wrap = static_cast<WrapMode>(r.choice("wrap", {"once", "loop", "ping_pong", "clamp_forever"}, 0));

    const json& curves = r.array_or_empty("curves");
    float last_time = 0;
    for (size_t i = 0; i < curves.size(); ++i) {
        Curve c = read_curve(curves[i], r.at("curves") / i);
        for (const Curve& other : clip.curves)
            if (same_target(c, other)) (r.at("curves") / i).fail("a second curve for the same property");
        // read_keys lets no curve through without a key, so back() exists and holds the curve's
        // latest time. It is read before the curve is moved away.
        last_time = std::max(last_time, c.keys.back().time);
        clip.curves.push_back(std::move(c));
    }
    const json& events = r.array_or_empty("events");
    for (size_t i = 0; i < events.size(); ++i) {
        clip.events.push_back(read_event(events[i], r.at("events") / i));
        last_time = std::max(last_time, clip.events.back().time);
    }
    // Stable, so events at the same time keep their file order: A at 0.5, B at 0.2 and C at 0.5
    // become B, A, C.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });

    if (!r.has("length")) {
        // This is 0 for a clip with neither curves nor events.
        clip.length = last_time;
    } else {
        clip.length = read_time(r.get("length"), r.at("length"));
        // Equality passes: a last key at 1 fits a length of 1, one at 1.2 does not.
        if (last_time > clip.length)
            r.at("length").fail("expected a length that holds every key and event (the last is at " +
                                std::to_string(last_time) + ")");
    }
    return clip;
}

AnimationClip load_clip_file(const std::string& file, std::string name) {
    return parse_clip(read_json_file(file), std::move(name), file);
}

}  // namespace engine
