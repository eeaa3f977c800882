/*
 * Runs a timed check that sorts the registered fighters into flying and parked, then launches at
 * most one parked jet. on_frame gathers time and calls check, which rebuilds its count and parked_
 * from fighter_list, so no state about single jets has to be kept in step between checks.
 * jet_number supplies the sort key and launch_jet does the switching on.
 */
#include "aircraft/TakeOffFromShip.h"

#include <algorithm>
#include <climits>

#include "aircraft/FighterMissileShooter.h"
#include "aircraft/Fighters.h"
#include "aircraft/smokeJet.h"
#include "engine/animation/animator.h"
#include "engine/world.h"

namespace aircraft {

int jet_number(std::string_view name) {
    size_t i = 0;
    while (i < name.size() && (name[i] < '0' || name[i] > '9')) ++i;
    // No digit found. For "F14-2" the scan stops at the 1 and reads 14; the later 2 is ignored.
    if (i == name.size()) return -1;
    long long n = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        n = n * 10 + (name[i] - '0');
        // Tested after each digit: n is at most INT_MAX before the next step, so the
        // multiplication cannot overflow a long long.
        if (n > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(n);
}

void launch_jet(engine::SceneObject& jet) {
    // Each piece a jet lacks is skipped; the others still switch on.
    if (auto* animator = jet.get_component<engine::Animator>()) animator->set_enabled(true);
    if (auto* smoke = jet.get_component<smokeJet>()) smoke->EnableSmokeOfJet();
    if (auto* shooter = jet.get_component<FighterMissileShooter>()) shooter->set_enabled(true);
}

void TakeOffFromShip::on_frame() {
    time += world().time().delta();
    if (time > static_cast<float>(timeBetweenFlight)) check();
}

void TakeOffFromShip::check() {
    time = 0;
    const FighterList& list = fighter_list(world());
    jetsInSky = 0;
    parked_.clear();
    for (const auto& ref : list.fighters) {
        engine::SceneObject* jet = ref.get();
        if (!jet) continue;
        // Position alone decides: a jet counts as parked while its local position is exactly zero,
        // launched or not.
        if (jet->transform().local_position() != engine::Vec3(0.0f))
            ++jetsInSky;
        else
            parked_.push_back({jet, jet_number(jet->name()), parked_.size()});
    }
    // The empty test also protects the dereference of first below.
    if (jetsInSky >= maxJetInSky || parked_.empty()) return;
    // By number, ascending; names without digits last, in the order they were listed.
    const auto first = std::min_element(parked_.begin(), parked_.end(), [](const Entry& a, const Entry& b) {
        // Without this step -1 would sort before every real number: of 3, -1 and 1, the 1 must
        // win.
        const bool a_none = a.number < 0, b_none = b.number < 0;
        if (a_none != b_none) return b_none;
        if (a.number != b.number) return a.number < b.number;
        return a.order < b.order;
    });
    launch_jet(*first->jet);
}

void TakeOffFromShip::describe(engine::Describe<TakeOffFromShip>& d) {
    d.field("maxJetInSky", &TakeOffFromShip::maxJetInSky)
        .field("timeBetweenFlight", &TakeOffFromShip::timeBetweenFlight)
        .field("time", &TakeOffFromShip::time)
        .field("jetsInSky", &TakeOffFromShip::jetsInSky);
}

}  // namespace aircraft
