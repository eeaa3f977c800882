#pragma once
// A buy button of the equipment screen: stock, an upgrade segment or one of the unlocks.
#include <string_view>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace state {

class BuyByCoin : public engine::Component {
public:
    int payment = 0;                          // coins per purchase
    engine::Ref<engine::SceneObject> total;   // the stock count a stock purchase raises
    int HowMany = 0;                          // units per stock purchase
    engine::ClipRef successSound, failureSound;  // may be empty
    engine::Ref<engine::SceneObject> needMoreCoinDialog, SuccessDialog;
    bool buyResult = false;                   // copy of CoinHolder::BuyResult after the last spend

    void BuyBar();
    void Buy();
    void BuyFullOption();
    void BuyFullBuyOpenAllStage();
    void BuyFullHeath();

    static void describe(engine::Describe<BuyByCoin>& d);

private:
    bool spend();  // through the coin holder of the screen, then the feedback
    void checkNeedMoreCoinToShowDialoge();
    void bail_out();  // nothing spent: the result reads false for the grants that follow
    // Spends for an unlock whose flag still reads "False"; false when nothing was bought.
    bool buy_unlock(std::string_view flag);
    void show_success();
};

}  // namespace state
