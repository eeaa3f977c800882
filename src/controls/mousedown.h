#pragma once
// A tapped enemy: the friendly launcher "Freind" fires at it, and the enemy's own
// launcher is re-armed for a fast salvo.
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class mousedown : public engine::Component {
public:
    void on_frame();
};

}  // namespace controls
