// Lines and particles: blended over the world after the meshes, not depth-written.
#include <algorithm>

#include "engine/render/gl_passes.h"
#include "engine/render/gl_shaders.h"

namespace engine::render {

// Looks the uniform locations up once, so drawing needs no lookups by name. Members are
// initialised in the order of their declaration, so program has to be declared ahead of the
// locations read from it.
EffectsPass::Program::Program(const char* vertex_source, const char* fragment_source)
    : program(vertex_source, fragment_source, shaders::kFogPrelude),
      view_projection(program.uniform("u_view_projection")),
      view(program.uniform("u_view")),
      projection(program.uniform("u_projection")),
      rows_bottom_up(program.uniform("u_rows_bottom_up")),
      color(program.uniform("u_color")),
      texture(program.uniform("u_texture")),
      fog(program) {}

EffectsPass::EffectsPass()
    : lines_(shaders::kLineVertex, shaders::kEffectFragment),
      particles_(shaders::kParticleVertex, shaders::kEffectFragment) {
    glGenVertexArrays(1, &line_vao_);
    glBindVertexArray(line_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, line_buffer_.id());
    // While a buffer is bound to GL_ARRAY_BUFFER, the pointer argument of glVertexAttribPointer is
    // read as a byte offset into it.
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so the line buffer must be bound
    // first. draw_lines() then needs to bind only the vertex array.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          at(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          at(offsetof(LineVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          at(offsetof(LineVertex, color)));

    glGenVertexArrays(1, &particle_vao_);
    glBindVertexArray(particle_vao_);
    // The divisor makes each attribute advance once per instance instead of once per vertex. Where
    // the data starts is left open here, as it changes with every run.
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

EffectsPass::~EffectsPass() {
    glDeleteVertexArrays(1, &line_vao_);
    glDeleteVertexArrays(1, &particle_vao_);
}

// Points the attributes at instance `first` of the buffer. The draw call counts its instances from
// 0, so the start has to be moved this way: first = 10 begins 10 * sizeof(ParticleInstance) bytes
// in. The particle vertex array must be bound, as it stores these pointers.
void EffectsPass::point_particle_instances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, particle_buffer_.id());
    const size_t base = first * sizeof(ParticleInstance);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    const GLsizei stride = sizeof(ParticleInstance);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(ParticleInstance, position_size)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, color)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(ParticleInstance, rotation)));
}

// Sets what changes from one run to the next. p must already be the program in use, since
// glUniform calls write to the current one, and texture unit 0 must be active, since the sampler
// reads from it.
void EffectsPass::begin_run(const Program& p, const FrameContext& ctx, const CameraContext& cam,
                            const Material* material, Shader fallback) {
    const Shader shader = material ? material->shader : fallback;
    const bool additive = shader == Shader::Additive;
    // Whatever is not additive is blended as plain transparency, even if the material names an
    // opaque shader.
    apply_blend_state(additive ? Shader::Additive : Shader::UnlitTransparent);
    const TextureRef none;
    const GpuTextureView tex = ctx.textures.get(material ? material->texture : none, ctx.targets);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glUniform1i(p.rows_bottom_up, tex.rows_bottom_up ? 1 : 0);
    const Color c = material ? material->color : Color{};
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    p.fog.set(ctx.frame.light, cam.position, additive);
}

// Appends a strip of count - 1 quads as separate triangles: 4 points give 3 quads, or 18 vertices.
// A line that is too short or points outside the frame's points adds nothing.
void EffectsPass::append_ribbon(const RenderFrame& frame, const LineDraw& line, Vec3 eye) {
    const size_t first = line.first_point, count = line.point_count;
    // Subtracting after first has been checked avoids a sum that could wrap. With 10 points, first
    // 8 and count 3, only 2 remain and the line is skipped. Having at least 2 points also keeps
    // `last` from being 0, by which t is divided.
    if (count < 2 || first > frame.line_points.size() || count > frame.line_points.size() - first) {
        return;
    }
    const Vec3* p = frame.line_points.data() + first;
    const float last = static_cast<float>(count - 1);
    // The two edge vertices at point i: across the line, facing the eye.
    const auto edges = [&](size_t i, LineVertex& left, LineVertex& right) {
        const float t = static_cast<float>(i) / last;
        // The tangent runs from the previous point to the next one, which smooths the corners. At
        // either end the point itself stands in for the missing neighbour.
        const Vec3 tangent = p[std::min(i + 1, count - 1)] - p[i > 0 ? i - 1 : 0];
        const Vec3 side = glm::cross(tangent, eye - p[i]);
        const float length = glm::length(side);
        // Half the width at this point: going from 2 to 4, the middle (t = 0.5) is 3 wide, so half
        // is 1.5.
        const float half = (line.start_width + (line.end_width - line.start_width) * t) * 0.5f;
        // The cross product vanishes when the line points straight at the eye or the neighbouring
        // points coincide. The ribbon then narrows to nothing there instead of dividing by zero.
        const Vec3 offset = length > 1e-9f ? side * (half / length) : Vec3(0.0f);
        const Vec4 color = glm::mix(to_vec4(line.start_color), to_vec4(line.end_color), t);
        left = LineVertex{p[i] - offset, Vec2(t, 0.0f), color};
        right = LineVertex{p[i] + offset, Vec2(t, 1.0f), color};
    };
    LineVertex l0, r0, l1, r1;
    edges(0, l0, r0);
    for (size_t i = 1; i < count; ++i) {
        edges(i, l1, r1);
        // Two triangles sharing the edge from r0 to l1. Their winding does not matter, as
        // draw_lines() turns face culling off.
        line_vertices_.insert(line_vertices_.end(), {l0, r0, l1, r0, r1, l1});
        l0 = l1;
        r0 = r1;
    }
}

