// Stage 1 played end to end by the headless autoplay.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store.h"

namespace {

std::string run_separ(const std::string& args) {
    const std::string cmd = std::string(SEPAR_BINARY) + " " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    pclose(p);
    return out;
}

class Autoplay : public ::testing::Test {
protected:
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("separ-autoplay-" + std::to_string(getpid()));
    void TearDown() override { std::filesystem::remove_all(data); }
};

TEST_F(Autoplay, WinsStageOneAndUnlocksStageTwo) {
    const std::string out =
        run_separ("--headless --scene stage1 --autoplay --seconds 300 --seed 7 --data-dir " + data.string());
    EXPECT_NE(out.find("outcome: won"), std::string::npos) << out;
    EXPECT_EQ(out.find("targets destroyed: 0/"), std::string::npos) << out;
    EXPECT_NE(out.find("scene: StageBuy"), std::string::npos) << out;
    const std::unique_ptr<engine::Store> store = engine::Store::open(data / "settings.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_string("stage2"), "UnLocked");
}

}  // namespace
