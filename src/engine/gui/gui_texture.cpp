/*
 * Looks its named texture up once at start and draws it in each GUI pass; a failed lookup is
 * logged and leaves it drawing nothing.
 */
#include "engine/gui/gui_texture.h"

#include "engine/gui/gui.h"
#include "engine/log.h"
#include "engine/render/scene/render_assets.h"

namespace engine {

void GuiTexture::on_start() {
    resolved_ = render_assets(world()).find_texture(texture);
    if (!resolved_) log_once("GuiTexture|" + texture, LogLevel::Error, "no texture recipe named \"" + texture + "\"");
}

void GuiTexture::on_gui(Gui& gui) {
    if (!resolved_) return;
    gui.draw_texture(Rect{rect.x, rect.y, rect.z, rect.w}, resolved_, color);
}

}  // namespace engine
