#pragma once
// What a player sees: the scene's cameras and renderers, then the canvases, the
// right-to-left texts and the immediate-mode GUI, as one frame for the renderer; and the
// graphics quality it is drawn at.
#include <array>
#include <string_view>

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

// The stored graphics choice ("Quality") of each engine level, lowest first.
inline constexpr std::array<std::string_view, 6> kQualityChoices = {"Very_paeen", "Paeen", "motavaset",
                                                                    "bala",       "Ali",   "Very_bala"};
// The highest level that holds 60 frames a second on stage 1 at 1280x720 when the
// processor draws (measured with llvmpipe under a virtual display).
inline constexpr int kSoftwareQuality = 3;

// Whether an OpenGL renderer's name is one that draws on the processor.
bool software_renderer(std::string_view renderer_name);
// On a first run (nothing stored under "Quality") with a software renderer, stores the
// choice of kSoftwareQuality, as the settings screen would. Elsewhere it does nothing.
void choose_first_run_quality(engine::World& world, std::string_view renderer_name);
// Sets the engine's quality level from the stored choice; none, or one not in the list,
// leaves it as it is.
void apply_stored_quality(engine::World& world);

}  // namespace app
