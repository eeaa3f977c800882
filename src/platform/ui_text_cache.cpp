/*
 * Keeps laid-out texts between frames, so a text is shaped once and then found again by its
 * string, size, wrap width, alignment and direction. prepare takes a frame's requests in order,
 * finds or makes each layout, builds its quads in the one shared atlas and returns one pointer per
 * request, null where nothing can be drawn. The call counter ties the parts together: it stamps
 * entries as used, keeps grow from taking one used in the present call, and lets drop_unused age
 * out the rest.
 */
#include "platform/ui_text_cache.h"

#include <cmath>
#include <exception>
#include <functional>

#include "engine/log.h"
#include "platform/text/text_render.h"
#include "platform/text/utf8.h"

namespace platform {

namespace {

// Layouts unused for this many calls are dropped: long enough that a blinking text
// keeps its layout, short enough that a ticking counter does not pile them up.
constexpr uint64_t keep_unused_for = 120;
// Texts that may be typing at once (a briefing, a title, a help line...).
constexpr size_t recent_kept = 4;

std::shared_ptr<text::Font> load_font(const std::string& font_override) {
    try {
        return text::Font::load_persian(font_override);
    } catch (const std::exception& e) {
        engine::log_error(std::string("ui: cannot load the font: ") + e.what());
    }
    // An override that fails to load is logged and the default font tried instead. With neither,
    // the null font makes find_or_lay_out return null for each request, so the interface runs
    // without text.
    if (font_override.empty()) return nullptr;
    try {
        return text::Font::load_persian();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The wrap width a request is kept under: 0 for none.
float entry_wrap(const UiTextRequest& r) { return std::isfinite(r.wrap_width) && r.wrap_width > 0 ? r.wrap_width : 0.0f; }

}  // namespace

size_t UiTextCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<float>{}(k.pixel_size));
    mix(std::hash<float>{}(k.wrap_width));
    // Alignment and direction share one number without clashing: right-aligned, right-to-left text
    // gives 2 * 2 + 1 = 5.
    mix(static_cast<size_t>(k.alignment) * 2 + (k.right_to_left ? 1 : 0));
    return h;
}

UiTextCache::UiTextCache(const std::string& font_override, int atlas_side)
    : font_(load_font(font_override)), atlas_(atlas_side, atlas_side),
      texture_(std::make_shared<engine::render::Texture>()) {
    texture_->width = atlas_.width();
    texture_->height = atlas_.height();
    texture_->format = engine::render::TextureFormat::Alpha8;
    sync_texture();
}

void UiTextCache::prepare(std::span<const UiTextRequest> requests, std::vector<const UiTextLayout*>& out) {
    ++call_;
    current_.clear();
    bool complete = true;
    for (const UiTextRequest& r : requests) {
        UiTextLayout* entry = find_or_lay_out(r);
        // build_quads comes first so that it still runs after an earlier text has failed.
        if (entry) complete = build_quads(*entry) && complete;
        current_.push_back(entry);
    }
    if (!complete) {
        // Glyphs of texts no longer shown fill the atlas: start it afresh with this frame's.
        atlas_.reset();
        ++stats_.atlas_resets;
        complete = true;
        // The reset leaves the quads already built in this call pointing at old atlas places, so
        // all the texts are gone through again.
        for (UiTextLayout* entry : current_)
            if (entry) complete = build_quads(*entry) && complete;
        if (!complete)
            engine::log_once("ui-atlas-full", engine::LogLevel::Warning,
                             "ui: this frame's texts do not fit the glyph atlas; some glyphs are missing");
    }
    out.assign(current_.begin(), current_.end());
    sync_texture();
    // Cannot drop an entry handed out above, as those were stamped with this call.
    drop_unused();
}

const text::TextLayout* UiTextCache::measure(const UiTextRequest& request) {
    // Lays out without building quads, so sizes tried and rejected take no room in the atlas.
    const UiTextLayout* entry = find_or_lay_out(request);
    return entry ? &entry->layout : nullptr;
}

UiTextLayout* UiTextCache::find_or_lay_out(const UiTextRequest& r) {
    if (!font_ || r.text.empty() || !(r.pixel_size > 0) || !std::isfinite(r.pixel_size)) return nullptr;
    // Unusable widths all become 0 and so share one entry; a NaN left in the key would never equal
    // itself and never be found again.
    const float wrap = std::isfinite(r.wrap_width) && r.wrap_width > 0 ? r.wrap_width : 0.0f;
    const KeyView key{r.text, r.pixel_size, wrap, r.alignment, r.right_to_left};
    if (auto found = layouts_.find(key); found != layouts_.end()) {
        ++stats_.hits;
        found->second.last_used = call_;
        return &found->second;
    }
    UiTextLayout& entry =
        layouts_.try_emplace(Key{std::string(r.text), key.pixel_size, wrap, r.alignment, r.right_to_left})
            .first->second;
    entry.last_used = call_;
    ++stats_.layouts;
    try {
        const std::u32string code_points = text::utf8_to_utf32(r.text);
        // Only wrapped right-to-left text is grown and remembered, as layout_appended saves work
        // on wrapping layouts alone.
        if (r.right_to_left && wrap > 0) {
            if (grow(r, code_points, entry))
                ++stats_.grown;
            else
                entry.layout = text::layout(*font_, code_points, r.pixel_size, wrap, r.alignment,
                                            text::Direction::RightToLeft);
            remember(r, wrap, code_points.size());
        } else {
            entry.layout = r.right_to_left ? text::layout(*font_, code_points, r.pixel_size, wrap, r.alignment,
                                                          text::Direction::RightToLeft)
                                           : text::layout_plain(*font_, code_points, r.pixel_size, wrap, r.alignment);
        }
    } catch (const std::exception& e) {
        // Kept empty, so a text that cannot be shaped is not retried every frame.
        engine::log_once("ui-layout-failed", engine::LogLevel::Warning, std::string("ui: text not drawn: ") + e.what());
    }
    return &entry;
}

bool UiTextCache::grow(const UiTextRequest& r, const std::u32string& code_points, UiTextLayout& entry) {
    // Newest first. The recent keys are all right to left, since remember is called for no others,
    // so direction is not compared. "abc" can grow into "abcd", but not into itself or into "abd".
    for (size_t i = recent_.size(); i-- > 0;) {
        const Key& k = recent_[i].key;
        if (k.pixel_size != r.pixel_size || k.wrap_width != entry_wrap(r) || k.alignment != r.alignment ||
            k.text.size() >= r.text.size() || r.text.compare(0, k.text.size(), k.text) != 0)
            continue;
        // Entries used in this call are passed over below, which also keeps the pointers prepare
        // has gathered so far from being erased.
        auto shorter = layouts_.find(view(k));
        // One shown this call stays: it is still on the screen beside the longer one.
        if (shorter == layouts_.end() || shorter->second.last_used == call_) continue;
        entry.layout = std::move(shorter->second.layout);
        // Read out before recent_ loses the element it comes from.
        const size_t before = recent_[i].code_points;
        layouts_.erase(shorter);  // its text is gone from the screen: it has grown into this one
        recent_.erase(recent_.begin() + static_cast<std::ptrdiff_t>(i));
        text::layout_appended(*font_, entry.layout, code_points, before, r.pixel_size, entry_wrap(r), r.alignment,
                              text::Direction::RightToLeft);
        return true;
    }
    return false;
}

void UiTextCache::remember(const UiTextRequest& r, float wrap, size_t code_points) {
    if (recent_.size() == recent_kept) recent_.erase(recent_.begin());
    recent_.push_back({Key{std::string(r.text), r.pixel_size, wrap, r.alignment, true}, code_points});
}

bool UiTextCache::build_quads(UiTextLayout& entry) {
    // Quads hold atlas coordinates, so they are kept until the atlas generation changes; then the
    // whole text is built again.
    if (entry.atlas_generation == atlas_.generation()) return true;
    const bool complete = text::build_quads(entry.layout, atlas_, {0.0f, 0.0f}, scratch_);
    entry.atlas_generation = atlas_.generation();
    entry.quads.clear();
    for (const text::GlyphQuad& q : scratch_) entry.quads.push_back({q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1});
    return complete;
}

void UiTextCache::sync_texture() {
    if (synced_revision_ == atlas_.revision()) return;
    texture_->pixels = atlas_.pixels();  // same size every time: the buffer is reused
    texture_->changed();
    synced_revision_ = atlas_.revision();
}

void UiTextCache::drop_unused() {
    if (call_ % 16 != 0) return;  // an occasional sweep is enough
    // With a sweep only at calls divisible by 16, an entry last used at call 100 passes the limit
    // at 221 and goes at 224.
    std::erase_if(layouts_, [&](const auto& kv) { return call_ - kv.second.last_used > keep_unused_for; });
}

}  // namespace platform
