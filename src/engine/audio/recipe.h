#pragma once
// Sounds are made at load from small JSON recipes: layers of tones and noise, each
// shaped by an envelope, a filter and optional amplitude modulation, summed.
//
// {
//   "description": "free text",       optional
//   "duration": 2.0,                  optional clip length; default: where the last layer ends
//   "gain": 1.0,                      master gain, applied after normalisation
//   "normalise": 0.9,                 optional: scale so the peak is this (0, 1]
//   "seed": 7,                        noise seed (default 1); same recipe, same samples
//   "loop_crossfade": 0.05,           optional: fold this much tail into the head so the
//                                     clip loops without a click
//   "layers": [{
//     "tone": {"wave": "sine|square|saw|triangle", "frequency": 440, "frequency_end": 880},
//     or "noise": {"colour": "white|brown"},
//     "duration": 0.5,                required, seconds
//     "start": 0.0,                   offset in the clip
//     "gain": 1.0,
//     "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.5, "release": 0.1},
//                                     sustain defaults to 0 when there is a decay, else 1
//     "filter": {"type": "lowpass|highpass", "cutoff": 2000, "cutoff_end": 200, "poles": 2},
//     "am": {"rate": 12, "depth": 0.8},
//     "repeat": {"count": 3, "interval": 0.1}
//   }]
// }
//
// Sweeps (frequency_end, cutoff_end) are exponential over the layer's duration, so they
// sound even. The decay falls exponentially towards the sustain level, reaching it (to
// -60 dB) after `decay` seconds, like a struck or burst sound; attack and release are
// linear, the release ending at the layer's end. The filter is one pole per `poles`
// (6 dB per octave each). AM scales the layer between 1 and 1 - depth at `rate` Hz.
// Times are 0..30 s; a clip is at most 30 s. Parsing is strict: an unknown key, a value
// of the wrong type or out of range throws AssetError naming the JSON path.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/clip.h"

namespace engine {

inline constexpr int kRecipeSampleRate = 44100;
inline constexpr float kMaxClipSeconds = 30.0f;

enum class Wave { Sine, Square, Saw, Triangle };
enum class NoiseColour { White, Brown };
enum class FilterType { None, LowPass, HighPass };

struct ToneSource {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float frequency_end = 440.0f;
};
struct NoiseSource {
    NoiseColour colour = NoiseColour::White;
};
struct Envelope {
    float attack = 0.0f, decay = 0.0f, sustain = 1.0f, release = 0.0f;
};
struct Filter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f, cutoff_end = 1000.0f;
    int poles = 1;
};
struct Modulation {
    float rate = 0.0f, depth = 0.0f;
};
struct Repeat {
    int count = 1;
    float interval = 0.0f;
};

struct RecipeLayer {
    std::variant<ToneSource, NoiseSource> source;
    float duration = 0.0f;
    float start = 0.0f;
    float gain = 1.0f;
    Envelope envelope;
    Filter filter;
    Modulation am;
    Repeat repeat;
    float end() const {
        return start + static_cast<float>(repeat.count - 1) * repeat.interval + duration;
    }
};

struct Recipe {
    std::vector<RecipeLayer> layers;
    std::optional<float> duration;
    std::optional<float> normalise;
    float gain = 1.0f;
    uint32_t seed = 1;
    float loop_crossfade = 0.0f;
};

Recipe parse_recipe(const nlohmann::json& recipe);  // throws AssetError
AudioClip render(const Recipe& recipe, std::string name);
// parse_recipe then render; the error's source is `name`.
AudioClip synthesise(const nlohmann::json& recipe, std::string name);

}  // namespace engine
