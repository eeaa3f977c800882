/*
 * Reads, writes and adjusts whole numbers shown in text widgets. Each function resolves its object
 * through with_text(), which accepts an RtlText or a plain Text. The in-children forms first find
 * the holder in the subtree and pass it to the plain forms. A null object, or one without a text,
 * reads as empty and makes a write do nothing.
 */
#include "shared/counter_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/ui/graphics.h"
#include "platform/RtlText.h"
#include "platform/parse_int.h"

namespace shared {

namespace {

// RtlText first (the Persian counters), then a plain engine Text.
engine::SceneObject* with_text(engine::SceneObject* o, bool children) {
    if (!o) return nullptr;
    if (o->get_component<platform::RtlText>() || o->get_component<engine::Text>()) return o;
    if (!children) return nullptr;
    // Depth first: a child's whole subtree is searched before its next sibling, and the first text
    // found wins.
    for (engine::SceneObject* c : o->transform().children())
        if (engine::SceneObject* t = with_text(c, true)) return t;
    return nullptr;
}

}  // namespace

int saturate(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int to_int_clamped(double v) {
    // Only NaN differs from itself. It has to be caught here because both comparisons below are
    // false for it, and converting it to int is undefined.
    if (!(v == v)) return 0;
    // The limits are tested before the cast, since converting a double outside the int range is
    // undefined.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

std::string text_of(engine::SceneObject* o) {
    o = with_text(o, false);
    if (!o) return {};
    if (auto* t = o->get_component<platform::RtlText>()) return t->text();
    return o->get_component<engine::Text>()->text;
}

std::optional<int> read_counter(engine::SceneObject* o) {
    if (!(o = with_text(o, false))) return std::nullopt;
    if (auto* t = o->get_component<platform::RtlText>()) return t->value();
    return platform::parse_int(o->get_component<engine::Text>()->text);
}

std::optional<int> read_counter_in_children(engine::SceneObject* o) { return read_counter(with_text(o, true)); }

void write_text(engine::SceneObject* o, std::string_view s) {
    if (!(o = with_text(o, false))) return;
    if (auto* t = o->get_component<platform::RtlText>()) t->set_text(s);
    else o->get_component<engine::Text>()->text.assign(s);
}

void write_counter(engine::SceneObject* o, int n) { write_text(o, std::to_string(n)); }

void write_counter_in_children(engine::SceneObject* o, int n) { write_counter(with_text(o, true), n); }

bool add_to_counter(engine::SceneObject* o, long long delta) {
    std::optional<int> v = read_counter(o);
    if (!v) return false;
    // Added as long long, so the sum can pass the int range before it is clamped: 2147483647 plus
    // 5 shows 2147483647.
    write_counter(o, saturate(static_cast<long long>(*v) + delta));
    return true;
}

bool add_to_counter_in_children(engine::SceneObject* o, long long delta) {
    return add_to_counter(with_text(o, true), delta);
}

bool take_from_counter(engine::SceneObject* o, long long amount) {
    std::optional<int> v = read_counter(o);
    if (!v) return false;
    // Taking 5 from 3 gives -2, which is shown as 0.
    write_counter(o, std::max(0, saturate(static_cast<long long>(*v) - amount)));
    return true;
}

bool take_from_counter_in_children(engine::SceneObject* o, long long amount) {
    return take_from_counter(with_text(o, true), amount);
}

}  // namespace shared
