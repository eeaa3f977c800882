#pragma once
#include <cstdint>

namespace engine {

// Frame and physics timing. Inside physics hooks delta() is the physics step.
class Time {
public:
    static constexpr float physics_step = 0.02f;
    static constexpr float max_frame_time = 1.0f / 3.0f;

    float delta() const { return in_physics_ ? physics_step : delta_; }
    float unscaled_delta() const { return unscaled_delta_; }
    double time() const { return time_; }            // scaled seconds since start
    double real_time() const { return real_time_; }  // real seconds since start
    float scale() const { return scale_; }
    void set_scale(float s) { scale_ = s > 0 && s == s ? s : 0.0f; }
    uint64_t frame_count() const { return frames_; }
    bool in_physics_step() const { return in_physics_; }

private:
    friend class World;
    float delta_ = 0;
    float unscaled_delta_ = 0;
    double time_ = 0;
    double real_time_ = 0;
    float scale_ = 1;
    uint64_t frames_ = 0;
    bool in_physics_ = false;
    double accumulator_ = 0;
};

}  // namespace engine
