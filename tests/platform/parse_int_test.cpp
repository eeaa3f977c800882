/*
 * Checks two integer readers with tables of texts: parse_int takes a text only as a whole,
 * first_int_in picks the first run of digits out of other text.
 */
#include <gtest/gtest.h>

#include "platform/parse_int.h"

namespace platform {
namespace {

struct Case {
    const char* text;
    std::optional<int> value;
};

TEST(ParseInt, ReadsWholeIntegersAndRefusesEverythingElse) {
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int before the minus is applied.
    const Case cases[] = {
        {"0", 0}, {"42", 42}, {"-7", -7}, {"+15", 15}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"۱۲۳", 123}, {"٤٥", 45}, {"-۵", -5}, {"1۲3", 123},
        {"", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt}, {" 5", std::nullopt},
        {"5 ", std::nullopt}, {"1 2", std::nullopt}, {"12a", std::nullopt}, {"--1", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999999999999", std::nullopt},
        {"1.5", std::nullopt}, {"\xDB", std::nullopt}, {"\xDB\xBA", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_int(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseInt, FirstRunOfDigitsInAnOfferText) {
    // A sign is not part of the run, so "-3" gives 3, and a run too large for int gives no value
    // instead of a shortened one.
    const Case cases[] = {
        {"50 عدد", 50}, {"خرید ۲۰۰ سکه", 200}, {"x12y34", 12}, {"-3", 3},
        {"بدون عدد", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(first_int_in(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace platform
