#pragma once
// Objects pushed at a constant speed, falling flares, and spinning dishes, fans and boxes.
// Every amount is per second of scaled time, so all of it stops while the game is paused.
#include "engine/describe.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/render/scene/named_enum.h"
#include "engine/world.h"

namespace engine {
// Rotation spaces in scene files: "self" or "world".
ENGINE_NAMED_ENUM_FIELD(Space, {"self", 0}, {"world", 1})
}  // namespace engine

namespace environment {

// One impulse of 1 along the world's forward axis at start.
class forceImpulse : public engine::Component {
public:
    void on_start();
    static void describe(engine::Describe<forceImpulse>&) {}
};

// Holds the body at speedOfObject along its own forward axis.
class speed : public engine::Component {
public:
    float speedOfObject = 10;  // units per second
    void on_frame();
    static void describe(engine::Describe<speed>& d) { d.field("speedOfObject", &speed::speedOfObject); }
};

// Finds its rigid body at start; nothing more.
class velocity : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    void on_start() { rb = get_component<engine::Rigidbody>(); }
    static void describe(engine::Describe<velocity>&) {}
};

// A fall along the object's own down axis that gains 15 units per second each second up
// to downSpeed.
class SlowDown : public engine::Component {
public:
    float downSpeed = 0;  // units per second
    float sp = 0;         // current fall speed, units per second
    void on_frame();
    static void describe(engine::Describe<SlowDown>& d) {
        d.field("downSpeed", &SlowDown::downSpeed).field("sp", &SlowDown::sp);
    }
};

// Spins by `amount` degrees a second about its own axes or the world's.
class ConstantRotate : public engine::Component {
public:
    engine::Vec3 amount{0.0f};
    engine::Space space = engine::Space::Self;
    void on_frame() { transform().rotate(amount * world().time().delta(), space); }
    static void describe(engine::Describe<ConstantRotate>& d);
};

// Spins by (speedx, speedy, 0) degrees a second.
class RotationBox : public engine::Component {
public:
    float speedy = 1, speedx = 1;
    void on_frame() { transform().rotate(engine::Vec3(speedx, speedy, 0) * world().time().delta()); }
    static void describe(engine::Describe<RotationBox>& d) {
        d.field("speedy", &RotationBox::speedy).field("speedx", &RotationBox::speedx);
    }
};

// Spins about its own z axis at RotationSpeed degrees a second.
class RotationObject : public engine::Component {
public:
    float RotationSpeed = 50;
    engine::Vec3 rotationVector{0.0f};  // set to (0, 0, 1) at start
    void on_start() { rotationVector = {0, 0, 1}; }
    void on_frame() { transform().rotate(rotationVector * RotationSpeed * world().time().delta()); }
    static void describe(engine::Describe<RotationObject>& d) {
        d.field("RotationSpeed", &RotationObject::RotationSpeed).field("rotationVector", &RotationObject::rotationVector);
    }
};

// Spins by rotationDirection degrees a second; the controls' box buttons set it.
class rotation : public engine::Component {
public:
    engine::Vec3 rotationDirection{0.0f};
    void on_frame() {
        if (rotationDirection != engine::Vec3(0.0f)) transform().rotate(rotationDirection * world().time().delta());
    }
    static void describe(engine::Describe<rotation>& d) { d.field("rotationDirection", &rotation::rotationDirection); }
};

// Varied trees: a small random tilt and turn, and a random size, once at start.
class rotateRandomTree : public engine::Component {
public:
    float Scale = 0.5f;  // the smallest size; up to 1 more is added
    void on_start();
    static void describe(engine::Describe<rotateRandomTree>& d) { d.field("Scale", &rotateRandomTree::Scale); }
};

}  // namespace environment
