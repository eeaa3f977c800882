#pragma once
// What the game's window would show, drawn offscreen through the game's own view: the
// context, the renderer made once it is current, and the view, for the screenshot tests.
#include <memory>
#include <string>

#include "app/view.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/screenshot.h"

namespace app::test {

class OffscreenView {
public:
    OffscreenView(int width, int height) : width_(width), height_(height) {
        context_ = engine::render::OffscreenContext::create(width, height, error_);
        if (context_) renderer_ = std::make_unique<engine::render::GlRenderer>();
    }
    // False where the machine has no offscreen OpenGL; error() says why.
    bool ready() const { return static_cast<bool>(context_); }
    const std::string& error() const { return error_; }
    View& view() { return view_; }
    const View& view() const { return view_; }

    engine::render::Image shoot(engine::World& world) {
        renderer_->render(view_.build(world, width_, height_), width_, height_, context_->framebuffer());
        return engine::render::read_pixels(context_->framebuffer(), width_, height_);
    }

private:
    int width_, height_;
    std::string error_;
    std::unique_ptr<engine::render::OffscreenContext> context_;
    std::unique_ptr<engine::render::GlRenderer> renderer_;
    View view_;
};

}  // namespace app::test
