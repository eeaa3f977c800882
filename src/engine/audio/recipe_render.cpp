#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/recipe.h"

namespace engine {
namespace {

constexpr float kRate = static_cast<float>(kRecipeSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Recipes made in code skip parsing, so the few values that could break indexing or
// conversions are guarded here too.
size_t to_frames(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    return static_cast<size_t>(std::lround(std::min(seconds, kMaxClipSeconds) * kRate));
}

// xorshift32: tiny and gives the same samples on every platform and standard library.
class NoiseGenerator {
public:
    explicit NoiseGenerator(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    float white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

uint32_t layer_seed(uint32_t seed, size_t layer) {
    uint32_t h = seed * 0x9E3779B1u + static_cast<uint32_t>(layer) * 0x85EBCA6Bu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    return h ^ (h >> 15);
}

// Exponential glide from a to b as u goes 0..1.
float sweep(float a, float b, float u) {
    return a == b || a <= 0.0f || b <= 0.0f ? a : a * std::pow(b / a, u);
}

float wave_value(Wave wave, float phase) {  // phase in [0, 1)
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Triangle:
            return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    }
    return 0.0f;
}

float envelope_before_release(const Envelope& e, float t) {
    if (t < e.attack) return t / e.attack;  // t < attack implies attack > 0
    if (e.decay <= 0.0f) return e.sustain;
    // Reaches the sustain level to within -60 dB after `decay` seconds.
    return e.sustain + (1.0f - e.sustain) * std::pow(0.001f, (t - e.attack) / e.decay);
}

float envelope_at(const Envelope& e, float t, float duration) {
    const float release_start = std::max(0.0f, duration - e.release);
    if (t < release_start || e.release <= 0.0f) return envelope_before_release(e, t);
    return envelope_before_release(e, release_start) * std::max(0.0f, (duration - t) / e.release);
}

// One-pole sections in series; a high-pass section keeps what its low-pass removes.
class OnePoleChain {
public:
    explicit OnePoleChain(const Filter& f) : filter_(f), fixed_(coefficient(f.cutoff)) {
        filter_.poles = std::clamp(f.poles, 1, 4);
    }
    float process(float x, float u) {
        if (filter_.type == FilterType::None) return x;
        const float a = filter_.cutoff == filter_.cutoff_end
                            ? fixed_
                            : coefficient(sweep(filter_.cutoff, filter_.cutoff_end, u));
        for (int i = 0; i < filter_.poles; ++i) {
            float& lp = state_[static_cast<size_t>(i)];
            lp += a * (x - lp);
            x = filter_.type == FilterType::LowPass ? lp : x - lp;
        }
        return x;
    }

private:
    static float coefficient(float cutoff) { return 1.0f - std::exp(-kTwoPi * cutoff / kRate); }

    Filter filter_;
    float fixed_;
    float state_[4] = {};
};

// Adds one play of the layer, starting at frame `offset`, into `out`.
void render_once(const RecipeLayer& layer, NoiseGenerator& noise, size_t offset,
                 std::vector<float>& out) {
    const auto* tone = std::get_if<ToneSource>(&layer.source);
    const auto* noise_source = std::get_if<NoiseSource>(&layer.source);
    OnePoleChain filter(layer.filter);
    float phase = 0.0f;
    float brown = 0.0f;
    const size_t frames = to_frames(layer.duration);  // 0 unless duration > 0
    for (size_t i = 0; i < frames && offset + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = t / layer.duration;  // duration > 0 by parsing
        float x;
        if (tone) {
            x = wave_value(tone->wave, phase);
            phase += sweep(tone->frequency, tone->frequency_end, u) / kRate;
            phase -= std::floor(phase);
        } else {
            x = noise.white();
            if (noise_source->colour == NoiseColour::Brown) {
                brown = (brown + 0.02f * x) / 1.02f;  // leaky integrator: -6 dB per octave
                x = 3.5f * brown;                     // back to about unit level
            }
        }
        x = filter.process(x, u);
        if (layer.am.depth > 0.0f)
            x *= 1.0f - layer.am.depth * (0.5f - 0.5f * std::cos(kTwoPi * layer.am.rate * t));
        out[offset + i] += x * envelope_at(layer.envelope, t, layer.duration) * layer.gain;
    }
}

// Folds the tail past `length` over the head with an equal-power fade, so that the last
// frame runs on into the first one.
void fold_loop_tail(std::vector<float>& samples, size_t length) {
    const size_t fade = samples.size() - length;
    for (size_t i = 0; i < fade; ++i) {
        const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade) *
                        (std::numbers::pi_v<float> / 2.0f);
        samples[i] = samples[i] * std::sin(w) + samples[length + i] * std::cos(w);
    }
    samples.resize(length);
}

}  // namespace

AudioClip render(const Recipe& recipe, std::string name) {
    float length = recipe.duration.value_or(0.0f);
    if (!recipe.duration)
        for (const auto& layer : recipe.layers) length = std::max(length, layer.end());
    const size_t frames = to_frames(length);

    AudioClip clip;
    clip.name = std::move(name);
    clip.sample_rate = kRecipeSampleRate;
    clip.channels = 1;
    clip.samples.assign(frames + to_frames(recipe.loop_crossfade), 0.0f);

    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const RecipeLayer& layer = recipe.layers[i];
        NoiseGenerator noise(layer_seed(recipe.seed, i));
        for (int k = 0; k < layer.repeat.count; ++k)
            render_once(layer, noise,
                        to_frames(layer.start + static_cast<float>(k) * layer.repeat.interval),
                        clip.samples);
    }
    if (clip.samples.size() > frames) fold_loop_tail(clip.samples, frames);

    float scale = recipe.gain;
    if (recipe.normalise) {
        float peak = 0.0f;
        for (float s : clip.samples) peak = std::max(peak, std::abs(s));
        if (peak > 0.0f) scale *= *recipe.normalise / peak;
    }
    for (float& s : clip.samples) s = std::clamp(s * scale, -1.0f, 1.0f);
    return clip;
}

}  // namespace engine
