#include "platform/text/shaper.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

namespace platform::text {

namespace {

// Longer texts are refused: the libraries index text with int.
constexpr size_t max_text_length = size_t{1} << 20;

// One paragraph ready for shaping: code points with their levels, scripts and faces.
struct Paragraph {
    std::vector<uint32_t> text;
    std::vector<uint8_t> levels;
    std::vector<hb_script_t> scripts;
    std::vector<Font*> faces;
    uint8_t base_level = 0;
};

// Code points [begin, end) of a paragraph sharing level, script and face.
struct Run {
    size_t begin, end;
    uint8_t level;
};

// Working memory kept per thread, so reshaping text of a known length allocates only the
// result.
struct Scratch {
    Paragraph paragraph;
    std::vector<uint8_t> line_levels, run_levels;
    std::vector<Run> runs;
    std::vector<uint32_t> order;
    std::vector<float> advances, prefix;
    std::vector<std::pair<size_t, size_t>> line_ranges;
    ShapedLine probe;
    hb_buffer_t* buffer = hb_buffer_create();
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { hb_buffer_destroy(buffer); }
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

void check_length(std::u32string_view text) {
    if (text.size() > max_text_length) throw std::length_error("text: string too long to shape");
}

bool is_neutral_script(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Marks and invisible format characters stay with the letter before them, so a face
// change never splits a cluster or a joining sequence.
bool sticks_to_previous(uint32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return false;
    }
}

void analyse(Font& font, std::u32string_view logical, Direction base, Paragraph& p) {
    check_length(logical);
    const size_t n = logical.size();
    p.text.assign(logical.begin(), logical.end());
    p.base_level = resolve_levels(p.text, base, p.levels);

    // Digits, spaces and punctuation take the script of the text around them.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    p.scripts.resize(n);
    hb_script_t current = HB_SCRIPT_COMMON;
    size_t first_real = n;
    for (size_t i = 0; i < n; ++i) {
        const hb_script_t s = hb_unicode_script(unicode, p.text[i]);
        if (!is_neutral_script(s)) {
            current = s;
            first_real = std::min(first_real, i);
        }
        p.scripts[i] = current;
    }
    if (first_real < n) std::fill(p.scripts.begin(), p.scripts.begin() + static_cast<std::ptrdiff_t>(first_real), p.scripts[first_real]);

    p.faces.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Font* previous = i > 0 ? p.faces[i - 1] : nullptr;
        const uint32_t c = p.text[i];
        p.faces[i] = previous && sticks_to_previous(c) && previous->has_glyph(c) ? previous : &font.face_for(c);
    }
}

void start_line(Font& font, float pixel_size, ShapedLine& out) {
    const LineMetrics m = font.metrics(pixel_size);
    out.glyphs.clear();
    out.width = 0;
    out.ascent = m.ascent;
    out.descent = m.descent;
    out.pixel_size = pixel_size;
}

void add_glyph(const ShapedGlyph& glyph, ShapedLine& out) {
    if (out.glyphs.empty() || out.glyphs.back().face != glyph.face) {
        const LineMetrics m = glyph.face->metrics(out.pixel_size);
        out.ascent = std::max(out.ascent, m.ascent);
        out.descent = std::max(out.descent, m.descent);
    }
    out.glyphs.push_back(glyph);
    out.width += glyph.x_advance;
}

void shape_run(const Paragraph& p, const Run& run, uint32_t cluster_offset, hb_buffer_t* buffer, ShapedLine& out) {
    static const hb_language_t persian = hb_language_from_string("fa", -1);
    Font& face = *p.faces[run.begin];
    const hb_script_t script = p.scripts[run.begin];

    hb_buffer_clear_contents(buffer);
    // The whole paragraph goes in as context so letters join across run boundaries.
    hb_buffer_add_utf32(buffer, p.text.data(), static_cast<int>(p.text.size()), static_cast<unsigned>(run.begin),
                        static_cast<int>(run.end - run.begin));
    hb_buffer_set_direction(buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    hb_buffer_set_language(buffer, script == HB_SCRIPT_ARABIC ? persian : HB_LANGUAGE_INVALID);
    hb_shape(face.hb_font(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const float scale = out.pixel_size / face.units_per_em();
    for (unsigned i = 0; i < count; ++i) {
        add_glyph({infos[i].codepoint, infos[i].cluster + cluster_offset,
                   static_cast<float>(positions[i].x_advance) * scale, static_cast<float>(positions[i].y_advance) * scale,
                   static_cast<float>(positions[i].x_offset) * scale, static_cast<float>(positions[i].y_offset) * scale,
                   &face},
                  out);
    }
}

// Shapes code points [begin, end) of an analysed paragraph as one line in screen order;
// clusters are paragraph indices plus cluster_offset.
void shape_range(Font& font, Paragraph& p, size_t begin, size_t end, float pixel_size, uint32_t cluster_offset,
                 ShapedLine& out) {
    Scratch& s = scratch();
    start_line(font, pixel_size, out);
    end = std::min(end, p.text.size());
    if (begin >= end) return;
    out.glyphs.reserve(end - begin);  // rarely more glyphs than code points

    s.line_levels.assign(p.levels.begin() + static_cast<std::ptrdiff_t>(begin),
                         p.levels.begin() + static_cast<std::ptrdiff_t>(end));
    reset_line_end(std::span(p.text).subspan(begin, end - begin), s.line_levels, p.base_level);

    s.runs.clear();
    for (size_t i = begin; i < end; ++i) {
        const uint8_t level = s.line_levels[i - begin];
        if (!s.runs.empty()) {
            Run& last = s.runs.back();
            if (last.level == level && p.scripts[last.begin] == p.scripts[i] && p.faces[last.begin] == p.faces[i]) {
                last.end = i + 1;
                continue;
            }
        }
        s.runs.push_back({i, i + 1, level});
    }
    s.run_levels.resize(s.runs.size());
    for (size_t r = 0; r < s.runs.size(); ++r) s.run_levels[r] = s.runs[r].level;
    visual_order(s.run_levels, s.order);
    for (uint32_t r : s.order) shape_run(p, s.runs[r], cluster_offset, s.buffer, out);
}

// A code point as the character map gives it, with the font's own advance.
ShapedGlyph plain_glyph(Font& font, char32_t c, uint32_t cluster, float pixel_size) {
    Font& face = font.face_for(c);
    const uint32_t glyph = face.nominal_glyph(c);
    const float advance = static_cast<float>(face.advance_units(glyph)) * pixel_size / face.units_per_em();
    return {glyph, cluster, advance, 0, 0, 0, &face};
}

void shape_plain_range(Font& font, std::u32string_view text, size_t begin, size_t end, float pixel_size,
                       ShapedLine& out) {
    check_length(text);
    start_line(font, pixel_size, out);
    for (size_t i = begin; i < end && i < text.size(); ++i)
        add_glyph(plain_glyph(font, text[i], static_cast<uint32_t>(i), pixel_size), out);
}

// Greedy wrapping on spaces: each line takes the words that fit (at least one); the
// spaces at a break belong to no line. Ranges index the paragraph.
void wrap(std::u32string_view paragraph, std::span<const float> advances, float max_width,
          std::vector<float>& prefix, std::vector<std::pair<size_t, size_t>>& lines) {
    const size_t n = paragraph.size();
    prefix.assign(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + (i < advances.size() ? advances[i] : 0.0f);

    lines.clear();
    size_t start = 0;
    while (true) {
        size_t end = n;
        bool found = false;
        for (size_t j = start + 1; j <= n; ++j) {
            const bool word_ends = j == n || (paragraph[j] == U' ' && paragraph[j - 1] != U' ');
            if (!word_ends) continue;
            const bool fits = prefix[j] - prefix[start] <= max_width;
            if (!fits && found) break;
            end = j;
            found = true;
            if (!fits) break;
        }
        lines.emplace_back(start, end);
        size_t next = end;
        while (next < n && paragraph[next] == U' ') ++next;
        if (next >= n) return;
        start = next;
    }
}

// Splits text into paragraphs at '\n', wraps each and places the lines in the box.
// prepare(begin, end, advances) readies a paragraph and, when wrapping, fills advances
// per code point; shape(begin, end, line) shapes one line; both take text indices.
template <class Prepare, class Shape>
TextLayout build_layout(Font& font, std::u32string_view text, float pixel_size, float max_width, Alignment alignment,
                        Prepare&& prepare, Shape&& shape) {
    check_length(text);
    TextLayout result;
    if (text.empty()) return result;
    Scratch& s = scratch();
    const bool wrapping = std::isfinite(max_width) && max_width > 0;

    size_t start = 0;
    while (true) {
        const size_t stop = std::min(text.find(U'\n', start), text.size());
        size_t end = stop;
        if (end > start && text[end - 1] == U'\r') --end;
        const std::u32string_view paragraph = text.substr(start, end - start);
        prepare(start, end, wrapping ? &s.advances : nullptr);
        if (wrapping) {
            wrap(paragraph, s.advances, max_width, s.prefix, s.line_ranges);
        } else {
            s.line_ranges.assign(1, {0, paragraph.size()});
        }
        for (const auto& [line_begin, line_end] : s.line_ranges) {
            LayoutLine& line = result.lines.emplace_back();
            line.begin = start + line_begin;
            line.end = start + line_end;
            shape(line.begin, line.end, line.shaped);
        }
        if (stop == text.size()) break;
        start = stop + 1;
    }

    float box = max_width;
    if (!wrapping) {
        box = 0;
        for (const LayoutLine& line : result.lines) box = std::max(box, line.shaped.width);
    }
    const LineMetrics metrics = font.metrics(pixel_size);
    for (size_t i = 0; i < result.lines.size(); ++i) {
        LayoutLine& line = result.lines[i];
        const float spare = box - line.shaped.width;
        line.x = alignment == Alignment::Left ? 0.0f : alignment == Alignment::Right ? spare : spare * 0.5f;
        line.baseline = metrics.ascent + static_cast<float>(i) * metrics.line_height();
    }
    result.width = box;
    result.height = static_cast<float>(result.lines.size()) * metrics.line_height();
    return result;
}

}  // namespace

ShapedLine shape_line(Font& font, std::u32string_view logical, float pixel_size, Direction base) {
    Scratch& s = scratch();
    analyse(font, logical, base, s.paragraph);
    ShapedLine line;
    shape_range(font, s.paragraph, 0, logical.size(), clamp_pixel_size(pixel_size), 0, line);
    return line;
}

ShapedLine shape_plain(Font& font, std::u32string_view text, float pixel_size) {
    ShapedLine line;
    shape_plain_range(font, text, 0, text.size(), clamp_pixel_size(pixel_size), line);
    return line;
}

TextLayout layout(Font& font, std::u32string_view text, float pixel_size, float max_width, Alignment alignment,
                  Direction base) {
    pixel_size = clamp_pixel_size(pixel_size);
    Scratch& s = scratch();
    size_t paragraph_start = 0;
    auto prepare = [&](size_t begin, size_t end, std::vector<float>* advances) {
        paragraph_start = begin;
        analyse(font, text.substr(begin, end - begin), base, s.paragraph);
        if (!advances) return;
        // Widths per code point for wrapping, from shaping the paragraph as one line.
        shape_range(font, s.paragraph, 0, end - begin, pixel_size, 0, s.probe);
        advances->assign(end - begin, 0.0f);
        for (const ShapedGlyph& g : s.probe.glyphs)
            if (g.cluster < advances->size()) (*advances)[g.cluster] += g.x_advance;
    };
    auto shape = [&](size_t begin, size_t end, ShapedLine& out) {
        shape_range(font, s.paragraph, begin - paragraph_start, end - paragraph_start, pixel_size,
                    static_cast<uint32_t>(paragraph_start), out);
    };
    return build_layout(font, text, pixel_size, max_width, alignment, prepare, shape);
}

void layout_appended(Font& font, TextLayout& layout, std::u32string_view text, size_t previous_length,
                     float pixel_size, float max_width, Alignment alignment, Direction base) {
    check_length(text);
    const bool wrapping = std::isfinite(max_width) && max_width > 0;
    const size_t from = layout.lines.empty() ? 0 : layout.lines.back().begin;
    // The last paragraph's direction must already be fixed by a letter before its last line:
    // a first strong letter arriving later would turn its earlier lines round too.
    Direction settled = base;
    if (settled == Direction::Auto && from > 0) {
        const size_t newline = text.rfind(U'\n', from - 1);
        const size_t paragraph = newline == std::u32string_view::npos ? 0 : newline + 1;
        const std::u32string_view before = text.substr(paragraph, from - paragraph);
        settled = first_strong_direction({reinterpret_cast<const uint32_t*>(before.data()), before.size()});
    }
    if (!wrapping || from == 0 || previous_length > text.size() || from > previous_length ||
        settled == Direction::Auto) {
        layout = text::layout(font, text, pixel_size, max_width, alignment, base);
        return;
    }
    TextLayout tail = text::layout(font, text.substr(from), pixel_size, max_width, alignment, settled);
    layout.lines.pop_back();
    const LineMetrics metrics = font.metrics(clamp_pixel_size(pixel_size));
    for (LayoutLine& line : tail.lines) {
        for (ShapedGlyph& g : line.shaped.glyphs) g.cluster += static_cast<uint32_t>(from);
        line.begin += from;
        line.end += from;
        line.baseline = metrics.ascent + static_cast<float>(layout.lines.size()) * metrics.line_height();
        layout.lines.push_back(std::move(line));
    }
    layout.width = max_width;
    layout.height = static_cast<float>(layout.lines.size()) * metrics.line_height();
}

TextLayout layout_plain(Font& font, std::u32string_view text, float pixel_size, float max_width,
                        Alignment alignment) {
    pixel_size = clamp_pixel_size(pixel_size);
    auto prepare = [&](size_t begin, size_t end, std::vector<float>* advances) {
        if (!advances) return;
        advances->clear();
        for (size_t i = begin; i < end; ++i) advances->push_back(plain_glyph(font, text[i], 0, pixel_size).x_advance);
    };
    auto shape = [&](size_t begin, size_t end, ShapedLine& out) {
        shape_plain_range(font, text, begin, end, pixel_size, out);
    };
    return build_layout(font, text, pixel_size, max_width, alignment, prepare, shape);
}

}  // namespace platform::text
