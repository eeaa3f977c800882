// The strict JSON reader and the escaping of what it echoes in messages.
#include <cstdlib>

#include "common.h"
#include "engine/json_reader.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    try {
        const nlohmann::json j = engine::parse_json(text, "fuzz.json");
        fuzz::check_message(engine::shown_json(j));
        // Whatever parses is plain JSON again: its dump parses to the same value.
        if (engine::parse_json(j.dump(), "dump.json") != j) std::abort();
    } catch (const engine::JsonError& e) {
        fuzz::check_message(e.what());
    }
    const std::string escaped = engine::escape_text(text);
    fuzz::check_message(escaped);
    fuzz::check_message(engine::cut_text(escaped, 40));
    return 0;
}
