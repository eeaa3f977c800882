/*
 * Loads a text component from JSON and checks that its text stays in logical order, that numbers
 * read back, and that its revision changes only with the text.
 */
#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "platform/RtlText.h"

namespace platform {
void register_components();
namespace {

TEST(RtlText, KeepsTheLogicalTextAndReadsNumbersBack) {
    register_components();
    engine::testing::World world;
    auto objects = world.load_objects(R"([{"name": "t", "components": [
        {"type": "RtlText", "text": "مرحله ۳", "font_size": 28, "alignment": 1}]}])");
    auto* t = objects.at(0)->get_component<RtlText>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), "مرحله ۳");  // logical order, exactly as authored
    EXPECT_EQ(t->font_size, 28);
    // The text holds a digit but also a word, so it does not count as a number and value() is
    // empty.
    EXPECT_FALSE(t->value());
    unsigned before = t->revision();
    t->set_number(-120);
    EXPECT_EQ(t->value(), -120);
    EXPECT_NE(t->revision(), before);
    before = t->revision();
    t->set_text("-120");
    EXPECT_EQ(t->revision(), before);  // unchanged text: nothing to re-shape
}

}  // namespace
}  // namespace platform
