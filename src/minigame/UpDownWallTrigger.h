#pragma once
// The top and bottom walls of the field. The top sends balls tagged "BallTag" back down;
// the wall named "Bottom" takes them home.
#include "engine/describe.h"

namespace minigame {

class BallMove;

class UpDownWallTrigger : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Explosion;  // template, shown where a ball comes home

    static constexpr float EXPLOSION_SECONDS = 2;

    void on_trigger_enter_2d(engine::Collider2D& other);
    // The 3D handling: the last ball home stays and is the next launch ball. The 3D
    // physics components are not in the engine yet; their on_trigger_enter hook is to
    // call this with the entering collider's object.
    void ball_entered_3d(engine::SceneObject& ball);

    static void describe(engine::Describe<UpDownWallTrigger>& d);

private:
    bool is_bottom() const;
    void spawn_explosion(const engine::SceneObject& at);
};

}  // namespace minigame
