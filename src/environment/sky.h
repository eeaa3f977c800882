#pragma once
// Sky colours behind the camera, and a sun that turns with the driven vehicle.
#include "engine/describe.h"
#include "engine/render/scene/camera.h"
#include "engine/world.h"

namespace environment {

// Menus: the main camera clears to the midpoint of two colours.
class SimpleSky : public engine::Component {
public:
    engine::Color topColor{0.529f, 0.808f, 0.922f, 1};
    engine::Color bottomColor{0, 0.749f, 1, 1};
    engine::Ref<engine::Camera> cam;  // the main camera, found at start

    void on_start();
    void on_frame();
    static void describe(engine::Describe<SimpleSky>& d);
};

// Stages: the camera on this object clears to a colour that goes from the horizon colour
// looking down, through the mid colour, to the top colour looking up.
class DynamicSky : public engine::Component {
public:
    engine::Color horizonColor{0.8f, 0.9f, 1, 1};
    engine::Color midColor{0.4f, 0.7f, 1, 1};
    engine::Color topColor{0.2f, 0.5f, 0.9f, 1};
    float horizonAngle = 15;  // degrees above the horizon where the mid colour is reached
    engine::Ref<engine::Camera> cam;

    void on_create();
    void on_frame();
    // The background for a view direction's up component (-1 down, 1 up).
    engine::Color colour_for(float forward_y) const;
    static void describe(engine::Describe<DynamicSky>& d);
};

// Keeps "Directional light" at 41 degrees elevation, turned with this object's heading.
class LightControllerOv : public engine::Component {
public:
    engine::Ref<engine::SceneObject> li;
    engine::Vec3 q{0.0f};  // the light's last angles, degrees

    void on_start() { li = world().find("Directional light"); }
    void on_frame();
    static void describe(engine::Describe<LightControllerOv>& d) {
        d.field("li", &LightControllerOv::li).field("q", &LightControllerOv::q);
    }
};

}  // namespace environment
