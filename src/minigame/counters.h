#pragma once
// The mini-game's counters (brick life, level, score) live in canvas texts.
#include "engine/ui/graphics.h"

namespace minigame {

// The text as a base-10 integer; anything else (or no text at all) counts as 0.
int read_counter(const engine::Text* text);
void write_counter(engine::Text& text, int value);
// Adds to the shown number, saturating instead of overflowing.
void add_to_counter(engine::Text* text, int amount);
int saturating_add(int a, int b);

}  // namespace minigame
