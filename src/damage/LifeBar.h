#pragma once
// The health bar over the target under the crosshair, and its description in "Tozihat";
// not drawn while paused or under the results. Every target carries one: their number is
// the stage's target count, and each counts itself into the targets met of the results
// when it comes into play.
#include <string>

#include "engine/describe.h"
#include "engine/ui/graphics.h"
#include "platform/RtlText.h"

namespace engine {
class Camera;
class Gui;
}

namespace damage {

class EnemyHealth;

class LifeBar : public engine::Component {
public:
    int maxHealth = 0, curHealth = 0;
    engine::Ref<engine::SceneObject> cam;  // tagged "MainCamera"
    engine::Sprite GreenhealthBar, RedhealthBar;  // plain green and red when not set
    std::string description;  // "name" in scene files: the target's description
    int left = 0, top = 0;
    engine::Vec2 playerScreen{0, 0};
    int WidthInPixel = 20, HeightInPixel = 4;
    int min_dis = 0;
    engine::Vec2 center{0, 0};
    bool available = false;  // the target is under the crosshair
    engine::Ref<platform::RtlText> Tozihat;

    void on_create();
    void on_removed(engine::RemoveReason reason);
    void on_frame();
    void on_gui(engine::Gui& gui);

    static void describe(engine::Describe<LifeBar>& d);

private:
    // Looked up again only while missing: every target does this every frame.
    engine::Ref<EnemyHealth> health_;     // this target's
    engine::Ref<engine::Camera> camera_;  // cam's Camera component
    engine::Handle camera_of_;            // the cam it was looked up on
};

}  // namespace damage
