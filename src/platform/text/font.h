#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace platform::text {

// Pixel sizes that are not finite or positive draw nothing; very large ones are capped.
inline constexpr float max_pixel_size = 1024.0f;
float clamp_pixel_size(float pixel_size);

// Vertical metrics in pixels at one size; descent is the distance below the baseline.
struct LineMetrics {
    float ascent = 0, descent = 0, line_gap = 0;
    float line_height() const { return ascent + descent + line_gap; }
};

// A grey coverage bitmap of one glyph, valid until the font rasterises another glyph;
// row r starts at pixels + r * pitch.
// left/top place its top-left corner relative to the pen on the baseline (top is upwards).
struct GlyphImage {
    int width = 0, height = 0, pitch = 0;
    int left = 0, top = 0;
    const uint8_t* pixels = nullptr;
};

// One font file: a FreeType face for rasterising and a HarfBuzz font for shaping, over one
// in-memory copy of the file. Code points it lacks are drawn from the fallback, if set.
// Use from one thread at a time: rasterising sets the face's size.
class Font {
public:
    // Throws std::runtime_error naming the path when the file is missing or not a font.
    static std::shared_ptr<Font> load(const std::string& path);

    // The Persian font to use: the override when that file exists, else Noto Naskh Arabic,
    // else Noto Sans Arabic. Throws std::runtime_error listing what was tried.
    static std::string find_persian_font(const std::string& override_path = {});
    // A Latin font for letters the Persian fonts lack; "" when none is installed.
    static std::string find_latin_font();
    // find_persian_font(override_path) with find_latin_font() as its fallback.
    static std::shared_ptr<Font> load_persian(const std::string& override_path = {});

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    // Unique per loaded font, never reused: safe as a cache key after fonts are freed.
    uint64_t id() const { return id_; }
    float units_per_em() const { return units_per_em_; }
    LineMetrics metrics(float pixel_size) const;

    void set_fallback(std::shared_ptr<Font> fallback) { fallback_ = std::move(fallback); }
    Font* fallback() const { return fallback_.get(); }

    // The glyph the character map gives, 0 (.notdef) if none.
    uint32_t nominal_glyph(char32_t c) const;
    bool has_glyph(char32_t c) const { return nominal_glyph(c) != 0; }
    // This font if it has the code point, else the fallback if that has it, else this font.
    Font& face_for(char32_t c);
    // Horizontal advance of a glyph in font units (no shaping).
    int32_t advance_units(uint32_t glyph_id) const;

    hb_font_t* hb_font() const { return hb_font_; }

    // Rasterises a glyph at a pixel size; an empty image when it has no outline or fails.
    GlyphImage render_glyph(uint32_t glyph_id, float pixel_size);

private:
    Font() = default;

    std::string path_;
    uint64_t id_ = 0;
    std::vector<unsigned char> data_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* hb_font_ = nullptr;
    float units_per_em_ = 1000;
    int32_t ascender_ = 0, descender_ = 0, line_gap_ = 0;
    int32_t face_size_64_ = 0;  // the size FreeType is set to, in 1/64 pixel
    std::shared_ptr<Font> fallback_;
};

}  // namespace platform::text
