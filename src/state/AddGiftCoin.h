#pragma once
// The timed coin reward button.
#include <string>

#include "engine/describe.h"

namespace state {

class AddGiftCoin : public engine::Component {
public:
    float RewardTime = 8;
    bool allowaddCoin = true;
    float time = 0;
    std::string successSound;  // clip id

    void on_frame();
    void AddCoin(int GiftNumber);

    static void describe(engine::Describe<AddGiftCoin>& d);
};

}  // namespace state
