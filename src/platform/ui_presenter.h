#pragma once
// Turns what the interface shows into the renderer's UI items: the canvases' images and
// texts in draw order, then the immediate-mode GUI's last repaint on top. Texts are laid
// out through platform::text (right-to-left ones reordered and joined, plain ones drawn
// as given) into one shared glyph atlas.
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/render/render_frame.h"
#include "engine/ui/collect_ui.h"
#include "engine/world.h"
#include "platform/ui_text_cache.h"
#include "platform/ui_textures.h"

namespace platform {

class UiPresenter {
public:
    // font_override: a font file a setting names; the installed Persian font otherwise.
    explicit UiPresenter(const std::string& font_override = {});

    // Appends to frame.ui and frame.glyphs for a target of width x height pixels; the
    // interface is scaled to it from the screen size it was laid out for.
    void present(const engine::World& world, engine::render::RenderFrame& frame, int width, int height);

    // Each text of the last present, in draw order: for tests and debugging.
    struct DrawnText {
        const engine::SceneObject* object = nullptr;  // null for GUI texts
        std::string_view text;                        // valid while its source is unchanged
        const text::TextLayout* layout = nullptr;     // null when nothing drew
    };
    const std::vector<DrawnText>& last_texts() const { return drawn_; }
    const UiTextCache::Stats& text_stats() const { return texts_.stats(); }
    engine::render::TextureRef glyph_atlas() const { return texts_.atlas_texture(); }

private:
    struct Placement {
        engine::Rect rect;
        engine::TextAnchor alignment;
        engine::Color color;
        engine::Vec4 clip;
    };

    void request_text(std::string_view s, float font_size, float wrap_width, engine::TextAnchor alignment,
                      bool right_to_left);
    // The pixel size of a canvas text: its font size, or with best fit the largest that fits.
    float fitted_size(const engine::UiDrawItem& item);
    void add_image(const engine::World& world, const engine::UiDrawItem& item, engine::render::RenderFrame& frame);
    void add_gui_command(const engine::GuiDrawCommand& c, engine::render::RenderFrame& frame);
    void add_text(const Placement& at, const engine::SceneObject* object, std::string_view s,
                  engine::render::RenderFrame& frame);
    engine::Rect scaled(const engine::Rect& r) const;
    engine::Vec4 scaled_clip(const engine::Rect& r) const;
    // The item's clip, narrowed to its rect's height when its lines are cut.
    engine::Vec4 text_clip(const engine::UiDrawItem& item) const;

    UiTextCache texts_;
    UiTextures textures_;
    engine::Vec2 scale_{1, 1};  // target pixels per interface pixel
    std::vector<engine::UiDrawItem> items_;
    std::vector<UiTextRequest> requests_;
    std::vector<const UiTextLayout*> layouts_;  // one per request
    size_t next_layout_ = 0;
    std::vector<DrawnText> drawn_;
};

}  // namespace platform
