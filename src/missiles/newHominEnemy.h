#pragma once
// Enemy missiles: the main law, except that 50 units out the missile commits to a
// straight line (it is "lost" and can be dodged, and gives the warning up), and that
// inside `WarningDistance` the first missile to find the warning display off drives its
// text and beeps.
#include <string>

#include "missiles/homing_family.h"

namespace missiles {

class newHominEnemy : public HomingFamily {
public:
    static constexpr float kLeadFactor = 50;
    static constexpr float kLostRadius = 50;

    std::string WarningMessage;
    float WarningDistance = 0;
    bool LostMissile = false;
    engine::Ref<engine::Component> wa;  // the claimed warningAudioBlinker
    bool thisdone = false;              // this missile owns the warning

    void on_create();
    void on_physics_step();
    void on_removed(engine::RemoveReason reason);
    static void describe(engine::Describe<newHominEnemy>& d);

private:
    void warn(float d);
    void release_warning();
    std::string text_;  // reused: the warning changes every step
};

}  // namespace missiles
