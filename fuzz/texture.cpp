// Texture recipes: read and drawn.
#include "common.h"
#include "engine/json_reader.h"
#include "engine/render/texture_recipes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto j = engine::parse_json(fuzz::as_text(data, size), "fuzz.json", engine::JsonPathStyle::Dotted);
        engine::render::draw_texture_recipe(j, "fuzz.json");
    } catch (const engine::LoadError& e) {
        fuzz::check_message(e.what());
    }
    return 0;
}
