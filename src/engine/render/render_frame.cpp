/*
 * Builds the camera matrices, looks up material floats and quality levels, and fills the flat
 * pools of a RenderFrame. The matrix helpers raise degenerate input to small limits, so that a
 * zero aspect or an empty depth range does not divide by zero. The append methods record where a
 * pool ends before adding to it, and that index is how an item later finds its own part.
 */
#include "engine/render/render_frame.h"

#include <algorithm>
#include <array>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {

namespace {
constexpr float kMinAspect = 1.0e-4f;
constexpr float kMinDepthRange = 1.0e-4f;

// Written so that a NaN aspect, as from 0/0, fails the comparison and also gives the minimum.
float guarded_aspect(float aspect) { return aspect > kMinAspect ? aspect : kMinAspect; }
float guarded_far(float near_plane, float far_plane) {
    return far_plane - near_plane > kMinDepthRange ? far_plane : near_plane + kMinDepthRange;
}
}  // namespace

Mat4 perspective_lh(float fov_y_deg, float aspect, float near_plane, float far_plane) {
    const float fov = std::clamp(fov_y_deg, 0.01f, 179.0f);
    // Perspective divides by depth, so near must be above zero. It is raised first because the far
    // guard measures from it.
    const float near_z = std::max(near_plane, 1.0e-5f);
    return glm::perspectiveLH_NO(glm::radians(fov), guarded_aspect(aspect), near_z,
                                 guarded_far(near_z, far_plane));
}

Mat4 orthographic_lh(float half_height, float aspect, float near_plane, float far_plane) {
    const float h = std::max(half_height, 1.0e-5f);
    // A half height of 5 at aspect 2 gives a half width of 10. Near is not raised here, since an
    // orthographic view may start at or behind the camera.
    const float w = h * guarded_aspect(aspect);
    return glm::orthoLH_NO(-w, w, -h, h, near_plane, guarded_far(near_plane, far_plane));
}

Mat4 look_view(Vec3 position, Quat rotation) {
    // Inverse of translate * rotate: the transposed rotation, then the negated position.
    const Mat4 inverse_rotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    // glm::translate multiplies on the right, so points are moved first and then rotated.
    // Normalising beforehand is what makes the conjugate the inverse rotation.
    return glm::translate(inverse_rotation, -position);
}

bool is_transparent(Shader s) { return s == Shader::UnlitTransparent || s == Shader::Additive; }

float MaterialFloats::get(std::string_view name, float fallback) const {
    for (const auto& [key, value] : entries_) {
        if (key == name) return value;
    }
    return fallback;
}

void MaterialFloats::set(std::string_view name, float value) {
    for (auto& [key, existing] : entries_) {
        if (key == name) {
            existing = value;
            return;
        }
    }
    entries_.emplace_back(std::string(name), value);
}

QualitySettings quality_settings(int level) {
    static constexpr std::array<QualitySettings, 6> kLevels{{
        {0.50f, false, 0, false, 64, 24.0f},
        {0.60f, false, 0, false, 128, 32.0f},
        {0.75f, false, 0, false, 256, 40.0f},
        {1.00f, false, 0, false, 512, 48.0f},
        {1.00f, true, 1024, false, 1024, 64.0f},
        {1.00f, true, 2048, true, 2048, 96.0f},
    }};
    // Level -1 uses the first row and 9 the last.
    return kLevels[static_cast<size_t>(std::clamp(level, 0, 5))];
}

void RenderFrame::clear() {
    cameras.clear();
    meshes.clear();
    lines.clear();
    line_points.clear();
    particle_batches.clear();
    particles.clear();
    ui.clear();
    glyphs.clear();
}

void RenderFrame::add_line(LineDraw style, std::span<const Vec3> points) {
    // Taken before the insert: with 10 points pooled, a line of 4 covers 10 to 13.
    style.first_point = static_cast<uint32_t>(line_points.size());
    style.point_count = static_cast<uint32_t>(points.size());
    line_points.insert(line_points.end(), points.begin(), points.end());
    lines.push_back(style);
}

void RenderFrame::begin_particles(const Material* material, uint32_t layer) {
    particle_batches.push_back(
        ParticleBatch{material, layer, static_cast<uint32_t>(particles.size()), 0});
}

void RenderFrame::add_particle(const ParticleDraw& p) {
    // A particle without a batch gets one with the null material on layer 0.
    if (particle_batches.empty()) begin_particles(nullptr, 0);
    particles.push_back(p);
    // Only the last batch grows, so its particles stay contiguous in the pool.
    ++particle_batches.back().count;
}

void RenderFrame::add_glyph_run(UiGlyphRun run, std::span<const GlyphQuad> quads) {
    run.first_glyph = static_cast<uint32_t>(glyphs.size());
    run.glyph_count = static_cast<uint32_t>(quads.size());
    glyphs.insert(glyphs.end(), quads.begin(), quads.end());
    ui.emplace_back(std::move(run));
}

}  // namespace engine::render
