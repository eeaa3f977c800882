#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/audio/asset_error.h"
#include "engine/audio/recipe.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr float kNyquist = kRecipeSampleRate / 2.0f;

std::string format_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string join(std::initializer_list<std::string_view> words) {
    std::string out;
    for (auto w : words) out += (out.empty() ? "" : ", ") + std::string(w);
    return out;
}

[[noreturn]] void fail(const std::string& path, const std::string& expected) {
    throw AssetError("", path, expected);
}

// One JSON object of a recipe, read with its path so every error can name it.
class ObjectReader {
public:
    ObjectReader(const json& value, std::string path, std::initializer_list<std::string_view> keys)
        : value_(value), path_(std::move(path)) {
        if (!value.is_object())
            fail(path_, "expected an object, got " + std::string(value.type_name()));
        for (const auto& [key, _] : value.items()) {
            bool known = false;
            for (auto k : keys) known = known || k == key;
            if (!known) fail(at(key), "unknown key; expected one of: " + join(keys));
        }
    }

    std::string at(std::string_view key) const { return path_ + "." + std::string(key); }
    bool has(std::string_view key) const { return value_.contains(key); }
    const json& get(std::string_view key) const { return value_.at(key); }

    // A number in [lo, hi] (or (lo, hi] when lo_open); `what` names it in the message.
    std::optional<float> number(std::string_view key, float lo, float hi, bool lo_open,
                                std::string_view what) const {
        if (!has(key)) return std::nullopt;
        const json& v = get(key);
        const std::string range = std::string(lo_open ? "above " : "from ") + format_number(lo) +
                                  (lo_open ? " up to " : " to ") + format_number(hi);
        if (!v.is_number())
            fail(at(key), "expected " + std::string(what) + " (a number " + range + "), got " +
                              v.type_name());
        const double d = v.get<double>();
        if (d < lo || d > hi || (lo_open && d == lo))
            fail(at(key), "expected " + std::string(what) + " " + range + ", got " + v.dump());
        return static_cast<float>(d);
    }
    float number(std::string_view key, float lo, float hi, bool lo_open, std::string_view what,
                 float fallback) const {
        return number(key, lo, hi, lo_open, what).value_or(fallback);
    }

    float seconds(std::string_view key, float fallback) const {
        return number(key, 0.0f, kMaxClipSeconds, false, "a time in seconds", fallback);
    }
    float fraction(std::string_view key, float fallback) const {
        return number(key, 0.0f, 1.0f, false, "a fraction", fallback);
    }
    float gain(std::string_view key) const {
        return number(key, 0.0f, 64.0f, false, "a gain", 1.0f);
    }
    float frequency(std::string_view key, float fallback) const {
        return number(key, 0.0f, kNyquist, true, "a frequency in Hz", fallback);
    }

    int integer(std::string_view key, long long lo, long long hi, int fallback) const {
        if (!has(key)) return fallback;
        const json& v = get(key);
        const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
        if (!v.is_number_integer())
            fail(at(key), "expected a whole number " + range + ", got " + v.dump());
        const bool too_big = v.is_number_unsigned() &&
                             v.get<unsigned long long>() > static_cast<unsigned long long>(hi);
        if (too_big || v.get<long long>() < lo || v.get<long long>() > hi)
            fail(at(key), "expected a whole number " + range + ", got " + v.dump());
        return static_cast<int>(v.get<long long>());
    }

    // Index into `options` of the string at `key`.
    size_t choice(std::string_view key, std::initializer_list<std::string_view> options,
                  size_t fallback) const {
        if (!has(key)) return fallback;
        const json& v = get(key);
        if (v.is_string()) {
            size_t i = 0;
            for (auto o : options) {
                if (o == v.get_ref<const std::string&>()) return i;
                ++i;
            }
        }
        fail(at(key), "expected one of: " + join(options) + ", got " + v.dump());
    }

private:
    const json& value_;
    std::string path_;
};

ToneSource parse_tone(const ObjectReader& r) {
    ToneSource t;
    t.wave = static_cast<Wave>(r.choice("wave", {"sine", "square", "saw", "triangle"}, 0));
    if (!r.has("frequency")) fail(r.at("frequency"), "expected a frequency in Hz (required)");
    t.frequency = r.frequency("frequency", 0.0f);
    t.frequency_end = r.frequency("frequency_end", t.frequency);
    return t;
}

Envelope parse_envelope(const ObjectReader& r) {
    Envelope e;
    e.attack = r.seconds("attack", 0.0f);
    e.decay = r.seconds("decay", 0.0f);
    e.sustain = r.fraction("sustain", e.decay > 0.0f ? 0.0f : 1.0f);
    e.release = r.seconds("release", 0.0f);
    return e;
}

