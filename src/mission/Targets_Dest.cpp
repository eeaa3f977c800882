/*
 * Contacts reported on every physics step lead to two ways out of the stage: the mine starts a
 * delayed exit behind a failure screen, the last target leaves at once. Both must win
 * claim_outcome first, so one cannot follow the other.
 */
#include "mission/Targets_Dest.h"

#include <string>

#include "mission/stage.h"
#include "shared/spawn.h"

namespace mission {

void Targets_Dest::on_start() { results_.find(world()); }

void Targets_Dest::inside(engine::SceneObject& other) {
    // One blast, one failure screen and one load, however long the player stays.
    if (other.name() == "meidane_Min" && !mine_fired_) {
        // Set before the claim, so the blast appears once even when another outcome already owns
        // the stage.
        mine_fired_ = true;
        shared::spawn(world(), missile_explosion_effect, transform().position(), transform().rotation(), 5);
        if (claim_outcome(*this, Outcome::Minefield)) start_routine(minefield());
    }
    // The list's size picks the name: with 3 entries only "Target__3" matches, and a list shorter
    // than 2 matches nothing.
    if (Maghsadan.size() >= 2 && other.name() == "Target__" + std::to_string(Maghsadan.size()) &&
        claim_outcome(*this, Outcome::LastDestination))
        leave_stage(world(), "Stages_UI");
}

engine::Routine Targets_Dest::minefield() {
    co_await engine::wait_seconds(2);
    results_.show(false);
    co_await engine::wait_seconds(3);
    leave_stage(world(), "Stages_UI");
}

void Targets_Dest::describe(engine::Describe<Targets_Dest>& d) {
    d.field("Maghsadan", &Targets_Dest::Maghsadan)
        .field("missile_explosion_effect", &Targets_Dest::missile_explosion_effect)
        .field("Player", &Targets_Dest::Player)
        .field("MaghsadIcon", &Targets_Dest::MaghsadIcon)
        .field("ArrowMaghsadIcon", &Targets_Dest::ArrowMaghsadIcon);
}

}  // namespace mission
