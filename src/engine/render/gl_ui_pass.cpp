// The interface in screen pixels: every quad and glyph is one instance; consecutive
// items sharing a texture are one draw, so order is kept and batches stay long.
#include <cmath>
#include <variant>

#include "engine/render/gl_passes.h"
#include "engine/render/gl_shaders.h"

namespace engine::render {

// Attribute enables and divisors are stored in the vertex array, so they are set once here, while
// the pointers are set for each run in draw. A divisor of 1 steps an attribute once per instance,
// so the four strip vertices of a quad all read the same Instance.
UiPass::UiPass()
    : program_(shaders::kUiVertex, shaders::kUiFragment),
      screen_(program_.uniform("u_screen")),
      rows_bottom_up_(program_.uniform("u_rows_bottom_up")),
      texture_(program_.uniform("u_texture")) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

UiPass::~UiPass() { glDeleteVertexArrays(1, &vao_); }

// Only the last run can grow, which keeps items painted in the order they were added. Textures A,
// A, B, A give three runs with counts 2, 1, 1 and starts 0, 2, 3; joining the last A to the first
// run would paint it under B.
void UiPass::add(GpuTextureView texture, const Instance& instance) {
    const bool same = !runs_.empty() && runs_.back().texture.id == texture.id &&
                      runs_.back().texture.rows_bottom_up == texture.rows_bottom_up;
    if (same) {
        ++runs_.back().count;
    } else {
        // The start index is read before the instance is pushed below, so it is the index this
        // instance is about to take.
        runs_.push_back(Run{texture, static_cast<uint32_t>(instances_.size()), 1});
    }
    instances_.push_back(instance);
}

void UiPass::draw(const FrameContext& ctx, int width, int height) {
    const RenderFrame& frame = ctx.frame;
    instances_.clear();
    runs_.clear();
    for (const UiItem& item : frame.ui) {
        if (const auto* q = std::get_if<UiQuad>(&item)) {
            const Vec4 fill(static_cast<float>(q->fill.method), q->fill.amount,
                            static_cast<float>(q->fill.origin), q->fill.clockwise ? 1.0f : 0.0f);
            // The angle becomes radians, while the pivot stays a 0..1 fraction of the rect.
            const Vec3 rotation(glm::radians(q->rotation), q->pivot.x, q->pivot.y);
            add(ctx.textures.get(q->texture, ctx.targets),
                Instance{q->rect, q->uv, to_vec4(q->color), q->clip, fill, rotation});
            continue;
        }
        const auto& run = std::get<UiGlyphRun>(item);
        // Comparing the count with what is left after first_glyph avoids a 32-bit sum that could
        // wrap. With 10 glyphs, a run from 8 of length 3 has only 2 left, so the whole run is
        // skipped.
        if (run.first_glyph > frame.glyphs.size() ||
            run.glyph_count > frame.glyphs.size() - run.first_glyph) {
            continue;
        }
        const GpuTextureView atlas = ctx.textures.get(run.atlas, ctx.targets);
        for (uint32_t i = 0; i < run.glyph_count; ++i) {
            const GlyphQuad& g = frame.glyphs[run.first_glyph + i];
            // Corners become position and size: origin x 100 with x0 2 and x1 10 gives x 102 and
            // width 8.
            const Vec4 rect(run.origin.x + g.x0, run.origin.y + g.y0, g.x1 - g.x0, g.y1 - g.y0);
            // Glyphs share the quads' instance layout, so they carry FillMethod::None at full
            // amount and no rotation.
            add(atlas, Instance{rect, Vec4(g.u0, g.v0, g.u1, g.v1), to_vec4(run.color), run.clip,
                                Vec4(0, 1, 0, 0), Vec3(0, 0, 0)});
        }
    }
    // Written before the early return, so a frame with no interface reports 0 and not the previous
    // count.
    ctx.stats.ui_instances = static_cast<uint32_t>(instances_.size());
    if (runs_.empty()) return;

    buffer_.upload(instances_.data(), instances_.size() * sizeof(Instance));
    glBindVertexArray(vao_);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    const GLsizei stride = sizeof(Instance);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    apply_blend_state(Shader::UnlitTransparent);
    glUseProgram(program_.id());
    glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : runs_) {
        // OpenGL 3.3 has no base-instance draw call, so each run moves the attribute pointers to
        // its first instance. A run starting at 3 reads from byte 3 * sizeof(Instance).
        const size_t base = run.first * sizeof(Instance);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                              at(base + offsetof(Instance, rect)));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, uv)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              at(base + offsetof(Instance, color)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              at(base + offsetof(Instance, clip)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                              at(base + offsetof(Instance, fill)));
        glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride,
                              at(base + offsetof(Instance, rotation)));
        glBindTexture(GL_TEXTURE_2D, run.texture.id);
        glUniform1i(rows_bottom_up_, run.texture.rows_bottom_up ? 1 : 0);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
        ++ctx.stats.draw_calls;
    }
    glBindVertexArray(0);
    apply_blend_state(Shader::Lit);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::render