// Rebuilds the ribbons for each camera, because they turn towards its position.
void EffectsPass::draw_lines(const FrameContext& ctx, const CameraContext& cam) {
    const RenderFrame& frame = ctx.frame;
    line_vertices_.clear();
    runs_.clear();
    for (const LineDraw& line : frame.lines) {
        if (!layer_visible(cam.camera.culling_mask, line.layer)) continue;
        const auto before = static_cast<uint32_t>(line_vertices_.size());
        append_ribbon(frame, line, cam.position);
        const auto added = static_cast<uint32_t>(line_vertices_.size()) - before;
        if (added == 0) continue;
        // Only neighbours in the frame's order are merged, which keeps the blending order:
        // materials A, A, B, A give three runs, not two.
        if (!runs_.empty() && runs_.back().material == line.material) {
            runs_.back().count += added;
        } else {
            runs_.push_back(Run{line.material, before, added});
        }
    }
    if (runs_.empty()) return;
    line_buffer_.upload(line_vertices_.data(), line_vertices_.size() * sizeof(LineVertex));
    glUseProgram(lines_.program.id());
    glUniformMatrix4fv(lines_.view_projection, 1, GL_FALSE, &cam.view_projection[0][0]);
    glUniform1i(lines_.texture, 0);
    glBindVertexArray(line_vao_);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const Run& run : runs_) {
        begin_run(lines_, ctx, cam, run.material, Shader::UnlitTransparent);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++ctx.stats.draw_calls;
    }
    glBindVertexArray(0);
    // Leaves the blend state of opaque meshes behind for whatever is drawn next.
    apply_blend_state(Shader::Lit);
}

void EffectsPass::draw_particles(const FrameContext& ctx, const CameraContext& cam) {
    const RenderFrame& frame = ctx.frame;
    const uint64_t total = frame.particles.size();
    const uint64_t budget = ctx.quality.particle_budget;
    // Over budget, keep particle g when floor(g * budget / total) steps: exactly
    // `budget` survive, spread evenly over every batch.
    const auto kept = [&](uint64_t g) {
        return total <= budget || (g + 1) * budget / total != g * budget / total;
    };
    particle_instances_.clear();
    runs_.clear();
    for (const ParticleBatch& batch : frame.particle_batches) {
        if (!layer_visible(cam.camera.culling_mask, batch.layer)) continue;
        // A batch reaching past the frame's particles is dropped whole.
        if (batch.first > total || batch.count > total - batch.first) continue;
        const auto before = static_cast<uint32_t>(particle_instances_.size());
        for (uint64_t g = batch.first; g < batch.first + uint64_t{batch.count}; ++g) {
            if (!kept(g)) continue;
            const ParticleDraw& p = frame.particles[g];
            particle_instances_.push_back(ParticleInstance{
                Vec4(p.position, p.size), to_vec4(p.color), glm::radians(p.rotation)});
        }
        const auto added = static_cast<uint32_t>(particle_instances_.size()) - before;
        if (added > 0) runs_.push_back(Run{batch.material, before, added});
    }
    if (runs_.empty()) return;
    particle_buffer_.upload(particle_instances_.data(),
                            particle_instances_.size() * sizeof(ParticleInstance));
    glUseProgram(particles_.program.id());
    glUniformMatrix4fv(particles_.view, 1, GL_FALSE, &cam.camera.view[0][0]);
    glUniformMatrix4fv(particles_.projection, 1, GL_FALSE, &cam.camera.projection[0][0]);
    glUniform1i(particles_.texture, 0);
    glBindVertexArray(particle_vao_);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const Run& run : runs_) {
        begin_run(particles_, ctx, cam, run.material, Shader::Additive);
        // Must come after the vertex array is bound and before the draw, or the run would read
        // another run's particles.
        point_particle_instances(run.first);
        // Four strip vertices make one quad per particle. The attributes stay the same for all
        // four, so the corners can differ only by vertex number.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
        ++ctx.stats.draw_calls;
        ctx.stats.particles += run.count;
    }
    glBindVertexArray(0);
    apply_blend_state(Shader::Lit);
}

}  // namespace engine::render
