/*
 * Gives the sun's direction from its object's transform and lists the RenderSettings members with
 * the keys they are read and saved under.
 */
#include "engine/render/scene/lighting.h"

#include "engine/object.h"

namespace engine {

Vec3 Light::direction() const { return transform().forward(); }

// The strings are the keys in scene files: renaming a member alone is harmless, changing its
// string orphans files already written.
void RenderSettings::describe(Describe<RenderSettings>& d) {
    d.field("ambient_light", &RenderSettings::ambient_light)
        .field("fog", &RenderSettings::fog)
        .field("fog_color", &RenderSettings::fog_color)
        .field("fog_mode", &RenderSettings::fog_mode)
        .field("fog_start_distance", &RenderSettings::fog_start_distance)
        .field("fog_end_distance", &RenderSettings::fog_end_distance)
        .field("fog_density", &RenderSettings::fog_density)
        .field("sky_top_color", &RenderSettings::sky_top_color)
        .field("sky_horizon_color", &RenderSettings::sky_horizon_color);
}

}  // namespace engine
