/*
 * Turns recipe JSON into the Recipe that render() makes samples from. parse_recipe() reads the
 * top-level values, passes each layer to parse_layer(), which hands nested objects to the small
 * parsers, and then checks the limits that depend on several values together. Key lists and ranges
 * guard single values along the way, and a failure carries the JSON path where it occurred.
 * synthesise() joins parsing and rendering under one clip name.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/asset_error.h"
#include "engine/audio/recipe.h"
#include "engine/json_reader.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr NumberRange kSeconds{.lo = 0.0f, .hi = kMaxClipSeconds, .what = "a time in seconds"};
// The open lower end excludes 0, because rendering divides time by the layer's duration.
constexpr NumberRange kDuration{
    .lo = 0.0f, .hi = kMaxClipSeconds, .lo_open = true, .what = "a duration in seconds"};
constexpr NumberRange kFraction{.lo = 0.0f, .hi = 1.0f, .what = "a fraction"};
constexpr NumberRange kGain{.lo = 0.0f, .hi = 64.0f, .what = "a gain"};
// Stops at half the sample rate, 22050 Hz, the highest frequency the samples can carry. 0 is
// excluded because a sweep works with the ratio of its two ends.
constexpr NumberRange kFrequency{
    .lo = 0.0f, .hi = kRecipeSampleRate / 2.0f, .lo_open = true, .what = "a frequency in Hz"};
constexpr NumberRange kRate{.lo = 0.0f, .hi = 1000.0f, .lo_open = true, .what = "a rate in Hz"};
constexpr NumberRange kPeak{.lo = 0.0f, .hi = 1.0f, .lo_open = true, .what = "a peak level"};

std::optional<float> optional_number(const JsonObject& r, std::string_view key,
                                     const NumberRange& range) {
    if (!r.has(key)) return std::nullopt;
    return r.number(key, range);
}

ToneSource parse_tone(const JsonObject& r) {
    ToneSource t;
    // The choice is an index cast straight to Wave, so the list must keep the enum's order.
    t.wave = static_cast<Wave>(r.choice("wave", {"sine", "square", "saw", "triangle"}, 0));
    t.frequency = r.number("frequency", kFrequency);
    t.frequency_end = r.number("frequency_end", t.frequency, kFrequency);
    return t;
}

Envelope parse_envelope(const JsonObject& r) {
    Envelope e;
    e.attack = r.number("attack", 0.0f, kSeconds);
    e.decay = r.number("decay", 0.0f, kSeconds);
    // Read after the decay, which picks the default: 0 lets a struck sound die away, 1 holds a
    // sound without decay at full level.
    e.sustain = r.number("sustain", e.decay > 0.0f ? 0.0f : 1.0f, kFraction);
    e.release = r.number("release", 0.0f, kSeconds);
    return e;
}

Filter parse_filter(const JsonObject& r) {
    Filter f;
    // Compared rather than cast: FilterType begins with None, so its values are one above the
    // list's indices.
    f.type = r.choice("type", {"lowpass", "highpass"}, 0) == 0 ? FilterType::LowPass
                                                               : FilterType::HighPass;
    f.cutoff = r.number("cutoff", kFrequency);
    f.cutoff_end = r.number("cutoff_end", f.cutoff, kFrequency);
    f.poles = r.integer("poles", 1, 4, 1);
    return f;
}

RecipeLayer parse_layer(const json& value, const JsonWhere& where) {
    const JsonObject r(value, where,
                       {"tone", "noise", "duration", "start", "gain", "envelope", "filter", "am", "repeat"});
    RecipeLayer layer;
    if (r.has("tone") == r.has("noise"))
        where.fail("expected exactly one of \"tone\" or \"noise\"");
    if (r.has("tone")) {
        layer.source = parse_tone(
            JsonObject(r.get("tone"), r.at("tone"), {"wave", "frequency", "frequency_end"}));
    } else {
        const JsonObject n(r.get("noise"), r.at("noise"), {"colour"});
        layer.source =
            NoiseSource{static_cast<NoiseColour>(n.choice("colour", {"white", "brown"}, 0))};
    }
    layer.duration = r.number("duration", kDuration);
    layer.start = r.number("start", 0.0f, kSeconds);
    layer.gain = r.number("gain", 1.0f, kGain);
    if (r.has("envelope"))
        layer.envelope = parse_envelope(JsonObject(r.get("envelope"), r.at("envelope"),
                                                   {"attack", "decay", "sustain", "release"}));
    if (r.has("filter"))
        layer.filter = parse_filter(JsonObject(r.get("filter"), r.at("filter"),
                                               {"type", "cutoff", "cutoff_end", "poles"}));
    // Without this key the depth stays 0 and rendering skips modulation; an empty object means
    // full depth at 1 Hz.
    if (r.has("am")) {
        const JsonObject am(r.get("am"), r.at("am"), {"rate", "depth"});
        layer.am.rate = am.number("rate", 1.0f, kRate);
        layer.am.depth = am.number("depth", 1.0f, kFraction);
    }
    if (r.has("repeat")) {
        const JsonObject rep(r.get("repeat"), r.at("repeat"), {"count", "interval"});
        layer.repeat.count = rep.integer("count", 1, 1000, 1);
        layer.repeat.interval = rep.number("interval", 0.0f, kSeconds);
    }
    // The single ranges do not bound this: start 1, 3 plays 20 s apart and duration 2 are each
    // allowed, yet end at 1 + 2 * 20 + 2 = 43 s.
    if (layer.end() > kMaxClipSeconds)
        where.fail("expected a layer ending within 30 seconds, it ends at " +
                   format_number(layer.end()));
    return layer;
}

}  // namespace

Recipe parse_recipe(const json& value) {
    const JsonObject r(value, JsonWhere::root("", JsonPathStyle::Dollar),
                       {"description", "duration", "gain", "normalise", "seed", "loop_crossfade", "layers"});
    Recipe recipe;
    r.string("description", "");  // free text: only its type is checked
    recipe.duration = optional_number(r, "duration", kDuration);
    recipe.normalise = optional_number(r, "normalise", kPeak);
    recipe.gain = r.number("gain", 1.0f, kGain);
    // The upper limit is the largest 32-bit signed integer, so the cast to unsigned keeps the
    // value.
    recipe.seed = static_cast<uint32_t>(r.integer("seed", 0, 2147483647, 1));
    recipe.loop_crossfade = r.number("loop_crossfade", 0.0f, kSeconds);

    if (!r.has("layers") || !r.get("layers").is_array() || r.get("layers").empty())
        r.at("layers").fail("expected a non-empty array of layers");
    const json& layers = r.get("layers");
    for (size_t i = 0; i < layers.size(); ++i)
        recipe.layers.push_back(parse_layer(layers[i], r.at("layers") / i));

    // Same length rule as render(): an explicit duration wins, even when layers run on past it.
    float length = recipe.duration.value_or(0.0f);
    if (!recipe.duration)
        for (const auto& l : recipe.layers) length = std::max(length, l.end());
    if (length + recipe.loop_crossfade > kMaxClipSeconds)
        r.at("loop_crossfade").fail("expected the clip and its crossfade to fit in 30 seconds");
    // The tail is folded over the clip's first frames, so one longer than the clip would have no
    // head left to land on.
    if (recipe.loop_crossfade > length)
        r.at("loop_crossfade").fail(
            "expected a crossfade no longer than the clip (" + format_number(length) + " s)");
    return recipe;
}

AudioClip synthesise(const json& recipe, std::string name) {
    Recipe parsed;
    try {
        parsed = parse_recipe(recipe);
    } catch (const AssetError& e) {
        // Rethrown with the clip's name as the source; path and expectation stay the same.
        throw AssetError(name, e.json_path(), e.expected());
    }
    return render(parsed, std::move(name));
}

}  // namespace engine
