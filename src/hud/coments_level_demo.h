#pragma once
// The tutorial stage's help overlays, hidden at start by name: the images and the texts
// that the tutorial's steps show later. A missing one is skipped.
#include <array>
#include <string_view>

#include "engine/describe.h"

namespace hud {

class coments_level_demo : public engine::Component {
public:
    static constexpr std::array<std::string_view, 5> kImages = {
        "Help__Tedad_doshman", "Help_Selahha_Demo", "Help_JoyStick_Demo", "Help_Pause_doshman", "Help_Rahnama_Demo"};
    static constexpr std::array<std::string_view, 17> kTexts = {
        "Text_Help__Tedad_doshman", "Text_Help_Selahha_Demo", "Text_Help_JoyStick_Demo", "Text_Help_Pause_doshman",
        "Text_Help_Rahnama_Demo",   "Text_click_Mojadad",     "Text_edame1",             "Text_edame2",
        "Text_edame3",              "Text_edame4",            "Text_Tirbar",             "Text_Rocket",
        "Text_Rocket_Hedaiati",     "Help_titr_Text_Demo_2",  "Help_titr_Text_Demo_3",   "Help_titr_Text_Demo_4",
        "Help_titr_Text_Demo_5"};

    void on_start();
    static void describe(engine::Describe<coments_level_demo>&) {}
};

}  // namespace hud
