#pragma once
// The top and bottom walls of the field. The top sends balls tagged "BallTag" back down;
// the wall named "Bottom" takes them home.
#include "engine/describe.h"
#include "engine/physics/components/collider.h"

namespace minigame {

class BallMove;

class UpDownWallTrigger : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Explosion;  // template, shown where a ball comes home

    static constexpr float EXPLOSION_SECONDS = 2;

    void on_trigger_enter_2d(engine::Collider2D& other);
    void on_trigger_enter(engine::Collider& other) { ball_entered_3d(other.object()); }
    // The 3D handling: the last ball home stays and is the next launch ball.
    void ball_entered_3d(engine::SceneObject& ball);

    static void describe(engine::Describe<UpDownWallTrigger>& d);

private:
    bool is_bottom() const;
    void spawn_explosion(const engine::SceneObject& at);
};

}  // namespace minigame
