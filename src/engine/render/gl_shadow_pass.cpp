// The sun's shadow map: an orthographic depth image of the casters around the main
// camera, snapped to whole texels so shadow edges do not crawl as the camera moves.
#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/render/gl_passes.h"
#include "engine/render/gl_shaders.h"

namespace engine::render {

ShadowPass::ShadowPass()
    : program_(shaders::kShadowVertex, shaders::kShadowFragment),
      light_view_projection_(program_.uniform("u_light_view_projection")) {}

ShadowPass::~ShadowPass() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_texture_);
}

void ShadowPass::ensure_size(int size) {
    if (size == size_ && fbo_ != 0) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_texture_);
    size_ = size;
    glGenTextures(1, &depth_texture_);
    glBindTexture(GL_TEXTURE_2D, depth_texture_);
    // 16 bits resolve millimetres over the map's depth range, far below the bias, and
    // halve what the rasteriser writes and reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void ShadowPass::render(const FrameContext& ctx, const CameraContext& main, float distance) {
    ready_ = false;
    if (!ctx.quality.shadows || ctx.quality.shadow_map_size <= 0) return;
    ensure_size(ctx.quality.shadow_map_size);

    // A sphere ahead of the camera holds what gets shadows; the light looks at it.
    const float radius = std::max(distance, 1.0f) * 0.75f;
    const Vec3 center = main.position + main.forward * (distance * 0.5f);
    const float length = glm::length(ctx.frame.light.sun_direction);
    const Vec3 dir = length > 1e-6f ? ctx.frame.light.sun_direction / length : Vec3(0, -1, 0);
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAtLH(center - dir * (radius * 3.0f), center, up);
    Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    // Snap the world origin to a texel so the map moves in whole texels.
    const float half_size = static_cast<float>(size_) * 0.5f;
    const Vec4 origin = projection * view * Vec4(0, 0, 0, 1);
    const Vec2 texel_origin = Vec2(origin) * half_size;
    const Vec2 snap = (glm::round(texel_origin) - texel_origin) / half_size;
    projection[3][0] += snap.x;
    projection[3][1] += snap.y;
    const Mat4 light_view_projection = projection * view;
    const Frustum light_frustum = frustum_of(light_view_projection);

    casters_.clear();
    const auto& draws = ctx.frame.meshes;
    for (uint32_t i = 0; i < draws.size(); ++i) {
        const MeshDraw& d = draws[i];
        const GpuMesh* gpu = ctx.resolved[i];
        if (gpu == nullptr || !d.cast_shadows ||
            !layer_visible(main.camera.culling_mask, d.layer)) {
            continue;
        }
        if (d.material != nullptr && d.material->shader != Shader::Lit) continue;
        const Sphere bounds = world_bounds(*gpu, d.model);
        if (sphere_outside(light_frustum, bounds.center, bounds.radius)) continue;
        casters_.push_back(
            Caster{gpu, glm::determinant(glm::mat3(d.model)) < 0.0f, d.shadow_from_back_faces, i});
    }
    std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) {
        if (a.back_faces != b.back_faces) return b.back_faces;
        if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
        if (a.mirrored != b.mirrored) return b.mirrored;
        return a.index < b.index;
    });
    instances_.clear();
    for (const Caster& c : casters_)
        instances_.push_back(InstanceData{draws[c.index].model, Vec4(1)});
    instances_buffer_.upload(instances_.data(), instances_.size() * sizeof(InstanceData));

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Front faces only, as in the main pass: it halves the triangles the rasteriser
    // bins. Acne is kept off by the receiver's normal offset and depth bias, not by
    // polygon offset, which is slow on software rasterisers. Surfaces open below
    // (terrain) draw their back faces instead: see MeshDraw::shadow_from_back_faces.
    glEnable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glUniformMatrix4fv(light_view_projection_, 1, GL_FALSE, &light_view_projection[0][0]);
    for (size_t first = 0; first < casters_.size();) {
        size_t end = first + 1;
        const Caster& c = casters_[first];
        while (end < casters_.size() && casters_[end].mesh == c.mesh &&
               casters_[end].mirrored == c.mirrored && casters_[end].back_faces == c.back_faces) {
            ++end;
        }
        glCullFace(c.back_faces ? GL_FRONT : GL_BACK);
        MeshCache::bind_instances(*c.mesh, instances_buffer_.id(), first);
        glFrontFace(c.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, c.mesh->index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - first));
        ++ctx.stats.draw_calls;
        first = end;
    }
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBindVertexArray(0);
    ctx.stats.shadow_casters = static_cast<uint32_t>(casters_.size());

    // Clip space [-1, 1] to map coordinates [0, 1].
    const Mat4 to_map = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    shadow_matrix_ = to_map * light_view_projection;
    texel_ = 1.0f / static_cast<float>(size_);
    world_texel_ = 2.0f * radius / static_cast<float>(size_);
    map_radius_ = radius;
    ready_ = true;
}

}  // namespace engine::render

namespace engine::render {

bool ShadowPass::reaches(Vec3 center, float radius) const {
    if (!ready_) return false;
    const Vec4 p = shadow_matrix_ * Vec4(center, 1.0f);
    const float r = radius / (2.0f * map_radius_);  // world lengths to map coordinates
    return p.x + r > 0.0f && p.x - r < 1.0f && p.y + r > 0.0f && p.y - r < 1.0f;
}

}  // namespace engine::render
