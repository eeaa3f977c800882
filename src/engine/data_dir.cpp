/*
 * Picks the directory for the user's data and makes sure it exists. data_dir_for only chooses
 * between base strings; default_data_dir feeds it the environment first, then the account's home,
 * and creates the result. An empty path passed between them means no usable base was found, which
 * default_data_dir turns into an exception.
 */
#include "engine/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kAppDir = "separ";

std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

bool is_absolute(std::string_view p) { return !p.empty() && fs::path(p).is_absolute(); }

// The home directory of the account, from the password database.
std::string account_home() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, so 16384 bytes are used then.
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    // A user without an entry gives return code 0 and a null result, so both are checked.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result ||
        !result->pw_dir)
        return {};
    return result->pw_dir;
}
}  // namespace

fs::path data_dir_for(std::string_view xdg_data_home, std::string_view home) {
    if (is_absolute(xdg_data_home)) return fs::path(xdg_data_home) / kAppDir;
    if (is_absolute(home)) return fs::path(home) / ".local" / "share" / kAppDir;
    return {};
}

fs::path default_data_dir() {
    fs::path dir = data_dir_for(env("XDG_DATA_HOME"), env("HOME"));
    if (dir.empty()) dir = data_dir_for({}, account_home());
    if (dir.empty())
        throw DataDirError(
            "data directory: neither XDG_DATA_HOME nor HOME is an absolute path, and the "
            "account has no home directory");
    ensure_dir(dir);
    return dir;
}

void ensure_dir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw DataDirError("data directory: cannot create " + dir.string() + ": " + ec.message());
    // A failed status query also returns false and ends in this throw.
    if (!fs::is_directory(dir, ec))
        throw DataDirError("data directory: " + dir.string() + " is not a directory");
}

}  // namespace engine
