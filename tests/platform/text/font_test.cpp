/*
 * Checks how fonts are found and loaded: error texts, the choice of the Persian font file, and
 * which face supplies a character.
 */
#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

using platform::text::Font;

// Turns the outcome of a load into text. Only runtime_error is caught, so an exception of another
// type fails the test.
std::string load_error(const std::string& path) {
    try {
        Font::load(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(Font, UnloadableFileGivesAnErrorNamingIt) {
    const std::string missing = "/nonexistent/fonts/Missing.ttf";
    const std::string not_a_font = (std::filesystem::temp_directory_path() / "separ_not_a_font.ttf").string();
    std::ofstream(not_a_font) << "plain text, not a font";
    const std::string folder = std::filesystem::temp_directory_path().string();

    // A missing file, a file that is no font and a folder must each give an error with the path in
    // single quotes.
    for (const std::string& path : {missing, not_a_font, folder})
        EXPECT_NE(load_error(path).find("'" + path + "'"), std::string::npos) << load_error(path);
    std::filesystem::remove(not_a_font);
}

TEST(Font, PersianFontFallsBackFromTheSettingToNaskhThenSans) {
    const std::string naskh = Font::find_persian_font();
    EXPECT_EQ(std::filesystem::path(naskh).filename(), "NotoNaskhArabic-Regular.ttf");
    // A setting that points to no existing file is passed over, while the existing Sans file below
    // is taken as given.
    EXPECT_EQ(Font::find_persian_font("/nonexistent/Other.ttf"), naskh);

    const std::string sans = std::filesystem::path(naskh).replace_filename("NotoSansArabic-Regular.ttf").string();
    EXPECT_EQ(Font::find_persian_font(sans), sans);
}

TEST(Font, PersianFontBorrowsLatinLettersFromItsFallback) {
    const auto font = Font::load_persian();
    ASSERT_NE(font->fallback(), nullptr);
    // Faces are compared by address: face_for must return the very font object, not an equal one.
    EXPECT_EQ(&font->face_for(U'ب'), font.get());
    EXPECT_EQ(&font->face_for(U'۳'), font.get());
    EXPECT_EQ(&font->face_for(U'L'), font->fallback());
    EXPECT_EQ(&font->face_for(U'\U0001F600'), font.get()) << "nobody has it: the primary's .notdef";
    EXPECT_NE(font->id(), font->fallback()->id());
}

}  // namespace
