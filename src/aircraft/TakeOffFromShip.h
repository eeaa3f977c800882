#pragma once
// A carrier's flight deck: every `timeBetweenFlight` seconds it counts its jets in the sky
// (those moved off their deck spot) and, while fewer than `maxJetInSky` fly, sends the
// lowest-numbered parked jet up: take-off animation, smoke trails and missiles on.
#include <string_view>
#include <vector>

#include "engine/describe.h"

namespace aircraft {

// A jet's number: the first run of decimal digits in its name, saturating at the largest
// int; -1 for a name without digits (such jets take off after every numbered one).
int jet_number(std::string_view name);

class TakeOffFromShip : public engine::Component {
public:
    int maxJetInSky = 3;
    int timeBetweenFlight = 4;  // seconds
    float time = 0;             // seconds since the last check
    int jetsInSky = 0;

    void on_frame();
    static void describe(engine::Describe<TakeOffFromShip>& d);

private:
    void check();
    struct Entry {
        engine::SceneObject* jet;
        int number;
        size_t order;  // registration order, for equal numbers
    };
    std::vector<Entry> parked_;  // reused at every check
};

// What a launch switches on, also for jets released by other means.
void launch_jet(engine::SceneObject& jet);

}  // namespace aircraft
