// Animation clips: read into curves and events.
#include "common.h"
#include "engine/animation/clip_file.h"
#include "engine/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto j = engine::parse_json(fuzz::as_text(data, size), "fuzz.json");
        engine::parse_clip(j, "fuzz", "fuzz.json");
    } catch (const engine::LoadError& e) {
        fuzz::check_message(e.what());
    }
    return 0;
}
