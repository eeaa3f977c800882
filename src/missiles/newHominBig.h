#pragma once
// The big anti-ship missile: accelerates with flight time (nominal speed after 3 s),
// aims half a unit high, and without a target flies faster and picks a free ship at
// random once a second. Ships other than "ShipBig..." take one missile at a time; the
// claim goes with the last live missile that flies at the ship. Leaving the height band
// -2..100000 ends it in a blast.
#include <vector>

#include "engine/audio/clip_field.h"
#include "missiles/homing_family.h"

namespace missiles {

class newHominBig : public HomingFamily {
public:
    static constexpr float kLeadFactor = 30;
    static constexpr float kSearchSpeedFactor = 1.2f;
    static constexpr float kSearchEvery = 1;
    static constexpr int kPicks = 50;
    static constexpr float kBuildUp = 3;
    static constexpr float kLowest = -2, kHighest = 100000;
    static constexpr float kBlastLifetime = 10;

    engine::ClipRef ScudSound;
    engine::Ref<engine::SceneObject> explosion;
    float ti = 0;  // seconds of flight since start, for the build-up to cruise

    void on_start();
    void on_physics_step();
    void on_removed(engine::RemoveReason reason);
    static void describe(engine::Describe<newHominBig>& d);

private:
    void search();
    void claim(engine::SceneObject& ship);
    // Frees the ship's claim unless another live missile still flies at it.
    void release(engine::SceneObject* ship);
    engine::Ref<engine::SceneObject> claimed_;
    std::vector<engine::SceneObject*> enemies_;  // reused by each search
    bool ended_ = false;
};

}  // namespace missiles
