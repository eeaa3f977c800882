#pragma once
// What the fuzz targets share: the input as text, a scratch assets folder that mirrors
// the game's, and the check that every message stays on one line.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process laid out like assets/: the game's clips, textures, materials,
// animations and template groups linked in, plus an empty templates/fuzz/ for inputs.
const std::filesystem::path& scratch_assets();
void write_file(const std::filesystem::path& file, std::string_view text);

// Aborts (a finding) when an error message could break a log line: a control character
// or a byte that is not UTF-8 left unescaped.
void check_message(std::string_view message);

// Registers the engine's and the game's components once.
void register_components();

}  // namespace fuzz
