#pragma once
// Laid-out interface texts and the one glyph atlas they draw from. A layout is kept per
// (string, size, wrap width, alignment, direction), so a steady frame neither reshapes
// nor allocates; layouts unused for a while are dropped.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/render_frame.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/shaper.h"
#include "platform/text/text_render.h"

namespace platform {

struct UiTextRequest {
    std::string_view text;  // UTF-8
    float pixel_size = 0;
    float wrap_width = 0;  // 0: one line per paragraph
    text::Alignment alignment = text::Alignment::Left;
    bool right_to_left = false;  // reordered and joined; otherwise drawn as given
};

struct UiTextLayout {
    text::TextLayout layout;
    // Relative to the layout box's top left, on whole pixels.
    std::vector<engine::render::GlyphQuad> quads;
    uint64_t atlas_generation = UINT64_MAX;  // the quads are stale under any other
    uint64_t last_used = 0;                  // prepare() call
};

class UiTextCache {
public:
    // font_override: a font file to use instead of the installed Persian font.
    explicit UiTextCache(const std::string& font_override = {}, int atlas_side = 1024);

    // One layout per request, in order (null where nothing draws), with quads built
    // against the current atlas. When the atlas fills it is emptied and every text of
    // the call rebuilt, at most once per call.
    void prepare(std::span<const UiTextRequest> requests, std::vector<const UiTextLayout*>& out);

    // The layout of one text, without its quads: for measuring (kept like the others).
    const text::TextLayout* measure(const UiTextRequest& request);

    // The atlas as an Alpha8 texture, refreshed by prepare() when glyphs were added.
    engine::render::TextureRef atlas_texture() const { return texture_; }
    bool has_font() const { return font_ != nullptr; }

    struct Stats {
        uint64_t hits = 0;     // requests served by a kept layout
        uint64_t layouts = 0;  // texts shaped and laid out
        uint64_t grown = 0;    // ... of them, from the layout of a shorter text they began with
        uint64_t atlas_resets = 0;
    };
    const Stats& stats() const { return stats_; }
    size_t size() const { return layouts_.size(); }

private:
    struct Key {
        std::string text;
        float pixel_size, wrap_width;
        text::Alignment alignment;
        bool right_to_left;
    };
    struct KeyView {
        std::string_view text;
        float pixel_size, wrap_width;
        text::Alignment alignment;
        bool right_to_left;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const Key& k) const { return (*this)(view(k)); }
        size_t operator()(const KeyView& k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.text == b.text && a.pixel_size == b.pixel_size && a.wrap_width == b.wrap_width &&
                   a.alignment == b.alignment && a.right_to_left == b.right_to_left;
        }
    };
    static KeyView view(const Key& k) { return {k.text, k.pixel_size, k.wrap_width, k.alignment, k.right_to_left}; }

    UiTextLayout* find_or_lay_out(const UiTextRequest& request);
    // A typed text grows by a letter or two a frame: its layout before is taken over and only
    // its last line laid out again. False when no recent text is the start of this one.
    bool grow(const UiTextRequest& r, const std::u32string& code_points, UiTextLayout& entry);
    void remember(const UiTextRequest& r, float wrap, size_t code_points);
    bool build_quads(UiTextLayout& entry);  // false when the atlas ran out of room
    void sync_texture();
    void drop_unused();

    std::shared_ptr<text::Font> font_;
    text::GlyphAtlas atlas_;
    std::shared_ptr<engine::render::Texture> texture_;
    uint64_t synced_revision_ = UINT64_MAX;
    std::unordered_map<Key, UiTextLayout, KeyHash, KeyEqual> layouts_;
    std::vector<UiTextLayout*> current_;  // this call's layouts, in request order
    // The last right-to-left wrapped texts laid out, newest last: what a growing one may extend.
    struct Recent {
        Key key;
        size_t code_points = 0;
    };
    std::vector<Recent> recent_;
    std::vector<text::GlyphQuad> scratch_;
    uint64_t call_ = 0;
    Stats stats_;
};

}  // namespace platform
