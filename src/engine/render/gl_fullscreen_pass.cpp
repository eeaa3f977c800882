// Sky gradient and post effects, each a single triangle covering the viewport.
#include <glm/matrix.hpp>

#include "engine/log.h"
#include "engine/render/gl_passes.h"
#include "engine/render/gl_shaders.h"

namespace engine::render {

FullscreenPass::FullscreenPass()
    : sky_(shaders::kSkyVertex, shaders::kSkyFragment),
      copy_(shaders::kFullscreenVertex, shaders::kCopyFragment),
      night_vision_(shaders::kFullscreenVertex, shaders::kNightVisionFragment) {
    glGenVertexArrays(1, &vao_);  // core profile draws need a VAO, even without buffers
}

FullscreenPass::~FullscreenPass() { glDeleteVertexArrays(1, &vao_); }

// Meant to run after the opaque meshes, whose depths keep it off the pixels they cover. The
// inverse matrix leads from clip space back to the world, so the camera's view_projection must be
// invertible.
void FullscreenPass::sky(const CameraContext& cam) {
    const Mat4 inverse = glm::inverse(cam.view_projection);
    glUseProgram(sky_.id());
    glUniformMatrix4fv(sky_.uniform("u_inverse_view_projection"), 1, GL_FALSE, &inverse[0][0]);
    const Color& top = cam.camera.sky_top;
    const Color& horizon = cam.camera.sky_horizon;
    glUniform3f(sky_.uniform("u_sky_top"), top.r, top.g, top.b);
    glUniform3f(sky_.uniform("u_sky_horizon"), horizon.r, horizon.g, horizon.b);
    // At the far plane behind what is already drawn: only the pixels left open are shaded.
    glEnable(GL_DEPTH_TEST);
    // A pixel still at the cleared far depth is equal to the sky's depth, not greater, so GL_LESS
    // would reject it.
    glDepthFunc(GL_LEQUAL);
    triangle();
}

void FullscreenPass::post(const Material& effect, GLuint source, float time) {
    const GlProgram* program = &copy_;
    if (effect.shader == Shader::NightVision) {
        program = &night_vision_;
    } else if (effect.shader != Shader::Copy) {
        log_once("render.post.kind", LogLevel::Warning,
                 "render: a camera's post effect is not a post-effect shader; copying instead");
    }
    // The program has to be in use before its uniforms are set.
    glUseProgram(program->id());
    if (program == &night_vision_) {
        // A material that does not set these values gets 1 for both.
        glUniform1f(program->uniform("u_progress"), effect.floats.get("_Progress", 1.0f));
        glUniform1f(program->uniform("u_strength"), effect.floats.get("_Strength", 1.0f));
        glUniform1f(program->uniform("u_time"), time);
    }
    draw(*program, source);
}

void FullscreenPass::copy(GLuint source) {
    glUseProgram(copy_.id());
    draw(copy_, source);
}

void FullscreenPass::draw(const GlProgram& program, GLuint source) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(program.uniform("u_source"), 0);
    draw_triangle();
}

void FullscreenPass::draw_triangle() {
    // The image must replace every pixel, whatever depth is stored there.
    glDisable(GL_DEPTH_TEST);
    triangle();
    glEnable(GL_DEPTH_TEST);
}

// Leaves the depth test to the caller, as sky() needs it and draw_triangle() does not. Blending
// and culling stay off afterwards, so later passes must set their own.
void FullscreenPass::triangle() {
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Has to be turned on again: the mask would also stop glClear from clearing the depth buffer.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