Filter parse_filter(const ObjectReader& r) {
    Filter f;
    f.type = r.choice("type", {"lowpass", "highpass"}, 0) == 0 ? FilterType::LowPass
                                                               : FilterType::HighPass;
    if (!r.has("cutoff")) fail(r.at("cutoff"), "expected a cutoff frequency in Hz (required)");
    f.cutoff = r.frequency("cutoff", 0.0f);
    f.cutoff_end = r.frequency("cutoff_end", f.cutoff);
    f.poles = r.integer("poles", 1, 4, 1);
    return f;
}

RecipeLayer parse_layer(const json& value, const std::string& path) {
    const ObjectReader r(
        value, path,
        {"tone", "noise", "duration", "start", "gain", "envelope", "filter", "am", "repeat"});
    RecipeLayer layer;
    if (r.has("tone") == r.has("noise"))
        fail(path, "expected exactly one of \"tone\" or \"noise\"");
    if (r.has("tone")) {
        layer.source = parse_tone(
            ObjectReader(r.get("tone"), r.at("tone"), {"wave", "frequency", "frequency_end"}));
    } else {
        const ObjectReader n(r.get("noise"), r.at("noise"), {"colour"});
        layer.source =
            NoiseSource{static_cast<NoiseColour>(n.choice("colour", {"white", "brown"}, 0))};
    }
    const auto duration =
        r.number("duration", 0.0f, kMaxClipSeconds, true, "a duration in seconds");
    if (!duration) fail(r.at("duration"), "expected a duration in seconds (required)");
    layer.duration = *duration;
    layer.start = r.seconds("start", 0.0f);
    layer.gain = r.gain("gain");
    if (r.has("envelope"))
        layer.envelope = parse_envelope(ObjectReader(r.get("envelope"), r.at("envelope"),
                                                     {"attack", "decay", "sustain", "release"}));
    if (r.has("filter"))
        layer.filter = parse_filter(ObjectReader(r.get("filter"), r.at("filter"),
                                                 {"type", "cutoff", "cutoff_end", "poles"}));
    if (r.has("am")) {
        const ObjectReader am(r.get("am"), r.at("am"), {"rate", "depth"});
        layer.am.rate = am.number("rate", 0.0f, 1000.0f, true, "a rate in Hz", 1.0f);
        layer.am.depth = am.fraction("depth", 1.0f);
    }
    if (r.has("repeat")) {
        const ObjectReader rep(r.get("repeat"), r.at("repeat"), {"count", "interval"});
        layer.repeat.count = rep.integer("count", 1, 1000, 1);
        layer.repeat.interval = rep.seconds("interval", 0.0f);
    }
    if (layer.end() > kMaxClipSeconds)
        fail(path,
             "expected a layer ending within 30 seconds, it ends at " + format_number(layer.end()));
    return layer;
}

}  // namespace

Recipe parse_recipe(const json& value) {
    const ObjectReader r(
        value, "$",
        {"description", "duration", "gain", "normalise", "seed", "loop_crossfade", "layers"});
    Recipe recipe;
    if (r.has("description") && !r.get("description").is_string())
        fail(r.at("description"), "expected a string, got " + r.get("description").dump());
    recipe.duration = r.number("duration", 0.0f, kMaxClipSeconds, true, "a duration in seconds");
    recipe.normalise = r.number("normalise", 0.0f, 1.0f, true, "a peak level");
    recipe.gain = r.gain("gain");
    recipe.seed = static_cast<uint32_t>(r.integer("seed", 0, 2147483647, 1));
    recipe.loop_crossfade = r.seconds("loop_crossfade", 0.0f);

    if (!r.has("layers") || !r.get("layers").is_array() || r.get("layers").empty())
        fail(r.at("layers"), "expected a non-empty array of layers");
    const json& layers = r.get("layers");
    for (size_t i = 0; i < layers.size(); ++i)
        recipe.layers.push_back(
            parse_layer(layers[i], r.at("layers") + "[" + std::to_string(i) + "]"));

    float length = recipe.duration.value_or(0.0f);
    if (!recipe.duration)
        for (const auto& l : recipe.layers) length = std::max(length, l.end());
    if (length + recipe.loop_crossfade > kMaxClipSeconds)
        fail(r.at("loop_crossfade"), "expected the clip and its crossfade to fit in 30 seconds");
    if (recipe.loop_crossfade > length)
        fail(r.at("loop_crossfade"),
             "expected a crossfade no longer than the clip (" + format_number(length) + " s)");
    return recipe;
}

AudioClip synthesise(const json& recipe, std::string name) {
    Recipe parsed;
    try {
        parsed = parse_recipe(recipe);
    } catch (const AssetError& e) {
        throw AssetError(name, e.json_path(), e.expected());
    }
    return render(parsed, std::move(name));
}

}  // namespace engine
