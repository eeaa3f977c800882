/*
 * Reads a stock from its on-screen counter and, after a press, writes the new count to both the
 * counter and the store.
 */
#include "missiles/launcher_stock.h"

#include "engine/ui/graphics.h"
#include "shared/counter_text.h"

namespace missiles {

namespace {

// RtlText is a Text, so this finds both kinds of counter.
engine::Text* text_of(engine::SceneObject* o) { return o ? o->get_component<engine::Text>() : nullptr; }

}  // namespace

std::optional<int> shown_stock(engine::World& world, const Stock& s) {
    return shared::read_counter(world.find(s.counter));
}

int spend(engine::World& world, const Stock& s, int n) {
    // With "False" a count of 3 becomes 2; with other text it stays 3. Zero is not lowered.
    if (world.store().get_string("FullOption") == "False" && n > 0) --n;
    shared::write_counter(world.find(s.counter), n);
    world.store().set_int(s.key, n);
    return n;
}

void mark_empty(engine::World& world, const Stock& s) {
    if (engine::Text* t = text_of(world.find(s.counter))) t->color = engine::Color{1, 0, 0, 1};
}

}  // namespace missiles
