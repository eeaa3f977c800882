// The stages built from descriptions, each won by the autoplay started straight into it on
// a first-run player's stock while the enemy fires back, past the targets the stage never
// asks for (the last ten; above 130, a stage is won after 120 are destroyed).
// In the air stages 4, 14 and 19, spawned waves come and go: the count is of those in the
// field at the start.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <memory>
#include <unistd.h>

#include "engine/store.h"
#include "state/grants.h"
#include "run_separ.h"

namespace {

std::string separ(const std::string& args) { return app::test::run_separ("--headless " + args).out; }

TEST(StageAutoplay, WinsEachBuiltStageStartedDirectly) {
    struct Case {
        const char* scene;
        int targets, needed;  // at the start; destroyed for the win
        int seconds;
        bool full_option;
    };
    for (const Case& c : {Case{"stage2", 19, 9, 300, false}, Case{"stage3", 14, 4, 300, false},
                          Case{"stage11", 18, 8, 300, false}, Case{"stage16", 140, 120, 400, false},
                          Case{"stage23", 16, 6, 300, false}, Case{"stage4", 15, 5, 300, false},
                          Case{"stage14", 16, 6, 300, false}, Case{"stage19", 15, 5, 300, false}}) {
        SCOPED_TRACE(c.scene);
        const auto data = std::filesystem::temp_directory_path() /
                          ("separ-stage-autoplay-" + std::to_string(getpid()) + "-" + c.scene);
        const std::string dir = " --data-dir " + data.string();
        separ("--scene StageBuy --frames 2" + dir);  // the first visit fills the stock
        if (c.full_option) {
            const std::unique_ptr<engine::Store> store = engine::Store::open(data / "settings.db");
            ASSERT_TRUE(store);
            state::grant_full_option(*store);
            store->save();
        }
        const std::string out =
            separ(std::string("--scene ") + c.scene + " --autoplay --seconds " + std::to_string(c.seconds) + " --seed 7" + dir);
        std::filesystem::remove_all(data);
        EXPECT_NE(out.find("outcome: won"), std::string::npos) << out;
        int destroyed = -1, targets = -1;
        const size_t at = out.find("targets destroyed: ");
        ASSERT_NE(at, std::string::npos) << out;
        ASSERT_EQ(std::sscanf(out.c_str() + at, "targets destroyed: %d/%d", &destroyed, &targets), 2) << out;
        EXPECT_EQ(targets, c.targets);
        EXPECT_GE(destroyed, c.needed);
        EXPECT_NE(out.find("scene: StageBuy"), std::string::npos) << out;
    }
}

}  // namespace
