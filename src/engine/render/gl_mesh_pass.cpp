// Meshes: culled per camera, batched by (material, mesh) into instanced draws; opaque
// ones sorted to share state, transparent ones back to front.
#include <algorithm>
#include <string>

#include <glm/matrix.hpp>

#include "engine/render/gl_passes.h"
#include "engine/render/gl_shaders.h"

namespace engine::render {

namespace {

// One shared instance, because the queues keep its address: draws without a material then compare
// equal and can share a batch.
const Material& default_material() {
    static const Material white;  // white, Lit
    return white;
}

std::string lit_prelude() { return std::string("#define LIT\n") + shaders::kFogPrelude; }
std::string by_vertex_prelude(bool lit) {
    return std::string(lit ? "#define LIT\n" : "") + "#define VERTEX_LIGHT\n" + shaders::kFogPrelude;
}
std::string water_prelude() { return std::string("#define LIT\n#define WATER\n") + shaders::kFogPrelude; }

}  // namespace

MeshPass::ProgramUniforms::ProgramUniforms(const GlProgram& p)
    : view_projection(p.uniform("u_view_projection")),
      uv_transform(p.uniform("u_uv_transform")),
      rows_bottom_up(p.uniform("u_rows_bottom_up")),
      color(p.uniform("u_color")),
      opaque(p.uniform("u_opaque")),
      texture(p.uniform("u_texture")),
      to_sun(p.uniform("u_to_sun")),
      sun_color(p.uniform("u_sun_color")),
      ambient(p.uniform("u_ambient")),
      shadow_taps(p.uniform("u_shadow_taps")),
      shadow_map(p.uniform("u_shadow_map")),
      shadow_matrix(p.uniform("u_shadow_matrix")),
      shadow_texel(p.uniform("u_shadow_texel")),
      shadow_normal_bias(p.uniform("u_shadow_normal_bias")),
      shadow_depth_bias(p.uniform("u_shadow_depth_bias")),
      time(p.uniform("u_time")),
      waves(p.uniform("u_waves")),
      fog(p) {}

// The prelude strings are temporaries that last only until each program's constructor returns. The
// programs must be declared before the uniform sets, which read their locations from them.
MeshPass::MeshPass()
    : lit_(shaders::kMeshVertex, shaders::kMeshFragment, lit_prelude().c_str()),
      unlit_(shaders::kMeshVertex, shaders::kMeshFragment, shaders::kFogPrelude),
      water_(shaders::kMeshVertex, shaders::kMeshFragment, water_prelude().c_str()),
      unlit_by_vertex_(shaders::kMeshVertex, shaders::kMeshFragment, by_vertex_prelude(false).c_str()),
      lit_by_vertex_(shaders::kMeshVertex, shaders::kMeshFragment, by_vertex_prelude(true).c_str()),
      lit_uniforms_(lit_),
      unlit_uniforms_(unlit_),
      water_uniforms_(water_),
      unlit_by_vertex_uniforms_(unlit_by_vertex_),
      lit_by_vertex_uniforms_(lit_by_vertex_) {}

// Transparent and additive materials share the unlit programs and differ only in blend state.
// Water ignores by_vertex.
MeshPass::Program MeshPass::program_of(Shader s, bool by_vertex) {
    if (s == Shader::Water) return Program::Water;  // the waves' glint needs each pixel
    if (s == Shader::Lit) return by_vertex ? Program::LitByVertex : Program::Lit;
    return by_vertex ? Program::UnlitByVertex : Program::Unlit;
}

const GlProgram& MeshPass::program(Program p) const {
    switch (p) {
        case Program::Lit: return lit_;
        case Program::Water: return water_;
        case Program::UnlitByVertex: return unlit_by_vertex_;
        case Program::LitByVertex: return lit_by_vertex_;
        default: return unlit_;
    }
}

// The cases must match those of program(), since a location from one program means nothing in
// another.
const MeshPass::ProgramUniforms& MeshPass::uniforms(Program program) const {
    switch (program) {
        case Program::Lit: return lit_uniforms_;
        case Program::Water: return water_uniforms_;
        case Program::UnlitByVertex: return unlit_by_vertex_uniforms_;
        case Program::LitByVertex: return lit_by_vertex_uniforms_;
        default: return unlit_uniforms_;
    }
}

// Fills the queues, batches and instance buffer for one camera, so it must run before that
// camera's draw_opaque() and draw_transparent(). ctx.resolved runs parallel to the frame's meshes,
// with null for a draw that has no mesh to show. The shadow pass must already know its reach for
// this frame.
void MeshPass::prepare(const FrameContext& ctx, const CameraContext& cam, const ShadowPass& shadows) {
    opaque_queue_.clear();
    transparent_queue_.clear();
    const auto& draws = ctx.frame.meshes;
    for (uint32_t i = 0; i < draws.size(); ++i) {
        const MeshDraw& draw = draws[i];
        const GpuMesh* gpu = ctx.resolved[i];
        if (gpu == nullptr || !layer_visible(cam.camera.culling_mask, draw.layer)) continue;
        const Sphere bounds = world_bounds(*gpu, draw.model);
        if (sphere_outside(cam.frustum, bounds.center, bounds.radius)) continue;
        const Material* material = draw.material ? draw.material : &default_material();
        // A scale of (-1, 1, 1) has determinant -1 and turns the triangles' winding round, so such
        // instances need the opposite front face and a batch of their own.
        const bool mirrored = glm::determinant(glm::mat3(draw.model)) < 0.0f;
        const Vec3 offset = bounds.center - cam.position;
        // The squared distance orders the same way and saves a square root: an offset of (3, 0, 4)
        // gives 25.
        float distance = glm::dot(offset, offset);
        if (!(distance >= 0.0f)) distance = 0.0f;  // NaN would break the sort's ordering
        auto& queue = is_transparent(material->shader) ? transparent_queue_ : opaque_queue_;
        // Meshes beyond the shadows' reach use the programs that light by vertex.
        const bool by_vertex = !shadows.reaches(bounds.center, bounds.radius);
        queue.push_back(Queued{material, gpu, mirrored, by_vertex, distance, i});
    }
    // Brings equal materials and meshes next to each other, which is what batch() needs to merge
    // them. std::less gives unrelated pointers a consistent order, which a plain < does not
    // promise. The index comes last so that no two entries tie, since std::sort does not keep the
    // order of equals.
    std::sort(opaque_queue_.begin(), opaque_queue_.end(), [](const Queued& a, const Queued& b) {
        if (a.material->shader != b.material->shader) {
            return a.material->shader < b.material->shader;
        }
        if (a.by_vertex != b.by_vertex) return b.by_vertex;
        if (a.material != b.material) return std::less<>()(a.material, b.material);
        if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
        if (a.mirrored != b.mirrored) return b.mirrored;
        return a.index < b.index;
    });
    // Farthest first, so that nearer surfaces blend over those behind them. At equal distance the
    // frame's own order decides.
    std::sort(transparent_queue_.begin(), transparent_queue_.end(),
              [](const Queued& a, const Queued& b) {
                  if (a.distance != b.distance) return a.distance > b.distance;
                  return a.index < b.index;
              });
    // Both queues append to this one array, so it is cleared once, before the first batch() call.
    // Clearing it between the calls would leave the opaque batches pointing at the wrong
    // instances.
    instances_.clear();
    batch(ctx, opaque_queue_, opaque_);
    batch(ctx, transparent_queue_, transparent_);
    // Opaque batches of one shader front to back: what lies behind nearer ground and
    // units fails the depth test before it is shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Batch& a, const Batch& b) {
        if (a.material->shader != b.material->shader) return a.material->shader < b.material->shader;
        if (a.by_vertex != b.by_vertex) return b.by_vertex;  // those in the shadows' reach first
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.first < b.first;
    });
    instances_buffer_.upload(instances_.data(), instances_.size() * sizeof(InstanceData));
}

