// Sound recipes: read and synthesised.
#include "common.h"
#include "engine/audio/asset_error.h"
#include "engine/audio/recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto j = engine::parse_json(fuzz::as_text(data, size), "fuzz.json", engine::JsonPathStyle::Dollar);
        engine::synthesise(j, "fuzz");
    } catch (const engine::AssetError& e) {
        fuzz::check_message(e.what());
    }
    return 0;
}
