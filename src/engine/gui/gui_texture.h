#pragma once
// Draws one texture recipe at a fixed screen rect in the immediate-mode GUI: the
// simplest use of the GUI pass, for overlays and the demo scene.
#include <string>

#include "engine/describe.h"
#include "engine/render/texture.h"

namespace engine {

class GuiTexture : public Component {
public:
    std::string texture;         // a recipe in assets/textures/
    Vec4 rect{0, 0, 64, 64};     // x, y, width, height in screen pixels from the top left
    Color color{1, 1, 1, 1};

    void on_start();
    void on_gui(Gui& gui);

    static void describe(Describe<GuiTexture>& d) {
        d.field("texture", &GuiTexture::texture).field("rect", &GuiTexture::rect).field("color", &GuiTexture::color);
    }

private:
    render::TextureRef resolved_;
};

}  // namespace engine
