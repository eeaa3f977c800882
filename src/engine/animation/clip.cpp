#include "engine/animation/clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A frame that spans more passes than this (a tiny looping clip at a huge speed) fires
// the events of the first ones only.
constexpr int kMaxPassesPerAdvance = 64;

double wrap_into(double t, double period) {
    double r = std::fmod(t, period);
    if (r < 0) r += period;
    return r < period ? r : 0.0;  // r + period can round up to period
}

bool met(double u, double from, double to, bool forward, bool include_from) {
    if (u == from) return include_from;
    return forward ? u > from && u <= to : u < from && u >= to;
}

}  // namespace

void Curve::compute_slopes() {
    for (Keyframe& k : keys) k.slope = 0;
    for (size_t i = 1; i + 1 < keys.size(); ++i) {
        const float dt = keys[i + 1].time - keys[i - 1].time;
        if (dt > 0) keys[i].slope = (keys[i + 1].value - keys[i - 1].value) / dt;
    }
}

float Curve::sample(float time) const {
    if (keys.empty()) return 0;
    if (!(time > keys.front().time)) return keys.front().value;  // also catches NaN
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float h = b.time - a.time;
    if (interpolation == Interpolation::Step || !(h > 0)) return a.value;
    const float s = (time - a.time) / h;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    // Cubic Hermite: the basis functions weigh both values and both slopes.
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * h * a.slope +
           (3 * s2 - 2 * s3) * b.value + (s3 - s2) * h * b.slope;
}

double AnimationClip::wrap_playback(double t, WrapMode mode) const {
    const double len = length;
    if (!(len > 0)) return 0;
    switch (mode) {
        case WrapMode::Loop: return wrap_into(t, len);
        case WrapMode::PingPong: return wrap_into(t, 2 * len);
        case WrapMode::Once:
        case WrapMode::ClampForever: break;
    }
    return std::clamp(t, 0.0, len);
}

float AnimationClip::local_time(double t, WrapMode mode) const {
    const double len = length;
    if (!(len > 0)) return 0;
    const double r = wrap_playback(t, mode);
    return static_cast<float>(r <= len ? r : 2 * len - r);
}

void AnimationClip::crossed_events(WrapMode mode, double from, double to, bool include_from,
                                   std::vector<const AnimationEvent*>& out) const {
    if (events.empty() || from == to) return;
    const bool forward = to > from;
    const size_t n = events.size();
    const double len = length;
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0;

    if (!repeats) {  // one pass over [0, length]
        const double end = std::max(len, 0.0);
        const double a = std::clamp(from, 0.0, end), b = std::clamp(to, 0.0, end);
        for (size_t j = 0; j < n; ++j) {
            const AnimationEvent& e = events[forward ? j : n - 1 - j];
            if (met(e.time, a, b, forward, include_from)) out.push_back(&e);
        }
        return;
    }

    // Pass k covers playback times [k * length, (k + 1) * length]; odd passes of a
    // ping-pong run backwards through the clip.
    double first = std::floor(std::min(from, to) / len);
    double last = std::floor(std::max(from, to) / len);
    if (last - first >= kMaxPassesPerAdvance) {
        if (forward) last = first + (kMaxPassesPerAdvance - 1);
        else first = last - (kMaxPassesPerAdvance - 1);
    }
    const int passes = static_cast<int>(last - first) + 1;
    for (int i = 0; i < passes; ++i) {
        const double k = forward ? first + i : last - i;
        const bool reversed = mode == WrapMode::PingPong && std::fmod(k, 2.0) != 0;
        const bool ascending = forward != reversed;
        for (size_t j = 0; j < n; ++j) {
            const AnimationEvent& e = events[ascending ? j : n - 1 - j];
            // The turn points are met once, and counted in the forward passes.
            if (reversed && (e.time == 0 || e.time == length)) continue;
            const double u = reversed ? (k + 1) * len - e.time : k * len + e.time;
            if (met(u, from, to, forward, include_from)) out.push_back(&e);
        }
    }
}

}  // namespace engine
