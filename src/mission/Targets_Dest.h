#pragma once
// On the player's object with a trigger volume: the minefield and the last destination.
#include <vector>

#include "shared/contact.h"
#include "engine/describe.h"
#include "mission/results.h"

namespace mission {

class Targets_Dest : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> Maghsadan;
    engine::Ref<engine::SceneObject> missile_explosion_effect;
    engine::Ref<engine::SceneObject> Player, MaghsadIcon, ArrowMaghsadIcon;  // kept for the scenes

    void on_start();
    void on_trigger_stay(engine::Collider& other) { inside(other.object()); }
    // Every physics step while `other` stays inside the volume.
    void inside(engine::SceneObject& other);

    static void describe(engine::Describe<Targets_Dest>& d);

private:
    engine::Routine minefield();

    ResultsScreen results_;
    bool mine_fired_ = false;
};

}  // namespace mission
