// Template files, two at a time so that they can instance each other: the input is
// "fuzz/a" up to a line "@@", then "fuzz/b". A fresh world each time (templates are
// cached by path), without the physics and sound a copy in play would need.
#include "common.h"
#include "engine/log.h"
#include "engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::register_components();
    const std::string_view text = fuzz::as_text(data, size);
    const size_t split = text.find("\n@@\n");
    const auto dir = fuzz::scratch_assets() / "templates" / "fuzz";
    fuzz::write_file(dir / "a.json", text.substr(0, split));
    fuzz::write_file(dir / "b.json", split == std::string_view::npos ? "" : text.substr(split + 4));
    engine::LogCapture quiet;
    engine::WorldOptions options;
    options.assets = fuzz::scratch_assets();
    engine::World world(std::move(options));
    try {
        world.load_template("fuzz/a");
    } catch (const engine::LoadError& e) {
        fuzz::check_message(e.what());
    }
    return 0;
}
