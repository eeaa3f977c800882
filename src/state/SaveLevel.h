#pragma once
// Stage flags of the nine-stage list. One class per role, registered under every
// numbered name ("SaveLevel1" ... "SaveLevel9", "HideLoced1" ... "HideLoced9").
#include "engine/describe.h"

namespace state {

// Opens its stage: stage 1 at creation, the others at start.
class SaveLevel : public engine::Component {
public:
    int number = 1;
    void on_create();
    void on_start();
};

// Closes all nine stages at start.
class SaveLevelReset : public engine::Component {
public:
    void on_start();
};

// Hides the lock picture "stage_" + N + "Locked" of an open stage at start.
class HideLoced : public engine::Component {
public:
    int number = 1;
    void on_start();
};

}  // namespace state
