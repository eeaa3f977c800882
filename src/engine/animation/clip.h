#pragma once
// Animation clips: curves over properties of an object tree, and timed events.
#include <string>
#include <vector>

#include "engine/value.h"

namespace engine {

struct TypeInfo;
struct FieldInfo;

enum class WrapMode { Once, Loop, PingPong, ClampForever };
enum class Interpolation { Linear, Smooth, Step };

// What a curve drives on its target object.
enum class Property {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,  // local Euler degrees
    ScaleX, ScaleY, ScaleZ,
    Active,                           // stepped: >= 0.5 is active
    Field,                            // a float field of a component, through its description
};

struct Keyframe {
    float time = 0;
    float value = 0;
    float slope = 0;  // tangent of smooth curves, value per second
};

struct Curve {
    std::string path;  // relative object path; "" is the animated object itself
    Property property = Property::PositionX;
    const TypeInfo* component = nullptr;  // Property::Field only
    const FieldInfo* field = nullptr;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // strictly increasing times, at least one

    // Auto tangents: interior keys take the slope between their neighbours, the ends are
    // flat, so two smooth keys ease in and out.
    void compute_slopes();
    // Holds the first and last values outside the keys.
    float sample(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string op;  // operation called on the animated object's components
    Value arg;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<Curve> curves;
    std::vector<AnimationEvent> events;  // by time

    // Playback time t brought within one period: [0, length) for loops, [0, 2 * length)
    // for ping-pong (the second half runs backwards), [0, length] for once and clamp.
    double wrap_playback(double t, WrapMode mode) const;
    // Clip time at playback time t. A clip of length 0 is a single pose.
    float local_time(double t, WrapMode mode) const;

    // Appends the events that playback meets moving from playback time `from` to `to`, in
    // the order met, each once per pass (a ping-pong turn is one moment). `from` itself
    // counts only with include_from (the first advance after a start).
    void crossed_events(WrapMode mode, double from, double to, bool include_from,
                        std::vector<const AnimationEvent*>& out) const;
};

}  // namespace engine
