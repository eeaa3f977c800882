#include "engine/random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

inline uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr uint32_t kMax24 = (1u << 24) - 1u;

}  // namespace

Random::Random(uint64_t s) { seed(s); }

void Random::seed(uint64_t s) {
    uint64_t x = s;
    for (auto& word : s_) word = splitmix64(x);
    // splitmix64 never yields four zero words, but keep the invariant explicit.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint64_t Random::next_u64() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

float Random::value() {
    const auto bits = static_cast<uint32_t>(next_u64() >> 40);     // 0 .. 2^24 - 1
    return static_cast<float>(bits) / static_cast<float>(kMax24);  // exact ends 0 and 1
}

float Random::signed_unit() {
    // 2k / (2^24 - 1) - 1 in exact steps: k = 0 gives -1, k = 2^24 - 1 gives 1.
    const auto bits = static_cast<uint32_t>(next_u64() >> 40);
    return static_cast<float>(static_cast<double>(bits) * 2.0 / kMax24 - 1.0);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Span in 64 bits: at most 2^32 - 1, so no overflow for any pair of ints.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Lemire's multiply-and-reject on 32 random bits: exactly uniform.
    uint64_t m = (next_u64() >> 32) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = static_cast<uint32_t>((uint64_t{1} << 32) % span);
        while (low < threshold) {
            m = (next_u64() >> 32) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float Random::range(float a, float b) {
    const float t = value();
    if (t == 1.0f) return b;
    // In double so that a span wider than the float range cannot overflow.
    const double r = a + (static_cast<double>(b) - a) * t;
    const float lo = std::min(a, b), hi = std::max(a, b);
    if (!(lo <= hi)) return a;  // NaN bounds
    return std::clamp(static_cast<float>(r), lo, hi);
}

bool Random::chance(float p) {
    if (!(p > 0.0f)) return false;
    if (p >= 1.0f) return true;
    return value() < p;
}

Vec3 Random::inside_unit_sphere() {
    for (;;) {
        const Vec3 v(signed_unit(), signed_unit(), signed_unit());
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vec3 Random::on_unit_sphere() {
    for (;;) {
        const Vec3 v(signed_unit(), signed_unit(), signed_unit());
        const float sq = glm::dot(v, v);
        if (sq <= 1.0f && sq > 1e-4f) return v / std::sqrt(sq);
    }
}

Vec2 Random::inside_unit_circle() {
    for (;;) {
        const Vec2 v(signed_unit(), signed_unit());
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Quat Random::rotation() {
    // A uniform point of the 4-ball, projected onto its sphere, is a uniform rotation.
    for (;;) {
        const float w = signed_unit(), x = signed_unit(), y = signed_unit(), z = signed_unit();
        const float sq = w * w + x * x + y * y + z * z;
        if (sq <= 1.0f && sq > 1e-4f) {
            const float inv = 1.0f / std::sqrt(sq);
            return Quat(w * inv, x * inv, y * inv, z * inv);
        }
    }
}

}  // namespace engine
