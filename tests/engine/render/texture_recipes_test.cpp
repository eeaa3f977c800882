/*
 * Checks that texture recipes, JSON descriptions of drawn layers, turn into images of the right
 * size and shape, and that a bad recipe is refused with a useful message. The first test goes
 * through load_texture_recipe and the shipped asset files. The others hand parsed JSON straight to
 * draw_texture_recipe and look at single pixels or at the LoadError text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "engine/render/texture_recipes.h"

namespace engine::render {
namespace {

using nlohmann::json;

// Each key is the stem of a JSON file under textures. A recipe that is not listed is not loaded
// here, so a new one needs its own row.
TEST(RenderTextureRecipes, StarterRecipesLoadAtTheirSizes) {
    const std::map<std::string, std::pair<int, int>> expected = {
        {"white", {4, 4}},          {"ring", {128, 128}},    {"circle", {128, 128}},
        {"arrow_up", {64, 64}},     {"button", {256, 96}},   {"checker", {64, 64}},
        {"radar_ring", {256, 256}}, {"crosshair", {64, 64}},
    };
    const std::filesystem::path dir = std::filesystem::path(SEPAR_ASSET_DIR) / "textures";
    for (const auto& [name, size] : expected) {
        const Texture t = load_texture_recipe((dir / (name + ".json")).string());
        EXPECT_EQ(t.width, size.first) << name;
        EXPECT_EQ(t.height, size.second) << name;
        EXPECT_TRUE(t.valid()) << name;
    }
}

TEST(RenderTextureRecipes, ShapesCoverWhereTheyShould) {
    const Texture ring = draw_texture_recipe(json::parse(R"({"width": 64, "height": 64, "layers": [
            {"shape": "ring", "radius": 0.5, "thickness": 0.1, "color": [1, 0, 0, 1]}]})"),
                                             "ring");
    // The stroke reaches the edge of the 64-pixel image. Pixel 1 has its centre at 1.5/64, about
    // 0.477 of the width from the middle and so just within radius 0.5, while the corner lies
    // about 0.7 away.
    EXPECT_EQ(ring.pixel(32, 32).a, 0.0f);  // centre
    EXPECT_EQ(ring.pixel(1, 32).a, 1.0f);   // left edge, inside the stroke
    EXPECT_EQ(ring.pixel(1, 32).r, 1.0f);
    EXPECT_EQ(ring.pixel(0, 0).a, 0.0f);  // corner, outside the circle

    const Texture arrow = draw_texture_recipe(
        json::parse(R"({"width": 32, "height": 32, "layers": [{"shape": "arrow_up"}]})"), "arrow");
    // Rows count downwards from the top, so row 3 is the tip and row 28 the shaft.
    EXPECT_EQ(arrow.pixel(16, 3).a, 1.0f);   // near the tip, which is at the top
    EXPECT_EQ(arrow.pixel(2, 3).a, 0.0f);    // beside the tip
    EXPECT_EQ(arrow.pixel(16, 28).a, 1.0f);  // the shaft
    EXPECT_EQ(arrow.pixel(2, 28).a, 0.0f);   // beside the shaft

    const Texture button = draw_texture_recipe(
        json::parse(
            R"({"width": 40, "height": 20, "layers": [{"shape": "rect", "corner_radius": 0.4,
            "color": "#0000ff", "border": 0.1, "border_color": [1, 1, 1]}]})"),
        "button");
    EXPECT_EQ(button.pixel(0, 0).a, 0.0f);    // rounded away
    // Red tells border from fill: the border is white with red 1, the fill pure blue with red 0.
    // The recipe also covers both ways to write a colour, hex string and number array.
    EXPECT_EQ(button.pixel(20, 0).r, 1.0f);   // border
    EXPECT_EQ(button.pixel(20, 10).b, 1.0f);  // fill
    EXPECT_EQ(button.pixel(20, 10).r, 0.0f);
}

TEST(RenderTextureRecipes, MistakesNameTheirPath) {
    struct Case {
        const char* recipe;
        const char* message;
    };
    // The leading "r" is the name passed to draw_texture_recipe. After it comes the path to the
    // mistake, with layers counted from 0, so a bad second layer is layers[1]. "(top)" stands for
    // the whole document.
    const Case cases[] = {
        {R"({"width": 8, "layers": []})", "r: height: missing"},
        {R"({"width": 8, "height": 0, "layers": []})",
         "r: height: expected a whole number from 1 to 4096"},
        {R"({"width": 8, "height": 8, "layers": [], "colour": 1})", "r: colour: unknown key"},
        {R"({"width": 8, "height": 8, "layers": [{"shape": "ring", "radius": "big", "thickness": 0.1}]})",
         "r: layers[0].radius: expected a number"},
        {R"({"width": 8, "height": 8, "layers": [{"shape": "solid"}, {"shape": "star"}]})",
         "r: layers[1].shape: expected one of"},
        {R"({"width": 8, "height": 8, "layers": [{"shape": "circle", "radius": 1, "color": [1, 0]}]})",
         "r: layers[0].color: expected a colour"},
        {R"({"width": 8, "height": 8, "layers": [{"shape": "circle", "radius": 1, "color": "#12345"}]})",
         "r: layers[0].color: expected a colour"},
        {R"({"width": 8, "height": 8, "layers": [{"shape": "line", "from": [0, 0], "to": [1, 1, 1],
             "thickness": 0.1}]})",
         "r: layers[0].to: expected an array of 2 numbers"},
        {R"({"width": 8, "height": 8, "layers": [{"shape": "rect"}]})",
         "r: layers[0]: a rect needs"},
        {R"({"width": 8, "height": 8, "layers": {}})", "r: layers: expected an array"},
        {R"([1, 2])", "r: (top): expected an object"},
    };
    for (const Case& c : cases) {
        try {
            draw_texture_recipe(json::parse(c.recipe), "r");
            ADD_FAILURE() << "accepted: " << c.recipe;
        } catch (const LoadError& e) {
            // Only a part of the text has to match, so wording after the listed piece may change
            // freely.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got: " << e.what() << "\nwanted: " << c.message;
        }
    }
    // A file that cannot be read must raise the same exception type as a bad recipe.
    EXPECT_THROW(load_texture_recipe("/nonexistent/recipe.json"), LoadError);
}

}  // namespace
}  // namespace engine::render
