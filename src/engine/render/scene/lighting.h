#pragma once
// The sun and the scene-wide look: ambient light, fog and sky colours.
#include "engine/component.h"
#include "engine/describe.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene/named_enum.h"

namespace engine {

// A directional light (the sun). Its light travels along the object's forward axis.
// The first enabled Light on an active object lights the scene; with none, only the
// ambient light does.
class Light : public Component {
public:
    Color color{1.0f, 0.956f, 0.839f, 1.0f};
    float intensity = 1.0f;  // multiplies color; 0 switches the sun off

    Vec3 direction() const;  // the way its light travels: the object's forward axis

    static void describe(Describe<Light>& d) {
        d.field("color", &Light::color).field("intensity", &Light::intensity);
    }
};

// Fog modes by name (or their numbers 0, 1, 2 in render::FogMode order).
ENGINE_NAMED_ENUM_FIELD(render::FogMode, {"linear", 0}, {"exponential", 1}, {"exponential_squared", 2})

// Scene-wide settings (one per scene; the first enabled one on an active object counts).
// Without one, the renderer's defaults apply (render::Light, render::CameraView).
class RenderSettings : public Component {
public:
    Color ambient_light{0.35f, 0.38f, 0.42f, 1.0f};  // added to every lit surface
    bool fog = false;
    Color fog_color{0.7f, 0.75f, 0.8f, 1.0f};
    render::FogMode fog_mode = render::FogMode::Linear;
    float fog_start_distance = 20.0f;  // linear: clear up to here...
    float fog_end_distance = 300.0f;   // ...and all fog from here
    float fog_density = 0.01f;         // exponential modes
    Color sky_top_color{0.25f, 0.45f, 0.8f, 1.0f};      // skybox clear, straight up
    Color sky_horizon_color{0.75f, 0.82f, 0.9f, 1.0f};  // at and below the horizon

    static void describe(Describe<RenderSettings>& d);
};

}  // namespace engine
