/*
 * Keeps a list of target bars for each world, each with the function that tells whether it still
 * stands, and counts or removes those whose objects are active. The list is a world service made
 * on first use, so a count taken before any bar has entered gives 0.
 */
#include "shared/targets.h"

#include <algorithm>
#include <vector>

namespace shared {

namespace {

struct TargetIndex {
    struct Entry {
        engine::Ref<engine::Component> bar;
        TargetStanding standing;
    };
    std::vector<Entry> entries;  // in the order the bars came into play

    // Bars removed since the last count leave the index here.
    void prune() {
        std::erase_if(entries, [](const Entry& e) { return !e.bar; });
    }
    template <class Fn> void for_each_active(Fn&& fn) {
        prune();
        // fn must not enter new targets: a push_back could reallocate the vector under this loop.
        for (const Entry& e : entries)
            if (engine::Component* c = e.bar.get(); c && c->object().active_in_hierarchy()) fn(*c, e.standing);
    }
};

}  // namespace

// Duplicates are not checked, so a bar entered twice is counted twice.
void enter_target(engine::Component& bar, TargetStanding standing) {
    bar.world().service_or_make<TargetIndex>().entries.push_back({engine::Ref<engine::Component>(&bar), standing});
}

int count_target_bars(engine::World& world) {
    int n = 0;
    world.service_or_make<TargetIndex>().for_each_active([&](engine::Component&, TargetStanding) { ++n; });
    return n;
}

int count_live_targets(engine::World& world) {
    int n = 0;
    world.service_or_make<TargetIndex>().for_each_active([&](engine::Component& c, TargetStanding standing) {
        if (standing(c)) ++n;
    });
    return n;
}

// The entries stay in the list here; prune() drops them on a later pass, once their bars are gone.
void remove_targets(engine::World& world) {
    world.service_or_make<TargetIndex>().for_each_active(
        [&](engine::Component& c, TargetStanding) { world.remove(c.object()); });
}

}  // namespace shared
