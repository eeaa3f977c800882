#include "platform/text/persian_converter.h"

#include <hb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace platform::text {

namespace {

// Presentation forms of the letters that join. medial == 0: the letter joins only to the
// letter before it (alef, dal, reh, waw...) and has no initial form either.
struct Letter {
    char32_t code, isolated, final, initial, medial;
};

constexpr auto letters = std::to_array<Letter>({
    {0x0621, 0xFE80, 0, 0, 0},  // hamza: never joins
    {0x0622, 0xFE81, 0xFE82, 0, 0},
    {0x0623, 0xFE83, 0xFE84, 0, 0},
    {0x0624, 0xFE85, 0xFE86, 0, 0},
    {0x0625, 0xFE87, 0xFE88, 0, 0},
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},
    {0x0627, 0xFE8D, 0xFE8E, 0, 0},
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},
    {0x0629, 0xFE93, 0xFE94, 0, 0},
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98},
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},
    {0x062F, 0xFEA9, 0xFEAA, 0, 0},
    {0x0630, 0xFEAB, 0xFEAC, 0, 0},
    {0x0631, 0xFEAD, 0xFEAE, 0, 0},
    {0x0632, 0xFEAF, 0xFEB0, 0, 0},
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0},
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8},
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},
    {0x0648, 0xFEED, 0xFEEE, 0, 0},
    {0x0649, 0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9},
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},  // peh
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},  // tcheh
    {0x0698, 0xFB8A, 0xFB8B, 0, 0},            // jeh
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},  // keheh (Persian kaf)
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95},  // gaf
    {0x06C0, 0xFBA4, 0xFBA5, 0, 0},            // heh with yeh above
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},  // Farsi yeh
});

static_assert(std::is_sorted(letters.begin(), letters.end(),
                             [](const Letter& a, const Letter& b) { return a.code < b.code; }));

constexpr char32_t lam = 0x0644, tatweel = 0x0640, zwj = 0x200D, zwnj = 0x200C;

// Lam followed by an alef: isolated and final ligature.
struct LamAlef {
    char32_t alef, isolated, final;
};
constexpr LamAlef lam_alefs[] = {
    {0x0622, 0xFEF5, 0xFEF6}, {0x0623, 0xFEF7, 0xFEF8}, {0x0625, 0xFEF9, 0xFEFA}, {0x0627, 0xFEFB, 0xFEFC}};

const Letter* find_letter(char32_t c) {
    const auto it = std::lower_bound(letters.begin(), letters.end(), c,
                                     [](const Letter& l, char32_t code) { return l.code < code; });
    return it != letters.end() && it->code == c ? &*it : nullptr;
}

const LamAlef* find_lam_alef(char32_t alef) {
    for (const LamAlef& pair : lam_alefs)
        if (pair.alef == alef) return &pair;
    return nullptr;
}

// Marks and format characters other than ZWJ/ZWNJ are skipped when deciding joins.
bool is_transparent(char32_t c) {
    if (c == zwj || c == zwnj) return false;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), static_cast<hb_codepoint_t>(c))) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return false;
    }
}

bool joins_forward(char32_t c) {  // to the letter after it
    if (c == tatweel || c == zwj) return true;
    const Letter* l = find_letter(c);
    return l && l->initial != 0;
}

bool joins_backward(char32_t c) {  // to the letter before it
    if (c == tatweel || c == zwj) return true;
    const Letter* l = find_letter(c);
    return l && l->final != 0;
}

// The nearest code point before/after i that is not transparent; 0 if none.
char32_t neighbour(std::u32string_view text, size_t i, bool after) {
    if (after) {
        for (size_t j = i + 1; j < text.size(); ++j)
            if (!is_transparent(text[j])) return text[j];
    } else {
        for (size_t j = i; j > 0; --j)
            if (!is_transparent(text[j - 1])) return text[j - 1];
    }
    return 0;
}

}  // namespace

std::u32string to_presentation_forms(std::u32string_view logical) {
    std::u32string out;
    out.reserve(logical.size());
    for (size_t i = 0; i < logical.size(); ++i) {
        const char32_t c = logical[i];
        const Letter* letter = find_letter(c);
        if (!letter) {
            out.push_back(c);
            continue;
        }
        const bool joined_before = joins_forward(neighbour(logical, i, false));
        if (c == lam && i + 1 < logical.size()) {
            if (const LamAlef* ligature = find_lam_alef(logical[i + 1])) {
                out.push_back(joined_before ? ligature->final : ligature->isolated);
                ++i;
                continue;
            }
        }
        const bool joined_after = letter->initial != 0 && joins_backward(neighbour(logical, i, true));
        if (joined_before && letter->final != 0) {
            out.push_back(joined_after ? letter->medial : letter->final);
        } else {
            out.push_back(joined_after ? letter->initial : letter->isolated);
        }
    }
    return out;
}

std::u32string reverse_for_ltr(std::u32string_view logical, Direction base) {
    std::u32string out;
    out.reserve(logical.size());
    std::vector<uint32_t> line;
    std::vector<uint8_t> levels;
    std::vector<uint32_t> order;
    size_t start = 0;
    while (start <= logical.size()) {
        const size_t stop = std::min(logical.find(U'\n', start), logical.size());
        line.assign(logical.begin() + static_cast<std::ptrdiff_t>(start),
                    logical.begin() + static_cast<std::ptrdiff_t>(stop));
        const uint8_t paragraph_level = resolve_levels(line, base, levels);
        reset_line_end(line, levels, paragraph_level);
        visual_order(levels, order);
        for (uint32_t i : order) out.push_back(static_cast<char32_t>((levels[i] & 1) != 0 ? mirrored(line[i]) : line[i]));
        if (stop == logical.size()) break;
        out.push_back(U'\n');
        start = stop + 1;
    }
    return out;
}

}  // namespace platform::text
