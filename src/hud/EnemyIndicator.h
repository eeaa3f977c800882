#pragma once
// Arrows at the screen edge pointing toward registered enemies that are off screen.
// `enemies` is one list per world (a service), fed by EnemyAutoRegister on each enemy.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/describe.h"
#include "engine/world.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"

namespace hud {

struct IndicatedEnemies {
    std::vector<engine::Ref<engine::SceneObject>> enemies;
};

class EnemyIndicator : public engine::Component {
public:
    static constexpr float kMargin = 20;  // pixels kept between an arrow and the edge

    static std::vector<engine::Ref<engine::SceneObject>>& enemies(engine::World& world) {
        return world.service_or_make<IndicatedEnemies>().enemies;
    }
    // Registering twice and unregistering an unknown object do nothing.
    static void RegisterEnemy(const engine::Ref<engine::SceneObject>& enemy);
    static void UnregisterEnemy(const engine::Ref<engine::SceneObject>& enemy);

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::RectTransform> canvasRect;  // arrows are created under it
    engine::Ref<engine::SceneObject> indicatorPrefab;  // an arrow drawn pointing up

    struct Indicator {
        engine::Ref<engine::SceneObject> enemy;
        engine::Ref<engine::SceneObject> arrow;
        uint64_t seen = 0;  // the last frame the enemy was in the list
        uint64_t key = 0;   // the enemy's creation order: its entry in the index
    };
    std::vector<Indicator> indicators;

    // Where the arrow of an off-screen point goes, in screen pixels from the bottom
    // left of a W x H screen, and its turn in degrees (an arrow drawn pointing up then
    // points from the centre toward it). `screen` is the projected point; z < 0 behind.
    struct Placement {
        engine::Vec2 at;
        float degrees;
    };
    static Placement place(engine::Vec3 screen, float width, float height);

    void on_frame();

    static void describe(engine::Describe<EnemyIndicator>& d) {
        d.field("mainCamera", &EnemyIndicator::mainCamera)
            .field("canvasRect", &EnemyIndicator::canvasRect)
            .field("indicatorPrefab", &EnemyIndicator::indicatorPrefab);
    }

private:
    Indicator& indicator_for(engine::SceneObject& enemy, size_t slot);  // slot: in the enemy list
    void drop_stale(uint64_t frame);
    // Each enemy's place in `indicators`, by its creation order (unique in a world).
    std::unordered_map<uint64_t, size_t> index_;
};

}  // namespace hud
