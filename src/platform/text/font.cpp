/*
 * Loads a font file into memory and lets two libraries read the same bytes: HarfBuzz for metrics,
 * glyph lookup and advances in font units, FreeType for grey bitmaps at a pixel size. Loading the
 * Persian font also attaches a Latin one as fallback if it is installed, and face_for() then
 * chooses between them per character. Metrics and bitmaps put their size through the same clamp,
 * so they agree on it.
 */
#include "platform/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform::text {

namespace {

constexpr const char* font_dirs[] = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/noto",
                                     "/usr/local/share/fonts"};
constexpr const char* persian_fonts[] = {"NotoNaskhArabic-Regular.ttf", "NotoSansArabic-Regular.ttf"};
constexpr const char* latin_fonts[] = {"NotoSans-Regular.ttf"};

bool is_file(const std::string& path) {
    std::error_code error;
    // The error_code overload reports trouble as false where the plain one would throw.
    return std::filesystem::is_regular_file(path, error);
}

// First installed file among the names, searched in the usual font folders.
template <size_t N>
std::string find_installed(const char* const (&names)[N], std::string* tried = nullptr) {
    // Names are the outer loop, so a preferred font in the last folder wins over a second choice
    // in the first.
    for (const char* name : names) {
        for (const char* dir : font_dirs) {
            std::string path = std::string(dir) + "/" + name;
            if (is_file(path)) return path;
            if (tried) *tried += " " + path;
        }
    }
    return {};
}

int32_t to_26_6(float pixel_size) {
    // FreeType sizes are in 64ths of a pixel: 16.5 becomes 1056.
    return static_cast<int32_t>(std::lround(clamp_pixel_size(pixel_size) * 64.0f));
}

}  // namespace

float clamp_pixel_size(float pixel_size) {
    if (!(pixel_size > 0.0f)) return 0.0f;  // also catches NaN
    return pixel_size < max_pixel_size ? pixel_size : max_pixel_size;
}

std::shared_ptr<Font> Font::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Opening a directory as a stream can succeed on Linux, hence the second check.
    if (!file || !is_file(path)) throw std::runtime_error("font: cannot open '" + path + "'");

    // Each handle is stored in the font as soon as it exists, so a throw further down lets the
    // destructor release what was made.
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    font->data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) throw std::runtime_error("font: cannot read '" + path + "'");

    static std::atomic<uint64_t> next_id{1};
    // The atomic counter keeps ids unique across threads; a load that fails later only leaves a
    // gap.
    font->id_ = next_id++;

    if (FT_Init_FreeType(&font->library_) != 0)
        throw std::runtime_error("font: FreeType failed to start for '" + path + "'");
    // FreeType does not copy the bytes either: data_ must not change or be resized while face_
    // lives.
    const FT_Error error = FT_New_Memory_Face(font->library_, font->data_.data(),
                                              static_cast<FT_Long>(font->data_.size()), 0, &font->face_);
    if (error != 0) {
        font->face_ = nullptr;
        throw std::runtime_error("font: '" + path + "' is not a font file (FreeType error " +
                                 std::to_string(error) + ")");
    }

    // HarfBuzz reads the same bytes; the blob does not copy them and the font outlives it.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font->data_.data()),
                                     static_cast<unsigned>(font->data_.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    // HarfBuzz objects are reference counted. This drops only the local reference; the face keeps
    // the blob, and the font keeps the face.
    hb_blob_destroy(blob);
    font->hb_font_ = hb_font_create(face);
    const unsigned upem = hb_face_get_upem(face);
    hb_face_destroy(face);
    // metrics() divides by this, so it must not be zero.
    font->units_per_em_ = static_cast<float>(upem > 0 ? upem : 1000);
    // Shaping in font units: positions scale linearly to any pixel size.
    hb_font_set_scale(font->hb_font_, static_cast<int>(font->units_per_em_), static_cast<int>(font->units_per_em_));

    hb_font_extents_t extents{};
    hb_font_get_h_extents(font->hb_font_, &extents);
    font->ascender_ = extents.ascender;
    // HarfBuzz gives the descender as negative below the baseline; it is stored with the sign
    // turned, so -300 becomes 300.
    font->descender_ = -extents.descender;
    font->line_gap_ = extents.line_gap;
    return font;
}

Font::~Font() {
    if (hb_font_) hb_font_destroy(hb_font_);
    // The face goes before its library, because FT_Done_FreeType also frees the faces still open
    // in it. The bytes in data_ outlast both, as members are destroyed after this body.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

std::string Font::find_persian_font(const std::string& override_path) {
    if (!override_path.empty() && is_file(override_path)) return override_path;
    // An override that is not a file is no error by itself: it joins the list for the message and
    // the search goes on.
    std::string tried = override_path.empty() ? "" : " " + override_path;
    std::string found = find_installed(persian_fonts, &tried);
    if (found.empty()) throw std::runtime_error("font: no Persian font found; tried" + tried);
    return found;
}

std::string Font::find_latin_font() { return find_installed(latin_fonts); }

std::shared_ptr<Font> Font::load_persian(const std::string& override_path) {
    auto font = load(find_persian_font(override_path));
    if (const std::string latin = find_latin_font(); !latin.empty()) font->set_fallback(load(latin));
    return font;
}

LineMetrics Font::metrics(float pixel_size) const {
    const float scale = clamp_pixel_size(pixel_size) / units_per_em_;
    return {static_cast<float>(ascender_) * scale, static_cast<float>(descender_) * scale,
            static_cast<float>(line_gap_) * scale};
}

uint32_t Font::nominal_glyph(char32_t c) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph shape, so 0 stands for "not in this font".
    return hb_font_get_nominal_glyph(hb_font_, static_cast<hb_codepoint_t>(c), &glyph) ? glyph : 0;
}

Font& Font::face_for(char32_t c) {
    // When neither font has the character, this one is kept. Glyph ids belong to a single face, so
    // look up and render with the font returned here.
    if (has_glyph(c) || !fallback_ || !fallback_->has_glyph(c)) return *this;
    return *fallback_;
}

int32_t Font::advance_units(uint32_t glyph_id) const {
    return hb_font_get_glyph_h_advance(hb_font_, glyph_id);
}

GlyphImage Font::render_glyph(uint32_t glyph_id, float pixel_size) {
    const int32_t size_64 = to_26_6(pixel_size);
    if (size_64 <= 0 || glyph_id >= static_cast<uint32_t>(face_->num_glyphs)) return {};
    // The face remembers its size between calls, so it is set only on a change. The cached value
    // is updated after success only, so a failed size is tried again next time.
    if (size_64 != face_size_64_) {
        if (FT_Set_Char_Size(face_, 0, size_64, 72, 72) != 0) return {};
        face_size_64_ = size_64;
    }
    // Light hinting snaps only vertically, so horizontal shapes match HarfBuzz's advances.
    if (FT_Load_Glyph(face_, glyph_id, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return {};
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    // Blank glyphs such as the space end here, with the same empty image as a failure.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return {};

    // The pixels are not copied: they point into the face's glyph slot, which the next glyph
    // loaded from this face overwrites. Use or copy them before calling again.
    GlyphImage image;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.pitch = bitmap.pitch;
    image.left = face_->glyph->bitmap_left;
    image.top = face_->glyph->bitmap_top;
    // A bottom-up bitmap (negative pitch) starts at its last row in memory.
    image.pixels = bitmap.pitch >= 0 ? bitmap.buffer
                                     : bitmap.buffer + static_cast<ptrdiff_t>(-bitmap.pitch) * (bitmap.rows - 1);
    return image;
}

}  // namespace platform::text
