#pragma once
// Starts an enemy's destruction animation: its animator, switched off in the template,
// is switched on once the enemy's hit points are gone. It lives beside EnemyHealth, whose
// hit points it reads.
#include "damage/EnemyHealth.h"
#include "engine/describe.h"

namespace damage {

class AnimationStart : public engine::Component {
public:
    engine::Ref<EnemyHealth> eh;  // on the same object, found at creation

    void on_create();
    void on_frame();
    static void describe(engine::Describe<AnimationStart>& d) { d.field("eh", &AnimationStart::eh); }
};

}  // namespace damage
