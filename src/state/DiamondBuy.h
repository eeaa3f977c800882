#pragma once
// Grants for buttons whose click list first spends through another component: each acts
// only when the last spend succeeded and its flag still reads "False".
#include "engine/describe.h"

namespace state {

class DiamondBuy : public engine::Component {
public:
    void DoFullOption();  // flag and stages only; stocks and bars stay
    void BuyOpenAllStage();
    void BuyFullHeath();

    static void describe(engine::Describe<DiamondBuy>& d);

private:
    bool may_grant(std::string_view flag) const;
};

}  // namespace state
