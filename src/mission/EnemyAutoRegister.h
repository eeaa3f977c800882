#pragma once
// On each enemy: keeps it on the radar's list of enemies while it is enabled.
#include "engine/describe.h"

namespace mission {

class EnemyAutoRegister : public engine::Component {
public:
    void on_enable() { register_with_indicator(object()); }
    void on_disable() { unregister_from_indicator(object()); }
    static void describe(engine::Describe<EnemyAutoRegister>&) {}

    // Hand-over points to EnemyIndicator.RegisterEnemy / UnregisterEnemy of the radar;
    // they do nothing until the radar exists.
    static void register_with_indicator(engine::SceneObject& enemy);
    static void unregister_from_indicator(engine::SceneObject& enemy);
};

}  // namespace mission
