#pragma once
// What a player sees: the scene's cameras and renderers, then the canvases, the
// right-to-left texts and the immediate-mode GUI, as one frame for the renderer.
#include "engine/render/render_frame.h"
#include "engine/world.h"
#include "platform/ui_presenter.h"

namespace app {

class View {
public:
    // Refills the frame; its buffers are kept, so a steady frame allocates nothing.
    const engine::render::RenderFrame& build(const engine::World& world, int width, int height);
    // What the last build drew of the interface (tests read its texts).
    const platform::UiPresenter& interface() const { return ui_; }

private:
    engine::render::RenderFrame frame_;
    platform::UiPresenter ui_;
};

}  // namespace app
