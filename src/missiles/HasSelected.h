#pragma once
// On ships a big missile may choose: set while one missile claims the ship.
#include "engine/describe.h"

namespace missiles {

class HasSelected : public engine::Component {
public:
    bool IsSelect = false;
    static void describe(engine::Describe<HasSelected>& d);
};

}  // namespace missiles
