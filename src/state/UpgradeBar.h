#pragma once
// One eight-segment upgrade bar of a weapon property on the equipment screen.
#include <array>
#include <vector>

#include "engine/describe.h"

namespace state {

class UpgradeBar : public engine::Component {
public:
    static constexpr int Segments = 8;
    static constexpr engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

    int Value = 2;  // lit segments, 0 to 8, until loaded from the store
    std::vector<engine::Color> customColors{
        {0.6f, 1, 0.6f, 1}, {0, 1, 0, 1}, {1, 235.0f / 255, 4.0f / 255, 1}, {1, 0.5f, 0, 1}, {1, 0, 0, 1}};

    static constexpr const char* FullPrice = "max";

    void on_start();
    void IncrementValue();
    void UpgradeValue();
    engine::Color GetGradientColor(float t) const;

    // The segment objects, children "1" to "8" (empty where a child is missing).
    const std::array<engine::Ref<engine::SceneObject>, Segments>& bars() const { return bars_; }
    const std::array<engine::Color, Segments>& drawn() const { return drawn_; }

    static void describe(engine::Describe<UpgradeBar>& d);

private:
    void find_segments();
    void show_price();  // the next segment's price beside the bar, "max" once it is full
    std::array<engine::Ref<engine::SceneObject>, Segments> bars_;
    engine::Ref<engine::SceneObject> price_, buy_;  // children "Price" and "Buy"; may be missing
    std::array<engine::Color, Segments> drawn_{};  // the colour each segment was given
    bool found_ = false;
};

}  // namespace state
