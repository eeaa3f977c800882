/*
 * Lays the brick rows. A new row raises the level counter, moves the bricks tagged "AjorTag" down,
 * then clones the template into randomly ordered columns and writes each clone's life from the
 * ball count in BallMaker. BallMaker calls it when a volley has come home, so the count already
 * includes that volley.
 */
#include "minigame/AjorMakerScript.h"

#include <algorithm>
#include <array>

#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "minigame/BallMaker.h"
#include "minigame/LifeOfAjor.h"
#include "minigame/counters.h"

namespace minigame {

void AjorMakerScript::on_start() {
    if (!level)
        if (engine::SceneObject* o = world().find("level")) level = o->get_component<engine::Text>();
}

// Reads the template without a check, so Ajor must be set; MakeWallsNewRow tests it first. With no
// RectTransform the local scale alone is the size.
engine::Vec2 AjorMakerScript::brick_size() const {
    const engine::SceneObject& tpl = *Ajor;
    const engine::Vec3 scale = tpl.transform().local_scale();
    const auto* rect = tpl.get_component<engine::RectTransform>();
    const engine::Vec2 size = rect ? rect->size_delta : engine::Vec2(1.0f);
    return {size.x * scale.x, size.y * scale.y};
}

int AjorMakerScript::draw_count() {
    int c = 0;
    while (c == 0) c = world().random().range(0, MAX_BRICKS + 1);
    return c;
}

void AjorMakerScript::MakeWallsNewRow() {
    add_to_counter(level.get(), 1);
    if (!Ajor) return;  // no template: nothing to measure or lay
    const engine::Vec2 size = brick_size();

    // Old bricks move before the new row is laid, or new ones carrying the tag would drop too.
    bricks_.clear();
    world().find_all_with_tag("AjorTag", bricks_);
    for (engine::SceneObject* brick : bricks_)
        brick->transform().translate({0.0f, -GAP * size.y, 0.0f}, engine::Space::World);

    // Columns 0..c-1 in a random order.
    const int c = draw_count();
    std::array<int, 6> columns;
    columns.fill(-1);
    for (int i = 0; i < c; ++i) {
        int k = 0;
        // Draws again while k is among the first i entries. With c = 3 and 2, 0 already placed,
        // only 1 ends the loop.
        do k = world().random().range(0, c);
        while (std::find(columns.begin(), columns.begin() + i, k) != columns.begin() + i);
        columns[static_cast<size_t>(i)] = k;
    }

    const BallMaker* maker = BallMaker::find(world());
    const engine::Vec3 origin = transform().position();
    const engine::Quat rotation = transform().rotation();
    for (int i = 0; i < c; ++i) {
        const float k = static_cast<float>(columns[static_cast<size_t>(i)]);
        const engine::Vec3 at{origin.x + size.x * 0.5f * k * GAP, origin.y, 0.0f};
        engine::Ref<engine::SceneObject> brick = world().instantiate(Ajor, at, rotation);
        if (!maker) continue;  // no ball count: the template's own life stays
        // Twice the ball count plus one: 3 balls give life 7.
        const int life = saturating_add(saturating_add(maker->ballsNumber, maker->ballsNumber), 1);
        if (engine::Text* text = LifeOfAjor::life_text_of(*brick)) write_counter(*text, life);
    }
}

void AjorMakerScript::describe(engine::Describe<AjorMakerScript>& d) {
    d.field("Ajor", &AjorMakerScript::Ajor)
        .field("level", &AjorMakerScript::level)
        .op("MakeWallsNewRow", &AjorMakerScript::MakeWallsNewRow);
}

}  // namespace minigame
