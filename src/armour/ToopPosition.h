#pragma once
// The muzzle point of an enemy launcher: its rounds leave from `toop`.
#include "engine/describe.h"

namespace armour {

class ToopPosition : public engine::Component {
public:
    engine::Ref<engine::SceneObject> toop;

    static void describe(engine::Describe<ToopPosition>& d) { d.field("toop", &ToopPosition::toop); }
};

}  // namespace armour
