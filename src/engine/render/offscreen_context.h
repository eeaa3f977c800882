#pragma once
// An OpenGL 3.3 core context with no display, drawing into its own framebuffer: for
// screenshots and tests in CI (no X server, no Xvfb). Tries, in order: EGL on Mesa's
// surfaceless platform, EGL on a device (Mesa's software one), the default EGL
// display, and SDL's "offscreen" video driver.
#include <memory>
#include <string>

namespace engine::render {

enum class OffscreenBackend { Any, Egl, SdlOffscreen };

class OffscreenContext {
public:
    // Null with `error` set when no backend (of those allowed) gives a context.
    static std::unique_ptr<OffscreenContext> create(int width, int height, std::string& error,
                                                    OffscreenBackend only = OffscreenBackend::Any);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void make_current();
    // Resizes the framebuffer (sizes are raised to at least 1).
    void resize(int width, int height);
    unsigned framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& backend() const { return backend_; }  // which of the above worked
    std::string renderer_name() const;                       // GL_RENDERER, e.g. "llvmpipe (...)"

private:
    struct Native;
    explicit OffscreenContext(std::unique_ptr<Native> native, std::string backend);
    void make_framebuffer(int width, int height);
    void release_framebuffer();

    std::unique_ptr<Native> native_;
    std::string backend_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::render
