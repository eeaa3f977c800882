#pragma once
// Small lifetime and contact helpers of projectiles and effects.
#include "shared/contact.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace damage {

// Removes its object m_time seconds after creation.
class SelfDestroy : public engine::Component {
public:
    float m_time = 1;
    void on_create() { world().remove(object(), m_time); }
    static void describe(engine::Describe<SelfDestroy>& d) { d.field("m_time", &SelfDestroy::m_time); }
};

// Removes its object DestroyTime seconds after creation.
class DestroyInTime : public engine::Component {
public:
    float DestroyTime = 10;
    void on_create() { world().remove(object(), DestroyTime); }
    static void describe(engine::Describe<DestroyInTime>& d) { d.field("DestroyTime", &DestroyInTime::DestroyTime); }
};

// On any contact its children stay in the scene and the object goes.
class Collision1 : public engine::Component {
public:
    void on_contact_enter(const engine::Contact&) { contact(); }
    void contact();
    static void describe(engine::Describe<Collision1>&) {}
};

// A crater in its own terrain where a bullet or missile lands.
class DestroyTerrain : public engine::Component {
public:
    void on_contact_enter(const engine::Contact& c) {
        if (c.other) contact(*c.other);
    }
    void contact(engine::SceneObject& other);
    static void describe(engine::Describe<DestroyTerrain>&) {}
};

// Called by name from a missile's launch animation: the missile leaves its rails and flies
// free under its homing.
class AnimationDestroyer : public engine::Component {
public:
    void destroyAnimation();
    void MoveParentToChildPosition() {}
    static void describe(engine::Describe<AnimationDestroyer>& d) {
        d.op("destroyAnimation", &AnimationDestroyer::destroyAnimation)
            .op("MoveParentToChildPosition", &AnimationDestroyer::MoveParentToChildPosition);
    }
};

}  // namespace damage
