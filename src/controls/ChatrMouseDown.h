#pragma once
// Each touch that begins on an object of this object's name sends the friendly
// launcher "Freind" at this object.
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class ChatrMouseDown : public engine::Component {
public:
    void on_frame();
};

}  // namespace controls