void MeshPass::batch(const FrameContext& ctx, const std::vector<Queued>& queue,
                     std::vector<Batch>& out) {
    out.clear();
    for (const Queued& q : queue) {
        const MeshDraw& draw = ctx.frame.meshes[q.index];
        // Compares with the last batch only. Draws of meshes A, A, B, A sorted by mesh become two
        // batches, while in a transparent queue, where distance sets the order, they stay three.
        const bool extends = !out.empty() && out.back().material == q.material && out.back().mesh == q.mesh &&
                             out.back().mirrored == q.mirrored && out.back().by_vertex == q.by_vertex;
        if (extends) {
            ++out.back().count;
            // Keeps the smallest squared distance in the batch, by which prepare() sorts the
            // opaque batches.
            out.back().nearest = std::min(out.back().nearest, q.distance);
        } else {
            out.push_back(Batch{q.material, q.mesh, q.mirrored, q.by_vertex,
                                static_cast<uint32_t>(instances_.size()), 1, q.distance});
        }
        instances_.push_back(InstanceData{draw.model, to_vec4(draw.tint)});
    }
}

void MeshPass::draw_opaque(const FrameContext& ctx, const CameraContext& cam,
                           const ShadowPass& shadows) {
    draw(ctx, cam, shadows, opaque_);
}

void MeshPass::draw_transparent(const FrameContext& ctx, const CameraContext& cam,
                                const ShadowPass& shadows) {
    draw(ctx, cam, shadows, transparent_);
}

