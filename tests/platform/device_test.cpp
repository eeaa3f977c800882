/*
 * Checks that a headless device records requests instead of acting on them, and that unsuitable
 * addresses are refused.
 */
#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "platform/device.h"

namespace platform {
namespace {

TEST(Device, HeadlessRecordsEveryRequest) {
    engine::testing::World world;
    Device& d = device(world);
    EXPECT_TRUE(d.headless);
    EXPECT_TRUE(d.open_url("https://market.example/app/x"));
    d.vibrate(40);
    d.keep_screen_on(true);
    d.quit();
    ASSERT_EQ(d.requests().size(), 4u);
    // Requests are kept in call order: the address is at 0 and the vibration at 1.
    EXPECT_EQ(d.requests()[1].ms, 40);
    EXPECT_TRUE(d.screen_kept_on());
    EXPECT_TRUE(d.quit_requested());
    EXPECT_EQ(d.opened_urls(), std::vector<std::string>{"https://market.example/app/x"});
    EXPECT_EQ(&device(world), &d);  // one service per world
}

TEST(Device, OnlyHttpsAddressesReachTheOpener) {
    Device d;
    // With headless off, an accepted address would go on to a real opener, so each entry in this
    // list has to be one that is refused.
    d.headless = false;  // refused before anything would be started
    for (const char* url : {"http://a.example/", "file:///etc/passwd", "javascript:alert(1)", "https://",
                            "https://a.example/ b", "https://a.example/\n--x", "-https://a.example", ""})
        EXPECT_FALSE(d.open_url(url)) << url;
    EXPECT_TRUE(d.opened_urls().empty());
}

}  // namespace
}  // namespace platform
