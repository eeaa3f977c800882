#pragma once
// The badges of the unlocks the player owns, shown beside the stage list: endless life,
// every stage open, every weapon endless. Hidden while the stage list is.
#include "engine/describe.h"

namespace hud {

class Purchased_Item_dialog : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Stages;  // the stage list
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::SceneObject> lifeBuy;      // "FullLife"
    engine::Ref<engine::SceneObject> openBuy;      // "OpenAllStages"
    engine::Ref<engine::SceneObject> openDiamond;  // "FullOption"

    void on_frame();
    static void describe(engine::Describe<Purchased_Item_dialog>& d) {
        d.field("Stages", &Purchased_Item_dialog::Stages)
            .field("panel", &Purchased_Item_dialog::panel)
            .field("lifeBuy", &Purchased_Item_dialog::lifeBuy)
            .field("openBuy", &Purchased_Item_dialog::openBuy)
            .field("openDiamond", &Purchased_Item_dialog::openDiamond);
    }
};

}  // namespace hud
