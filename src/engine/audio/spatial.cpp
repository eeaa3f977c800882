// The pure gain rules of mixer.h: distance roll-off, pan and the channel gains.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/mixer.h"

namespace engine {
namespace {
// Also maps NaN to 0, so a bad scene value cannot reach the output.
float clamp01(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }
}  // namespace

float attenuation(const SourceParams& source, Vec3 listener_position) {
    // Past max_distance the level stays where it was there (a NaN maximum is ignored).
    const float distance = std::min(glm::length(source.position - listener_position), source.max_distance);
    float rolled_off = 1.0f;
    if (distance > source.min_distance)  // so distance > 0 here unless min < 0
        rolled_off = clamp01(source.min_distance / distance);
    const float blend = clamp01(source.spatial_blend);
    return 1.0f + (rolled_off - 1.0f) * blend;
}

float pan(Vec3 source_position, const AudioListener& listener) {
    const Vec3 to_source = source_position - listener.position;
    const float distance = glm::length(to_source);
    if (!(distance > 1e-5f)) return 0.0f;
    const Vec3 right = listener.rotation * Vec3(1.0f, 0.0f, 0.0f);
    const float right_length = glm::length(right);  // not 1 for an unnormalised rotation
    if (!(right_length > 1e-6f)) return 0.0f;
    const float p = glm::dot(to_source, right) / (distance * right_length);
    return p > -1.0f ? (p < 1.0f ? p : 1.0f) : -1.0f;
}

ChannelGains gains(const SourceParams& source, const AudioListener& listener) {
    const float level =
        clamp01(source.volume) * clamp01(listener.volume) * attenuation(source, listener.position);
    const float p = pan(source.position, listener) * clamp01(source.spatial_blend);
    const float angle = (p + 1.0f) * (std::numbers::pi_v<float> / 4.0f);
    return {level * std::cos(angle), level * std::sin(angle)};
}

bool paused_by(const SourceParams& source, const AudioListener& listener) {
    return listener.paused && !source.ignore_listener_pause;
}

}  // namespace engine
