#pragma once
// Smoke that outlives its source: it follows a burning wreck and stays when it goes, fades
// once its emitter stops, or is set free when its carrier is destroyed.
#include "engine/describe.h"
#include "engine/render/scene/particle_system.h"
#include "engine/world.h"

namespace environment {

// Follows its parent from outside it; once the parent is gone, stops emitting and goes
// LiveTime seconds later.
class SmokeAlive : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Parent;
    float LiveTime = 2;  // seconds

    void on_start();
    void on_frame();
    static void describe(engine::Describe<SmokeAlive>& d) {
        d.field("Parent", &SmokeAlive::Parent).field("LiveTime", &SmokeAlive::LiveTime);
    }

private:
    bool had_parent_ = false;  // set at start; the wind-down runs once
};

// Once its particle system stops emitting, the smoke's colour fades out over
// smokeLifeTime seconds and the object goes.
class SmokeDown : public engine::Component {
public:
    float smokeLifeTime = 2;  // seconds
    engine::Ref<engine::ParticleSystem> ps;
    engine::Color startColor;  // the material's colour at start
    float timer = 0;           // seconds since the emitter stopped

    void on_start();
    void on_frame();
    static void describe(engine::Describe<SmokeDown>& d) {
        d.field("smokeLifeTime", &SmokeDown::smokeLifeTime).field("timer", &SmokeDown::timer);
    }
};

// When its object is destroyed in play, smokeObject is detached so the smoke stays.
class FreeSmoke : public engine::Component {
public:
    engine::Ref<engine::SceneObject> smokeObject;

    void on_removed(engine::RemoveReason why) {
        if (why == engine::RemoveReason::Gameplay && smokeObject) smokeObject->transform().set_parent(nullptr);
    }
    static void describe(engine::Describe<FreeSmoke>& d) { d.field("smokeObject", &FreeSmoke::smokeObject); }
};

// Holders the launchers' scenes point at; no behaviour of their own.
class SmokeHolder : public engine::Component {
public:
    engine::Ref<engine::SceneObject> smoke1, smoke2;
    static void describe(engine::Describe<SmokeHolder>& d) {
        d.field("smoke1", &SmokeHolder::smoke1).field("smoke2", &SmokeHolder::smoke2);
    }
};
class SmokePublic : public engine::Component {
public:
    engine::Ref<engine::SceneObject> smoke;
    static void describe(engine::Describe<SmokePublic>& d) { d.field("smoke", &SmokePublic::smoke); }
};
class SmokeNotDestroyed : public engine::Component {
public:
    static void describe(engine::Describe<SmokeNotDestroyed>&) {}
};

}  // namespace environment
