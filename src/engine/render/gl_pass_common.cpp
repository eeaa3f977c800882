// Helpers every pass uses: culling, the camera's derived values, fog and blending.
#include <algorithm>

#include <glm/matrix.hpp>

#include "engine/render/gl_passes.h"

namespace engine::render {

Frustum frustum_of(const Mat4& m) {
    // Rows of the clip matrix combine into the six clip planes (Gribb and Hartmann).
    const auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    // In GL a clip-space point is inside while x, y and z each lie between -w and w, so each row
    // added to or taken from the w row gives one plane with its inside positive.
    const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum planes{w + x, w - x, w + y, w - y, w + z, w - z};
    for (Vec4& p : planes) {
        // Dividing by the normal's length turns the plane value into a distance, which
        // sphere_outside compares with a radius. A plane with no normal is left as it is, to avoid
        // dividing by zero.
        const float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
    return planes;
}

bool sphere_outside(const Frustum& frustum, Vec3 center, float radius) {
    for (const Vec4& p : frustum) {
        // One plane with the whole sphere behind it is enough: at distance -3 a radius of 2 is
        // out, at -1 it stays. A sphere near a corner may be kept though unseen, which costs a
        // draw but loses nothing.
        if (glm::dot(Vec3(p), center) + p.w < -radius) return true;
    }
    return false;
}

Sphere world_bounds(const GpuMesh& mesh, const Mat4& model) {
    // The longest axis sets the scale, so scales of 1, 2 and 3 turn a radius of 0.5 into 1.5.
    const float scale = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return Sphere{Vec3(model * Vec4(mesh.bounds_center, 1.0f)), mesh.bounds_radius * scale};
}

CameraContext CameraContext::of(const CameraView& camera) {
    const Mat4 view_projection = camera.projection * camera.view;
    const Mat4 camera_to_world = glm::inverse(camera.view);
    const Vec3 forward = Vec3(camera_to_world[2]);
    const float length = glm::length(forward);
    return CameraContext{camera, view_projection, Vec3(camera_to_world[3]),
                         length > 1e-6f ? forward / length : Vec3(0, 0, 1),
                         frustum_of(view_projection)};
}

bool layer_visible(uint32_t culling_mask, uint32_t layer) {
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined. A
    // mask of 5 shows layers 0 and 2.
    return layer < 32 && ((culling_mask >> layer) & 1u) != 0;
}

FogUniforms::FogUniforms(const GlProgram& program)
    : mode(program.uniform("u_fog_mode")),
      color(program.uniform("u_fog_color")),
      params(program.uniform("u_fog_params")),
      camera(program.uniform("u_camera_position")) {}

void FogUniforms::set(const Light& light, Vec3 camera_position, bool additive) const {
    // 0 means no fog, so the enum's values move up by one to keep its first mode distinct from
    // off.
    const int fog_mode = !light.fog ? 0 : 1 + static_cast<int>(light.fog_mode);
    // glUniform calls write to the program in use, so the caller must have bound the one these
    // locations came from.
    glUniform1i(mode, fog_mode);
    const Color c = additive ? Color{0, 0, 0, 1} : light.fog_color;
    glUniform3f(color, c.r, c.g, c.b);
    glUniform3f(params, light.fog_start, light.fog_end, light.fog_density);
    glUniform3f(camera, camera_position.x, camera_position.y, camera_position.z);
}

void apply_blend_state(Shader shader) {
    switch (shader) {
        case Shader::UnlitTransparent:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives
            // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case Shader::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and leaves the target's alpha untouched.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        default:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
    }
}

}  // namespace engine::render
