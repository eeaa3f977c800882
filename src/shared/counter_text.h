#pragma once
// The figures the player sees live in text widgets (RtlText or plain Text). These are the
// only ways the stage reads and writes them; a text that is not a base-10 integer reads
// as nothing, so the rule that needed it skips instead of inventing a 0.
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math_types.h"

namespace shared {

std::optional<int> read_counter(engine::SceneObject* o);              // text on o
std::optional<int> read_counter_in_children(engine::SceneObject* o);  // o first, then its children
void write_text(engine::SceneObject* o, std::string_view s);
void write_counter(engine::SceneObject* o, int n);
void write_counter_in_children(engine::SceneObject* o, int n);
std::string text_of(engine::SceneObject* o);  // "" without a text
// Adds delta to the number shown (saturating); false when there was no number to add to.
bool add_to_counter(engine::SceneObject* o, long long delta);
bool add_to_counter_in_children(engine::SceneObject* o, long long delta);
// Takes amount off the number shown, never below 0: the targets left and the life.
bool take_from_counter(engine::SceneObject* o, long long amount);
bool take_from_counter_in_children(engine::SceneObject* o, long long amount);

// 32-bit saturation for sums of scene values.
int saturate(long long v);
// Float to int truncated toward zero, clamped to 32 bits (NaN gives 0).
int to_int_clamped(double v);

}  // namespace shared
