/*
 * Pays coins when AddCoin() is called, then refuses until RewardTime seconds have passed.
 */
#pragma once
// The timed coin reward button.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace state {

class AddGiftCoin : public engine::Component {
public:
    float RewardTime = 8;
    // True by default, so the first reward needs no wait.
    bool allowaddCoin = true;
    float time = 0;
    engine::ClipRef successSound;

    void on_frame();
    void AddCoin(int GiftNumber);

    static void describe(engine::Describe<AddGiftCoin>& d);
};

}  // namespace state
