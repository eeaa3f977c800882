#pragma once
// A one-off block: the first brick ("AjorTag") that touches it goes, and so does the block.
#include "engine/describe.h"

namespace minigame {

class DestroyCube : public engine::Component {
public:
    void on_contact_enter_2d(const engine::Contact2D& contact);
    static void describe(engine::Describe<DestroyCube>&) {}
};

}  // namespace minigame
