#pragma once
// The engine's random numbers: one seeded generator with a fixed algorithm
// (xoshiro256** seeded through splitmix64), so a seed gives the same sequence on every
// compiler and standard library. Floats are built from the generator's bits with plain
// arithmetic (no library distributions, no trigonometry).
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/math_types.h"

namespace engine {

// Two numbers that are not both integers.
template <class A, class B>
concept MixedRange = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
                     !(std::is_integral_v<A> && std::is_integral_v<B>);

class Random {
public:
    explicit Random(uint64_t seed = 0);
    // Restarts the sequence of the given seed.
    void seed(uint64_t seed);

    // The next 64 raw bits.
    uint64_t next_u64();
    // Uniform in [0, 1], both ends included (24-bit resolution).
    float value();
    // Uniform integer in [a, b). An empty or reversed range (b <= a) gives a. Unbiased.
    int range(int a, int b);
    // Uniform in [min(a,b), max(a,b)], both ends included; works with a > b too.
    float range(float a, float b);
    // Mixed arguments (an int and a float, or doubles) take the float range, as in the
    // engine the game was made with.
    template <class A, class B>
        requires MixedRange<A, B>
    float range(A a, B b) {
        return range(to_float(a), to_float(b));
    }
    // True with probability p (p <= 0 never, p >= 1 always).
    bool chance(float p);
    // Uniform point inside (or on) the unit sphere.
    Vec3 inside_unit_sphere();
    // Uniform point on the unit sphere (length 1).
    Vec3 on_unit_sphere();
    // Uniform point inside (or on) the unit circle.
    Vec2 inside_unit_circle();
    // Uniform random rotation (unit quaternion).
    Quat rotation();

private:
    // A double beyond the float range would be undefined to convert: saturate it.
    template <class T>
    static float to_float(T v) {
        if constexpr (std::is_floating_point_v<T> && sizeof(T) > sizeof(float)) {
            constexpr T kMax = static_cast<T>(std::numeric_limits<float>::max());
            if (v > kMax) return std::numeric_limits<float>::max();
            if (v < -kMax) return -std::numeric_limits<float>::max();
        }
        return static_cast<float>(v);
    }

    uint64_t s_[4];
    // Uniform in [-1, 1] with 24-bit resolution.
    float signed_unit();
};

}  // namespace engine
