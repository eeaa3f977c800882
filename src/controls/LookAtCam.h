#pragma once
// Look-at helpers. `LookAtCam` keeps its object facing `LookAtToThisObject`; `LookAtMe`
// offers its own object to the `LookAtCam` on "Camera" (the first to start wins);
// `LookAtWithTag` faces the first object carrying the tag of `TargetTag`.
#include "engine/describe.h"
#include "engine/render/scene/camera.h"

namespace controls {

class LookAtCam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> LookAtToThisObject;
    engine::Ref<engine::Camera> cam;  // kept for the scenes, like the two below
    float fieldofview = 0;            // degrees
    engine::Vec3 p{0.0f};

    void on_frame();
    static void describe(engine::Describe<LookAtCam>& d);
};

class LookAtMe : public engine::Component {
public:
    static constexpr const char* kCamera = "Camera";
    void on_start();
};

class LookAtWithTag : public engine::Component {
public:
    engine::Ref<engine::SceneObject> other_transform;  // the one found and faced
    engine::Ref<engine::SceneObject> TargetTag;        // its tag names what to face

    void on_frame();
    static void describe(engine::Describe<LookAtWithTag>& d);
};

}  // namespace controls
