#pragma once
// The settings screen's quality choice: six toggles, one per level. Ticking one sets the
// engine's level, stores it as "Quality", sets the other toggles and turns its label
// green. At start the stored level's toggle shows ticked. testQuality is the screen's
// immediate-mode level list alone (levels set there are not stored).
#include <array>

#include "engine/describe.h"
#include "engine/world.h"

namespace engine {
class Gui;
}

namespace hud {

class GraphicSetting : public engine::Component {
public:
    // Each toggle object has its Toggle and, in its children, its text label.
    engine::Ref<engine::SceneObject> GVerybala, GAli, GBala, Gmotavaset, GPaeen, GVeryPaeen;
    // Set per scene; only Checked_Tick_Ali is read: the state the other five take on a choice.
    bool Checked_Tick_Very_bala = false, Checked_Tick_Ali = false, Checked_Tick_bala = false,
         Checked_Tick_motavaset = false, Checked_Tick_paeen = false, Checked_Tick_Very_paeen = false;

    void on_start();
    void on_gui(engine::Gui& gui);

    void Check_Graphic_Very_bala() { choose(0); }
    void check_graphic_Ali() { choose(1); }
    void check_graphic_bala() { choose(2); }
    void check_graphic_motavaset() { choose(3); }
    void check_graphic_Paeen() { choose(4); }
    void Check_Graphic_Very_paeen() { choose(5); }

    static void describe(engine::Describe<GraphicSetting>& d);

private:
    // The toggle objects in the order of kQualityRows.
    std::array<engine::SceneObject*, 6> toggles() const;
    void choose(size_t row);
};

class testQuality : public engine::Component {
public:
    void on_gui(engine::Gui& gui);
    static void describe(engine::Describe<testQuality>&) {}
};

}  // namespace hud
