// Every shipped clip loads with the engine's and the game's components registered: clips
// animate game components' fields (the camera rig's kick rates), which the engine alone
// does not know.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/library.h"
#include "engine/engine.h"
#include "engine/registry.h"

namespace game {
void register_all();
}

namespace {

namespace fs = std::filesystem;

TEST(ShippedClips, EachLoadsWithEveryComponentRegistered) {
    engine::register_engine_components();
    game::register_all();
    engine::AnimationLibrary library(SEPAR_ASSET_DIR);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SEPAR_ASSET_DIR) / "animations")) {
        if (entry.path().extension() != ".json") continue;
        EXPECT_NO_THROW(EXPECT_NE(library.clip(entry.path().stem().string()), nullptr)) << entry.path();
        ++count;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
