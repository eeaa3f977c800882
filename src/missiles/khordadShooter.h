#pragma once
// One Khordad launch rail; the Khordad button fires all of them at once.
#include "engine/describe.h"

namespace missiles {

class khordadShooter : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Missile;
    static void describe(engine::Describe<khordadShooter>& d) { d.field("Missile", &khordadShooter::Missile); }
};

}  // namespace missiles
