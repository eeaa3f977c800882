// The mountains stage flown by the fly mode of the autoplay, started straight into it on a
// fresh store (a first-run player's stock): it climbs or descends on the buttons to bring
// its targets into the gun's range, and wins past the last ten.
#include <gtest/gtest.h>

#include <cstdio>

#include "run_separ.h"

namespace app::test {
namespace {

TEST(FlyAutoplay, WinsTheMountainsStageStartedDirectlyPressingTheAltitudeButtons) {
    TempDir data("fly-autoplay");
    const std::string dir = " --data-dir " + data.path.string();
    run_separ("--headless --scene StageBuy --frames 2" + dir);  // the first visit fills the stock
    const RunResult r = run_separ("--headless --scene stage12 --autoplay --seconds 300 --seed 7" + dir);
    EXPECT_NE(r.out.find("outcome: won"), std::string::npos) << r.out;
    int destroyed = -1, targets = -1, climbs = -1, descents = -1;
    const size_t at = r.out.find("targets destroyed: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "targets destroyed: %d/%d", &destroyed, &targets), 2) << r.out;
    EXPECT_GE(destroyed, targets - 10);
    const size_t p = r.out.find("altitude presses: ");
    ASSERT_NE(p, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + p, "altitude presses: %d climb, %d descend", &climbs, &descents), 2);
    EXPECT_GE(climbs + descents, 1);  // which ones depends on where its targets fly
    EXPECT_NE(r.out.find("scene: StageBuy"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace app::test
