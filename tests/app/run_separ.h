#pragma once
// Runs the game binary and captures what it prints, for the tests that play it whole.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace app::test {

struct RunResult {
    int code = -1;
    std::string out;  // standard output and error together
};

// `wrapper` runs the game under another program (a virtual display).
inline RunResult run_separ(const std::string& args, const std::string& wrapper = "") {
    std::string cmd = wrapper;
    cmd.append(SEPAR_BINARY).append(" ").append(args).append(" 2>&1");
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A folder of its own for one test, removed with it.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("separ-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter()++))) {
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& leaf) const { return (path / leaf).string(); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace app::test
