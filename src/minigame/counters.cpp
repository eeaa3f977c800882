/*
 * Keeps whole-number counters inside canvas texts: an addition parses the shown string, adds, and
 * writes the decimal digits back, so the text itself is the only storage.
 */
#include "minigame/counters.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/parse_int.h"

namespace minigame {

int read_counter(const engine::Text* text) {
    if (!text) return 0;
    return platform::parse_int(text->text).value_or(0);
}

void write_counter(engine::Text& text, int value) { text.text = std::to_string(value); }

int saturating_add(int a, int b) {
    // Widening `a` first makes the addition 64-bit, so INT_MAX + 1 is computed exactly and then
    // clamped to INT_MAX.
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void add_to_counter(engine::Text* text, int amount) {
    if (text) write_counter(*text, saturating_add(read_counter(text), amount));
}

}  // namespace minigame
