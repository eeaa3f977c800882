#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/math_types.h"
#include "engine/ref.h"

namespace engine {

class Component;
class SceneObject;

// Plays clips on one object tree. Each layer is one clip with its own playback time,
// speed, weight and priority. Every update the playing layers are sampled, blended per
// bound property and written to the objects, then the events crossed are sent to the root.
// Clips of a higher priority play over lower ones: they take their weight of a property
// first (up to all of it) and lower priorities share what is left. Playing or cross-fading
// a clip stops or fades only the clips of its own priority.
// Bindings are made once per layer; updates allocate nothing.
class ClipMixer {
public:
    struct Layer {
        const AnimationClip* clip = nullptr;
        WrapMode wrap = WrapMode::Once;
        double time = 0;  // playback time, kept within one period of a repeating clip
        float speed = 1;
        float weight = 0;
        float target_weight = 0;
        float fade_rate = 0;  // weight per second
        bool playing = false;
        bool at_start = true;   // events at the start fire on the first advance
        bool finished = false;  // a once clip that reached its end this update
        uint32_t first_binding = 0;
        int priority = 0;  // higher plays over lower
    };

    // Binds the clip's curves to the objects under root; returns the layer's index.
    size_t add_layer(const AnimationClip& clip, WrapMode wrap, SceneObject& root);
    size_t layer_count() const { return layers_.size(); }
    Layer& layer(size_t i) { return layers_[i]; }
    const Layer& layer(size_t i) const { return layers_[i]; }
    bool any_playing() const;

    // Full weight at once; every other layer stops. A playing layer carries on unless
    // restart is asked for. Samples at once.
    void play(size_t i, bool restart = false);
    // Fades layer i in and every other playing layer out over `seconds`.
    void cross_fade(size_t i, float seconds, bool restart = false);
    void stop(size_t i);  // rewinds too; the values written stay
    void rewind(size_t i);
    void set_priority(size_t i, int priority);

    // Advances the playing layers by dt seconds of scaled time, writes the blended
    // values and sends the events crossed.
    void update(float dt);
    // Writes the blended values at the current times.
    void sample();

private:
    struct Channel {
        Property property = Property::PositionX;
        Ref<SceneObject> target;
        Ref<Component> component;  // Property::Field: the field lives while this does
        float* field = nullptr;
        uint32_t rotation = 0;  // index into rotations_
        float sum = 0, weight = 0;
        float group_sum = 0, group_weight = 0;  // of the priority being blended
        float remaining = 1;                    // weight the higher priorities left
    };
    // Rotation axes are written together as Euler angles; kept here so an axis that no
    // curve drives keeps its value (reading Euler angles back is ambiguous).
    struct RotationTarget {
        Ref<SceneObject> target;
        Vec3 euler{0.0f};
        Quat written{0, 0, 0, 0};  // what was last set; anything else was set by others
        bool touched = false;
    };

    int32_t bind(const Curve& curve, SceneObject& root, const AnimationClip& clip);
    void advance(Layer& l, float dt);
    void apply(Channel& c);
    void send_events();
    void sort_by_priority();
    void blend_group(size_t first, size_t end);

    std::vector<Layer> layers_;
    std::vector<size_t> order_;  // layer indices, highest priority first (stable)
    std::vector<int32_t> bindings_;  // channel of each layer's curves; -1 unbound
    std::vector<Channel> channels_;
    std::vector<RotationTarget> rotations_;
    std::vector<const AnimationEvent*> pending_;
    Ref<SceneObject> root_;
};

}  // namespace engine
