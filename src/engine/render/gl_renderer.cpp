/*
 * Carries a frame from its list of cameras to the output framebuffer. render resolves the meshes
 * to GPU copies, orders the cameras and fills the shadow map, and then draw_camera runs draw_world
 * for each camera, either straight into its target or through an offscreen image when it has a
 * post effect. Screen cameras share one image, which is enlarged to full size if it was scaled
 * down, before the interface goes on top. The passes read shared state through FrameContext, so
 * the resolved meshes and the shadow map must be ready before the first camera draws.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/gl_passes.h"

namespace engine::render {

namespace {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A normalised viewport in a target of the given size, clamped inside it.
PixelRect viewport_pixels(const Vec4& viewport, int width, int height) {
    const auto to_pixels = [](float unit, int size) {
        // NaN is replaced before the clamp, which would let it through to lround, where the result
        // is unspecified.
        const float clamped = std::clamp(std::isnan(unit) ? 0.0f : unit, 0.0f, 1.0f);
        return static_cast<int>(std::lround(clamped * static_cast<float>(size)));
    };
    PixelRect r;
    r.x = to_pixels(viewport.x, width);
    r.y = to_pixels(viewport.y, height);
    // The size is cut to what remains beyond the origin: in 800 pixels, x 0.5 and width 0.75 give
    // 400 and min(600, 400) = 400. An origin at the far edge leaves 0, and render skips such a
    // camera.
    r.width = std::min(to_pixels(viewport.z, width), width - r.x);
    r.height = std::min(to_pixels(viewport.w, height), height - r.y);
    return r;
}

int scaled_size(int size, float scale) {
    // At least one pixel is kept, since a size of 1 at scale 0.25 would round to 0 and leave no
    // image to draw into.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

// A material with another shader counts as no effect, and its camera draws directly into the
// target.
bool is_post_effect(const Material* m) {
    return m != nullptr && (m->shader == Shader::Copy || m->shader == Shader::NightVision);
}

}  // namespace

struct GlRenderer::Passes {
    MeshCache meshes;
    TextureCache textures;
    RenderTargets targets;
    ShadowPass shadow;
    MeshPass mesh;
    EffectsPass effects;
    FullscreenPass fullscreen;
    UiPass ui;
    Framebuffer scaled_screen{true};  // screen cameras below full resolution
    Framebuffer post_source{true};    // a post-effect camera's image before the effect
    std::vector<const GpuMesh*> resolved;
    std::vector<uint32_t> camera_order;
    float shadow_distance = 60.0f;
    uint64_t frame_count = 0;

    void draw_world(const FrameContext& ctx, const CameraContext& cam) {
        const CameraView& c = cam.camera;
        switch (c.clear) {
            case CameraView::Clear::Color:
                glClearColor(c.clear_color.r, c.clear_color.g, c.clear_color.b, c.clear_color.a);
                // glClear obeys the depth mask, which blended draws turn off, so without this the
                // depth of an earlier camera could survive the clear.
                glDepthMask(GL_TRUE);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraView::Clear::Sky:  // drawn behind the opaque meshes, below
            case CameraView::Clear::DepthOnly:
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraView::Clear::None: break;
        }
        // prepare builds the batches that both mesh draws use, so it has to come first. The sky
        // goes between them because transparent meshes write no depth and must blend over it.
        mesh.prepare(ctx, cam, shadow);
        mesh.draw_opaque(ctx, cam, shadow);
        if (c.clear == CameraView::Clear::Sky) fullscreen.sky(cam);
        mesh.draw_transparent(ctx, cam, shadow);
        effects.draw_lines(ctx, cam);
        effects.draw_particles(ctx, cam);
    }

    // Draws a camera into `rect` of framebuffer `fbo`.
    void draw_camera(const FrameContext& ctx, const CameraView& camera, GLuint fbo,
                     const PixelRect& rect) {
        const CameraContext cam = CameraContext::of(camera);
        ++ctx.stats.cameras;
        if (!is_post_effect(camera.post_effect)) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glViewport(rect.x, rect.y, rect.width, rect.height);
            // glClear ignores the viewport, so only the scissor keeps a camera with a small rect
            // from wiping the rest of the target.
            glEnable(GL_SCISSOR_TEST);
            glScissor(rect.x, rect.y, rect.width, rect.height);
            draw_world(ctx, cam);
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        // The offscreen image is just the size of the rect, so the camera draws into it from 0, 0
        // and the rect's offset returns only when the effect is drawn.
        post_source.ensure(rect.width, rect.height);
        if (camera.clear == CameraView::Clear::DepthOnly ||
            camera.clear == CameraView::Clear::None) {
            // The effect sees what earlier cameras drew beneath this one.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, post_source.fbo());
            glBlitFramebuffer(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, 0,
                              rect.width, rect.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, post_source.fbo());
        glViewport(0, 0, rect.width, rect.height);
        glDisable(GL_SCISSOR_TEST);
        draw_world(ctx, cam);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(rect.x, rect.y, rect.width, rect.height);
        fullscreen.post(*camera.post_effect, post_source.color(), ctx.frame.time);
        // Counted here because post is not handed the stats.
        ++ctx.stats.draw_calls;
    }
};

GlRenderer::GlRenderer() : passes_(std::make_unique<Passes>()) {}
GlRenderer::~GlRenderer() = default;

void GlRenderer::forget_mesh(const Mesh* mesh) { passes_->meshes.forget(mesh); }

void GlRenderer::set_shadow_distance(float metres) {
    // Clamping alone would let NaN through, so a value that is not finite falls back to 60, while
    // 0.5 becomes 1.
    passes_->shadow_distance = std::isfinite(metres) ? std::clamp(metres, 1.0f, 10000.0f) : 60.0f;
}

void GlRenderer::render(const RenderFrame& frame, int width, int height, unsigned framebuffer) {
    // Reset ahead of the size test, so a frame with no area reports zeros rather than the previous
    // counts.
    stats_ = RenderStats{};
    if (width <= 0 || height <= 0) return;
    Passes& p = *passes_;
    if (++p.frame_count % 256 == 0) p.textures.collect_garbage();

    p.resolved.clear();
    for (const MeshDraw& draw : frame.meshes) {
        const GpuMesh* gpu = draw.mesh ? &p.meshes.get(*draw.mesh) : nullptr;
        // A mesh that cannot be drawn still takes a slot, which keeps resolved[i] in step with
        // frame.meshes[i].
        p.resolved.push_back(gpu && gpu->drawable ? gpu : nullptr);
    }
    const FrameContext ctx{
        frame, quality_settings(frame.quality), p.textures, p.targets, stats_, p.resolved};

    // Render-target cameras first (screen cameras may show their images), then by depth.
    p.camera_order.clear();
    for (uint32_t i = 0; i < frame.cameras.size(); ++i) p.camera_order.push_back(i);
    std::sort(p.camera_order.begin(), p.camera_order.end(), [&](uint32_t a, uint32_t b) {
        const CameraView& ca = frame.cameras[a];
        const CameraView& cb = frame.cameras[b];
        const bool screen_a = ca.target.id == 0, screen_b = cb.target.id == 0;
        // Target id 0 is the screen. When just one of the two is a screen camera, a goes first
        // exactly when b is that one.
        if (screen_a != screen_b) return screen_b;
        if (ca.depth != cb.depth) return ca.depth < cb.depth;
        return a < b;  // equal depths keep list order (stable_sort would allocate)
    });

    // Turned off first, so that a frame without shadows or without a suitable camera does not use
    // the map of an earlier frame.
    p.shadow.disable();
    if (ctx.quality.shadows) {
        const CameraView* main = nullptr;
        for (uint32_t i : p.camera_order) {
            const CameraView& c = frame.cameras[i];
            const bool clears =
                c.clear == CameraView::Clear::Color || c.clear == CameraView::Clear::Sky;
            // The order is already sorted, so the first match is the screen camera of lowest depth
            // that clears its image; overlays that clear only depth are passed over.
            if (c.target.id == 0 && clears) {
                main = &c;
                break;
            }
        }
        if (main != nullptr) p.shadow.render(ctx, CameraContext::of(*main), p.shadow_distance);
    }

    const int screen_width = scaled_size(width, ctx.quality.resolution_scale);
    const int screen_height = scaled_size(height, ctx.quality.resolution_scale);
    // A width of 1920 at scale 0.75 gives 1440 and needs the offscreen image; at scale 1 the
    // cameras draw straight into the caller's framebuffer.
    const bool scaled = screen_width != width || screen_height != height;
    GLuint screen_fbo = framebuffer;
    if (scaled) {
        p.scaled_screen.ensure(screen_width, screen_height);
        screen_fbo = p.scaled_screen.fbo();
    }
    // Whatever no camera covers is black, not last frame's image.
    glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo);
    // A scissor left on would confine this clear to its rect. The clear also gives a first screen
    // camera that clears nothing a fresh depth buffer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (uint32_t i : p.camera_order) {
        const CameraView& camera = frame.cameras[i];
        GLuint fbo = screen_fbo;
        int target_width = screen_width, target_height = screen_height;
        if (camera.target.id != 0) {
            if (camera.target.width <= 0 || camera.target.height <= 0) {
                log_once("render.target.size", LogLevel::Warning,
                         "render: a camera's render target has no size; it is skipped");
                continue;
            }
            Framebuffer& target =
                p.targets.acquire(camera.target.id, camera.target.width, camera.target.height);
            fbo = target.fbo();
            target_width = target.width();
            target_height = target.height();
        }
        // The viewport is normalised, so the same values fit a render target, the full screen or
        // the scaled screen image.
        const PixelRect rect = viewport_pixels(camera.viewport, target_width, target_height);
        if (rect.width <= 0 || rect.height <= 0) continue;
        p.draw_camera(ctx, camera, fbo, rect);
    }

    // The last camera may have left another framebuffer bound, so the caller's is bound again
    // before the copy and the interface.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Copied before the interface is drawn, which therefore stays at full resolution and is not
    // covered by the image.
    if (scaled) p.fullscreen.copy(p.scaled_screen.color());
    p.ui.draw(ctx, width, height);
    glViewport(0, 0, width, height);
    glUseProgram(0);
}

}  // namespace engine::render
