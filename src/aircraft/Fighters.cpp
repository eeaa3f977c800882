#include "aircraft/Fighters.h"

#include <algorithm>

#include "engine/world.h"

namespace aircraft {

FighterList& fighter_list(engine::World& world) { return world.service_or_make<FighterList>(); }

void Fighters::on_create() { fighter_list(world()); }

void Fighters::on_start() {
    FighterList& list = fighter_list(world());
    list.fighters.emplace_back(&object());
    ++list.totalFighters;
    listed_ = true;
}

void Fighters::on_removed(engine::RemoveReason) {
    if (!listed_) return;
    listed_ = false;
    FighterList& list = fighter_list(world());
    auto& v = list.fighters;
    // By handle: the jet is on its way out and may no longer resolve.
    const engine::Handle self = object().handle();
    const auto it = std::find_if(v.begin(), v.end(), [&](const auto& r) { return r.handle() == self; });
    if (it != v.end()) v.erase(it);
    --list.totalFighters;
}

}  // namespace aircraft
