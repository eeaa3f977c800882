/*
 * Hands out unlocks after a purchase. Each grant reads the shared BuyResult left by the latest
 * spend, so the spend has to come earlier in the same click list.
 */
#include "state/DiamondBuy.h"

#include "engine/world.h"
#include "state/CoinHolder.h"
#include "state/grants.h"
#include "state/keys.h"

namespace state {

bool DiamondBuy::may_grant(std::string_view flag) const {
    return CoinHolder::BuyResult(world()) && flag_is_false(world().store(), flag);
}

void DiamondBuy::DoFullOption() {
    // Once the flag has been set to "True", a repeated click no longer passes this check, so the
    // stages are not unlocked twice.
    if (!may_grant(keys::FullOption)) return;
    world().store().set_string(keys::FullOption, keys::True);
    unlock_stages(world().store());
}

void DiamondBuy::BuyOpenAllStage() {
    if (!may_grant(keys::OpenAllStages)) return;
    world().store().set_string(keys::OpenAllStages, keys::True);
    unlock_stages(world().store());
}

void DiamondBuy::BuyFullHeath() {
    if (!may_grant(keys::FullLife)) return;
    world().store().set_string(keys::FullLife, keys::True);
}

void DiamondBuy::describe(engine::Describe<DiamondBuy>& d) {
    d.op("DoFullOption", &DiamondBuy::DoFullOption)
        .op("BuyOpenAllStage", &DiamondBuy::BuyOpenAllStage)
        .op("BuyFullHeath", &DiamondBuy::BuyFullHeath);
}

}  // namespace state