// Sets what stays the same for a whole program during one camera's draw. Values that depend on the
// material are left to draw().
void MeshPass::begin_program(Program program, const FrameContext& ctx, const CameraContext& cam,
                             const ShadowPass& shadows) {
    const ProgramUniforms& u = uniforms(program);
    glUseProgram(this->program(program).id());
    glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, &cam.view_projection[0][0]);
    glUniform1i(u.texture, 0);
    // The unlit programs take no sun, shadow or time values.
    if (program == Program::Unlit || program == Program::UnlitByVertex) return;
    glUniform1f(u.time, ctx.frame.time);
    const Light& light = ctx.frame.light;
    const float length = glm::length(light.sun_direction);
    // A direction of almost zero length cannot be normalised, so the sun is then taken to stand
    // straight overhead. The comparison also fails for NaN, with the same result.
    const Vec3 to_sun = length > 1e-6f ? -light.sun_direction / length : Vec3(0, 1, 0);
    glUniform3f(u.to_sun, to_sun.x, to_sun.y, to_sun.z);
    const float k = light.sun_intensity;
    glUniform3f(u.sun_color, light.sun_color.r * k, light.sun_color.g * k, light.sun_color.b * k);
    glUniform3f(u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    // 0 taps means no shadow map is ready, 1 a hard edge and 4 a soft one.
    glUniform1i(u.shadow_taps, !shadows.ready() ? 0 : ctx.quality.soft_shadows ? 4 : 1);
    glUniform1i(u.shadow_map, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows.ready() ? shadows.map() : 0);
    // Unit 0 must be active again, because draw() binds the material's texture to whichever unit
    // is active.
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(u.shadow_matrix, 1, GL_FALSE, &shadows.shadow_matrix()[0][0]);
    glUniform1f(u.shadow_texel, shadows.texel());
    // The offset grows with the size of a shadow texel in the world: 0.1 units per texel gives
    // 0.15.
    glUniform1f(u.shadow_normal_bias, shadows.world_texel() * 1.5f);
    glUniform1f(u.shadow_depth_bias, shadows.texel());  // two texels' worth of depth
}

// Walks the batches in order and changes only the state that differs from the batch before. It
// relies on the sort in prepare() to keep equal programs together.
void MeshPass::draw(const FrameContext& ctx, const CameraContext& cam, const ShadowPass& shadows,
                    const std::vector<Batch>& batches) {
    if (batches.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Needed because current_program starts as Unlit, a real value: without the flag, a first
    // unlit batch would skip begin_program().
    bool started = false;
    Program current_program = Program::Unlit;
    Shader current_blend = Shader::Copy;
    const Material* current_material = nullptr;
    for (const Batch& b : batches) {
        const Material& m = *b.material;
        const Program program = program_of(m.shader, b.by_vertex);
        const bool program_changed = !started || current_program != program;
        if (program_changed) {
            begin_program(program, ctx, cam, shadows);
            current_program = program;
            started = true;
            // Uniforms belong to a program, so the same material has to be sent again after a
            // switch.
            current_material = nullptr;
        }
        const ProgramUniforms& u = uniforms(program);
        // The fog values are uniforms too, so they are set again on a new program even if the
        // shader kind is unchanged. This also covers the first batch, whatever current_blend
        // starts as.
        if (program_changed || current_blend != m.shader) {
            apply_blend_state(m.shader);
            u.fog.set(ctx.frame.light, cam.position, m.shader == Shader::Additive);
            current_blend = m.shader;
        }
        if (current_material != &m) {
            const GpuTextureView tex = ctx.textures.get(m.texture, ctx.targets);
            glBindTexture(GL_TEXTURE_2D, tex.id);
            glUniform1i(u.rows_bottom_up, tex.rows_bottom_up ? 1 : 0);
            glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
            const Vec4& st = m.texture_scale_offset;
            glUniform4f(u.uv_transform, st.x, st.y, st.z, st.w);
            glUniform1i(u.opaque, is_transparent(m.shader) ? 0 : 1);
            if (program == Program::Water)
                glUniform3f(u.waves, m.floats.get("_WaveHeight", 0.4f), m.floats.get("_WaveLength", 16.0f),
                            m.floats.get("_WaveSpeed", 3.0f));
            current_material = &m;
        }
        // Clockwise is the front for ordinary meshes, and mirrored ones are the reverse. Without
        // this, culling would remove their outer faces and show the inner ones.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        // The draw call numbers its instances from 0, so the batch's start in the shared buffer
        // has to be given here.
        MeshCache::bind_instances(*b.mesh, instances_buffer_.id(), b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++ctx.stats.draw_calls;
        ctx.stats.mesh_instances += b.count;
        // Indices are divided by 3 before multiplying: 36 indices drawn 10 times count as 120
        // triangles.
        ctx.stats.triangles += b.mesh->index_count / 3 * b.count;
    }
    // The last batch may have been mirrored, so the usual front face is put back for later passes.
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    apply_blend_state(Shader::Lit);
}

}  // namespace engine::render
