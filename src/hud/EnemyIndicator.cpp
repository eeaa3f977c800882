#include "hud/EnemyIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "engine/world.h"

namespace hud {

void EnemyIndicator::RegisterEnemy(const engine::Ref<engine::SceneObject>& enemy) {
    if (!enemy) return;
    auto& list = enemies(enemy->world());
    // Enemies removed without unregistering would pile up over the scenes.
    std::erase_if(list, [](const engine::Ref<engine::SceneObject>& e) { return !e; });
    if (std::find(list.begin(), list.end(), enemy) == list.end()) list.push_back(enemy);
}

void EnemyIndicator::UnregisterEnemy(const engine::Ref<engine::SceneObject>& enemy) {
    if (!enemy) return;
    std::erase(enemies(enemy->world()), enemy);
}

EnemyIndicator::Placement EnemyIndicator::place(engine::Vec3 screen, float width, float height) {
    const engine::Vec2 centre(width * 0.5f, height * 0.5f);
    const engine::Vec2 half(std::max(0.0f, centre.x - kMargin), std::max(0.0f, centre.y - kMargin));
    engine::Vec2 p(screen.x, screen.y);
    if (screen.z < 0) {
        // The projection of a point behind the camera comes out turned through the
        // centre; turning it back shows the way to turn. Such a point belongs on the
        // edge, so one that lands inside is pushed out along its line from the centre.
        p = 2.0f * centre - p;
        engine::Vec2 d = p - centre;
        if (d == engine::Vec2(0)) d = {0, -1};  // straight behind: point down, turn round
        float t = 1e30f;
        if (d.x != 0) t = std::min(t, half.x / std::abs(d.x));
        if (d.y != 0) t = std::min(t, half.y / std::abs(d.y));
        if (t > 1) p = centre + d * t;
    }
    p.x = std::clamp(p.x, kMargin, std::max(kMargin, width - kMargin));
    p.y = std::clamp(p.y, kMargin, std::max(kMargin, height - kMargin));
    const float degrees = std::atan2(p.y - centre.y, p.x - centre.x) * engine::kRad2Deg - 90.0f;
    return {p, degrees};
}

namespace {

// Puts the arrow's pivot on a screen point (pixels from the bottom left), whatever its
// anchors, in its parent's canvas space.
void put_arrow(engine::SceneObject& arrow, engine::Vec2 at, float degrees) {
    arrow.transform().set_local_rotation(engine::angle_axis(degrees, {0, 0, 1}));
    auto* rt = arrow.get_component<engine::RectTransform>();
    if (!rt) return;
    const engine::Vec2 screen = engine::ui_screen_size(arrow.world());
    const engine::SceneObject* parent = arrow.transform().parent();
    const engine::UiLayout outer = parent ? engine::layout_of(*parent, screen) : engine::canvas_layout(nullptr, screen);
    const engine::Vec2 local = outer.to_local({at.x, screen.y - at.y});
    const engine::Rect& p = outer.local;
    const engine::Vec2 anchored = p.min() + rt->anchor_min * p.size() + (rt->anchor_max - rt->anchor_min) * p.size() * rt->pivot;
    rt->anchored_position = local - anchored;
}

}  // namespace

EnemyIndicator::Indicator& EnemyIndicator::indicator_for(engine::SceneObject& enemy, size_t slot) {
    // Indicators are made in the list's order, so until enemies leave it the one in the
    // enemy's slot is its own: no lookup in the index.
    if (slot < indicators.size() && indicators[slot].key == enemy.creation_order()) return indicators[slot];
    const auto [at, added] = index_.try_emplace(enemy.creation_order(), indicators.size());
    if (added) indicators.push_back({engine::Ref<engine::SceneObject>(&enemy), {}, 0, enemy.creation_order()});
    return indicators[at->second];
}

void EnemyIndicator::on_frame() {
    const uint64_t frame = world().time().frame_count() + 1;  // 0 marks "never seen"
    const engine::Camera* camera = mainCamera.get();
    if (camera) {
        const float w = static_cast<float>(camera->screen_width());
        const float h = static_cast<float>(camera->screen_height());
        const std::vector<engine::Ref<engine::SceneObject>>& list = enemies(world());
        for (size_t slot = 0; slot < list.size(); ++slot) {
            engine::SceneObject* enemy = list[slot].get();
            if (!enemy) continue;
            Indicator& ind = indicator_for(*enemy, slot);
            ind.seen = frame;
            if (!ind.arrow) {
                ind.arrow = world().instantiate(indicatorPrefab, canvasRect ? &canvasRect->object() : nullptr);
                if (engine::SceneObject* a = ind.arrow.get()) a->set_active(false);
            }
            engine::SceneObject* arrow = ind.arrow.get();
            if (!arrow) continue;
            const engine::Vec3 s = camera->world_to_screen_point(enemy->transform().position());
            if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) continue;
            if (s.z >= 0 && s.x >= 0 && s.y >= 0 && s.x <= w && s.y <= h) {
                arrow->set_active(false);
                continue;
            }
            arrow->set_active(true);
            const Placement pl = place(s, w, h);
            put_arrow(*arrow, pl.at, pl.degrees);
        }
    }
    drop_stale(frame);
}

// Arrows of enemies that are gone go with them; those of enemies that left the list
// are hidden until they come back. A gone enemy's place is taken by the last indicator,
// so the index changes by two entries, not all of them.
void EnemyIndicator::drop_stale(uint64_t frame) {
    for (size_t k = 0; k < indicators.size();) {
        Indicator& i = indicators[k];
        if (i.seen == frame && i.enemy) {
            ++k;
            continue;
        }
        engine::SceneObject* arrow = i.arrow.get();
        if (i.enemy) {
            if (arrow) arrow->set_active(false);
            ++k;
            continue;
        }
        if (arrow) world().remove(*arrow);
        index_.erase(i.key);
        if (k + 1 < indicators.size()) {
            i = std::move(indicators.back());
            index_[i.key] = k;
        }
        indicators.pop_back();
    }
}

}  // namespace hud
