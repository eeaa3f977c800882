#pragma once
// The user's data directory, where the stored settings live.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace engine {

class DataDirError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data directory for the given environment values, without touching the disk:
// xdg_data_home/separ when xdg_data_home is an absolute path, else
// home/.local/share/separ when home is absolute, else an empty path.
std::filesystem::path data_dir_for(std::string_view xdg_data_home, std::string_view home);

// $XDG_DATA_HOME/separ if set and absolute, else $HOME/.local/share/separ (the home
// directory of the user's account when $HOME is unusable). Created if missing.
// Throws DataDirError when no home can be found or the directory cannot be made.
std::filesystem::path default_data_dir();

// Creates `dir` and its parents if missing. Throws DataDirError when that fails or
// when the path exists and is not a directory.
void ensure_dir(const std::filesystem::path& dir);

}  // namespace engine
