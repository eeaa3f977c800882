#include "platform/text/persian_converter.h"

#include <gtest/gtest.h>

#include "platform/text/utf8.h"

namespace {

using namespace platform::text;

struct Case {
    std::u32string input, expected;
};

std::string show(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) out += std::to_string(static_cast<uint32_t>(c)) + " ";
    return out;
}

TEST(PersianConverter, JoinsLettersByTheirJoiningRules) {
    const Case cases[] = {
        {U"ب", U"\uFE8F"},
        {U"بب", U"\uFE91\uFE90"},                      // initial + final
        {U"ببب", U"\uFE91\uFE92\uFE90"},               // + medial
        {U"بدب", U"\uFE91\uFEAA\uFE8F"},               // dal joins back only: the next beh is isolated
        {U"داد", U"\uFEA9\uFE8D\uFEA9"},               // no letter joins forward
        {U"لا", U"\uFEFB"},                            // lam-alef ligature
        {U"سلام", U"\uFEB3\uFEFC\uFEE1"},              // joined lam-alef takes its final form
        {U"لأ لإ لآ", U"\uFEF7 \uFEF9 \uFEF5"},
        {U"پچژگکی", U"\uFB58\uFB7D\uFB8B\uFB94\uFB91\uFBFD"},  // Persian letters
        {U"بَب", U"\uFE91\u064E\uFE90"},               // harakat are transparent
        {U"ب\u200Cب", U"\uFE8F\u200C\uFE8F"},          // ZWNJ breaks the join
        {U"ب\u200Dب", U"\uFE91\u200D\uFE90"},          // ZWJ joins
        {U"بـ", U"\uFE91\u0640"},                      // tatweel joins
        {U"ب ب", U"\uFE8F \uFE8F"},
        {U"ءب", U"\uFE80\uFE8F"},                      // hamza never joins
        {U"a ۱2", U"a ۱2"},                            // others pass through
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_presentation_forms(c.input), c.expected)
            << utf32_to_utf8(c.input) << ": " << show(to_presentation_forms(c.input));
}

TEST(PersianConverter, ReversesPersianRunsForLeftToRightDrawing) {
    const Case cases[] = {
        {U"\uFE91\uFE90", U"\uFE90\uFE91"},
        {U"ب 12 د", U"د 12 ب"},              // digit runs keep their order
        {U"ب ۱۲۳", U"۱۲۳ ب"},
        {U"ب (د)", U"(د) ب"},                // brackets mirror
        {U"سلام Level 2", U"Level 2 مالس"},  // a Latin run keeps its order
        {U"ab", U"ab"},
        {U"بد\nسل", U"دب\nلس"},              // each line on its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(reverse_for_ltr(c.input), c.expected) << utf32_to_utf8(c.input) << " -> "
                                                        << utf32_to_utf8(reverse_for_ltr(c.input));
}

}  // namespace
