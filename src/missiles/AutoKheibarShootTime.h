#pragma once
// Fires every Kheibar rail at a named object every `delay` seconds, without stock, until
// that object is gone.
#include <string>

#include "engine/describe.h"

namespace missiles {

class KheibarShooter;

class AutoKheibarShootTime : public engine::Component {
public:
    float delay = 0;
    std::string enemyName;
    float time = 0;
    engine::Ref<KheibarShooter> shooter;
    engine::Ref<engine::SceneObject> target;

    void on_create();
    void on_frame();

    static void describe(engine::Describe<AutoKheibarShootTime>& d);
};

}  // namespace missiles
