#include "common.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace game {
void register_all();
}

namespace fuzz {
namespace fs = std::filesystem;

const fs::path& scratch_assets() {
    static const fs::path dir = [] {
        // Memory-backed when the system has it: opening files is most of a small input's time.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        const fs::path d = base / ("separ-fuzz-" + std::to_string(getpid()));
        const fs::path real = SEPAR_ASSET_DIR;
        fs::remove_all(d);  // left by an earlier process of the same id
        fs::create_directories(d / "templates" / "fuzz");
        fs::create_directories(d / "scenes");
        for (const char* sub : {"clips", "textures", "materials", "animations", "build.json"})
            if (fs::exists(real / sub)) fs::create_symlink(real / sub, d / sub);
        for (const auto& group : fs::directory_iterator(real / "templates"))
            fs::create_symlink(group.path(), d / "templates" / group.path().filename());
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        return d;
    }();
    return dir;
}

void write_file(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void check_message(std::string_view message) {
    if (engine::escape_text(message) == message) return;
    std::fprintf(stderr, "message not escaped: %s\n", engine::escape_text(message).c_str());
    std::abort();
}

void register_components() {
    static const bool done = [] {
        engine::register_engine_components();
        game::register_all();
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
