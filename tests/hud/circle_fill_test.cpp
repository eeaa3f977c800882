// The cool-down ring: fills at 0.2 x the stored value per second with its button
// locked, then releases the button and hides; a value that cannot fill locks nothing.
#include "engine/ui/graphics.h"
#include "engine/ui/selectables.h"
#include "hud/CircleFillUI.h"
#include "hud_fixture.h"

namespace hud::test {
namespace {

class CircleFillTest : public HudTest {
protected:
    // The ring is built inactive so its key can be stored first; enabling reads it.
    CircleFillUI& ring(const char* key, bool with_image = true) {
        // The ring is made a child of the button's object, and only circleImage is wired up below;
        // the component has to find the button itself.
        engine::SceneObject& b = world.create("KheibarButton");
        button = &world.add<engine::Button>(b);
        engine::SceneObject& r = world.create("Ring", &b);
        r.set_active(false);
        CircleFillUI& c = world.add<CircleFillUI>(r);
        if (with_image) {
            image = &world.add<engine::Image>(r);
            // Starts away from zero, so a later reading of 0 proves that enabling reset the fill.
            image->fill_amount = 0.7f;
            c.circleImage = engine::Ref<engine::Image>(image);
        }
        c.MemoryString = key;
        return c;
    }
    // Both point into the most recently built ring and dangle once its button object is removed.
    // image stays null if no ring with an image was built.
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(CircleFillTest, LocksTheButtonUntilFullFillingAtAFifthOfTheValuePerSecond) {
    struct Case {
        int stored;
        float seconds;  // 5 / value
    };
    // The fill grows by 0.2 x value per second, so it is full after 5 / value: a stored 2 gives
    // 0.4 per second and 2.5 s.
    for (const Case c : {Case{1, 5.0f}, Case{2, 2.5f}, Case{5, 1.0f}}) {
        world.store().set_int("KheibarSpeedBar", c.stored);
        CircleFillUI& r = ring("KheibarSpeedBar");
        r.object().set_active(true);
        EXPECT_EQ(image->fill_amount, 0) << c.stored;
        EXPECT_EQ(r.speed, c.stored);
        EXPECT_EQ(r.button.get(), button);
        world.step_seconds(1.0f - 0.5f / 60);
        EXPECT_NEAR(image->fill_amount, 0.2f * static_cast<float>(c.stored), 0.01f) << c.stored;
        // Brings the total to 0.1 s before full. For a stored 2 that is 2.4 s and a fill of 0.96,
        // still locked; the next 0.2 s carries it past the end.
        world.step_seconds(c.seconds - 1.0f - 0.1f + 0.5f / 60);
        EXPECT_FALSE(button->interactable) << c.stored;
        EXPECT_TRUE(r.object().active_self()) << c.stored;
        world.step_seconds(0.2f);
        EXPECT_TRUE(button->interactable) << c.stored;
        EXPECT_FALSE(r.object().active_self()) << c.stored;
        // The ring goes with its parent, so the next case starts without a second ring reading the
        // same key.
        world.remove(button->object());
        world.step();
    }
}

TEST_F(CircleFillTest, EnablingAgainRestartsAndReadsTheKeyAgain) {
    world.store().set_int("RocketSpeedBar", 5);
    CircleFillUI& r = ring("RocketSpeedBar");
    r.object().set_active(true);
    // A stored 5 fills in one second, so by now the ring has hidden itself and activating it below
    // is a real second enabling.
    world.step_seconds(1.1f);
    ASSERT_TRUE(button->interactable);
    world.store().set_int("RocketSpeedBar", 2);
    r.object().set_active(true);
    EXPECT_EQ(image->fill_amount, 0);
    // At 2 the fill reaches 0.4 x 2 = 0.8. Had the old 5 been kept, the button would already be
    // free.
    world.step_seconds(2.0f);
    EXPECT_FALSE(button->interactable);
    EXPECT_NEAR(image->fill_amount, 0.8f, 0.02f);
}

// A key that is missing, zero or negative would never fill and jam the button.
TEST_F(CircleFillTest, AValueThatCannotFillLeavesTheButtonUsable) {
    world.store().set_int("Zero", 0);
    world.store().set_int("Negative", -3);
    // "Missing" is never stored, so it covers the value read for an absent key.
    for (const char* key : {"Missing", "Zero", "Negative"}) {
        CircleFillUI& r = ring(key);
        r.object().set_active(true);
        world.step(2);
        EXPECT_TRUE(button->interactable) << key;
        EXPECT_FALSE(r.object().active_self()) << key;
        world.remove(button->object());
        world.step();
    }
}

TEST_F(CircleFillTest, WithoutItsImageTheRingStillReleasesTheButton) {
    world.store().set_int("dronesSpeedBar", 5);
    CircleFillUI& r = ring("dronesSpeedBar", false);
    r.object().set_active(true);
    // Half of the one second that a stored 5 needs. With no image to hold the fill, the ring's
    // progress has to be kept elsewhere.
    world.step_seconds(0.5f);
    EXPECT_FALSE(button->interactable);
    world.step_seconds(0.6f);
    EXPECT_TRUE(button->interactable);
}

}  // namespace
}  // namespace hud::test
