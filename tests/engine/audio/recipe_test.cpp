/*
 * Tests the synthesiser that turns JSON recipes into audio clips, and the loader that builds a
 * clip library from a folder of them. Small measuring helpers reduce samples to a peak, a level
 * over a time window and a rate of sign changes, and the tests compare those with values worked
 * out from the recipe. One group measures the shipped clips, the next build tiny recipes for one
 * feature at a time, and the last check that bad input raises an error naming its source, JSON
 * path and expectation.
 */
#include "engine/audio/recipe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/asset_error.h"
#include "engine/audio/clip.h"

namespace engine {
namespace {

using nlohmann::json;
constexpr float kRate = 44100.0f;

// Rounds down to a whole frame; 0.1 s is frame 4410.
size_t frame_at(float seconds) { return static_cast<size_t>(seconds * kRate); }

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

// The end of the window is cut to the clip, and an empty window gives 0 instead of dividing by
// zero. A window wholly past the end therefore reads the same as silence.
float rms(const std::vector<float>& s, float from, float to) {
    double sum = 0.0;
    const size_t a = frame_at(from), b = std::min(frame_at(to), s.size());
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return b > a ? static_cast<float>(std::sqrt(sum / double(b - a))) : 0.0f;
}

// Sign changes per second, i.e. twice the frequency of a clean tone.
float crossing_rate(const std::vector<float>& s, float from, float to) {
    // Zero counts as positive, so a silent stretch adds no crossings. The division uses the
    // requested window, not a shortened one, so the window should lie inside the clip. A 441 Hz
    // tone gives about 882 per second.
    int crossings = 0;
    const size_t a = frame_at(from), b = std::min(frame_at(to), s.size());
    for (size_t i = a + 1; i < b; ++i) crossings += (s[i] >= 0.0f) != (s[i - 1] >= 0.0f);
    return static_cast<float>(crossings) / (to - from);
}

// The text is parsed before synthesis, so malformed JSON fails in the parser and not as an
// AssetError.
AudioClip make(const std::string& recipe) { return synthesise(json::parse(recipe), "test"); }

// Loads the shipped recipes once for the whole suite, since synthesis is repeated work; the tests
// share the library and only read it.
class RecipeShipped : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = new ClipLibrary(load_clip_recipes(SEPAR_ASSET_DIR "/clips"));
    }
    static void TearDownTestSuite() { delete library_; }
    // A missing clip throws with its name, which fails the test without dereferencing null. The
    // returned reference relies on the library holding the clip until the suite is torn down.
    static const AudioClip& clip(const char* name) {
        auto c = library_->find(name);
        if (!c) throw std::runtime_error(std::string("no clip ") + name);
        return *c;
    }
    static ClipLibrary* library_;
};
ClipLibrary* RecipeShipped::library_ = nullptr;

TEST_F(RecipeShipped, EveryGameSoundIsThereWithItsLengthAndPeak) {
    struct Case {
        const char* name;
        float length;  // 0: only check it exists and is short enough to be a one-shot
        float peak;
    };
    const Case cases[] = {
        {"explosion", 3.0f, 0.95f},      {"explosion_big", 5.0f, 0.98f},
        {"gunshot", 0.3f, 0.95f},        {"rocket_launch", 2.0f, 0.9f},
        {"missile_launch", 2.53f, 0.9f}, {"heli_rotor", 1.0f, 0.85f},
        {"jet_engine", 2.0f, 0.85f},     {"tank_engine", 1.0f, 0.85f},
        {"warning_beep", 0.65f, 0.6f},   {"type_key", 0.03f, 0.5f},
        {"ui_click", 0.04f, 0.45f},      {"coin", 0.43f, 0.7f},
        {"hit_brick", 0.09f, 0.6f},      {"ball_bounce", 0.12f, 0.6f},
        {"alarm", 1.0f, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip& clip = RecipeShipped::clip(c.name);
        EXPECT_EQ(clip.name, c.name);
        EXPECT_NEAR(clip.length(), c.length, 0.001f);
        EXPECT_NEAR(peak(clip.samples), c.peak, 1e-4f);
    }
}

TEST_F(RecipeShipped, SoundsHaveTheirCharacter) {
    const auto& explosion = clip("explosion").samples;
    // 1000 sign changes per second correspond to about 500 Hz.
    EXPECT_LT(crossing_rate(explosion, 0.3f, 2.0f), 1000.0f) << "rumble should be low-passed";
    EXPECT_GT(rms(explosion, 1.0f, 1.5f), 0.1f * rms(explosion, 0.0f, 0.5f)) << "slow decay";

    const auto& gunshot = clip("gunshot").samples;
    EXPECT_LT(rms(gunshot, 0.1f, 0.3f), 0.05f * rms(gunshot, 0.0f, 0.03f)) << "fast decay";

    const auto& coin = clip("coin").samples;  // two rising notes
    // Half the crossing rate is the pitch. The two windows leave out the stretch from 0.07 to 0.12
    // s, so neither mixes the two notes.
    EXPECT_NEAR(crossing_rate(coin, 0.01f, 0.07f) / 2.0f, 988.0f, 30.0f);
    EXPECT_NEAR(crossing_rate(coin, 0.12f, 0.3f) / 2.0f, 1319.0f, 30.0f);

    const auto& beep = clip("warning_beep").samples;  // three pulses with gaps
    for (float pulse : {0.05f, 0.3f, 0.55f}) EXPECT_GT(rms(beep, pulse, pulse + 0.05f), 0.3f);
    // Exactly zero, not merely quiet: the pulses must have ended completely before each gap.
    for (float gap : {0.17f, 0.42f}) EXPECT_EQ(rms(beep, gap, gap + 0.05f), 0.0f);

    const auto& rotor = clip("heli_rotor").samples;  // blade thumps at 12 Hz
    // A beat is 0.083 s, and each window reaches an eighth of a beat to either side, a quarter of
    // a beat in all. One set is centred on the thumps and the other halfway between them.
    const float beat = 1.0f / 12, eighth = beat / 8;
    float thumps = 0.0f, between = 0.0f;
    // Starts at 1 because the window around beat 0 would begin at a negative time, which cannot
    // become a frame index. The last window ends near 0.885 s, inside the one-second clip.
    for (int k = 1; k < 11; ++k) {
        thumps += rms(rotor, k * beat - eighth, k * beat + eighth);
        between += rms(rotor, (k + 0.5f) * beat - eighth, (k + 0.5f) * beat + eighth);
    }
    EXPECT_GT(thumps, 2.5f * between);
}

TEST(RecipeTone, WaveformsHaveTheirPitchAndLevel) {
    struct Case {
        const char* wave;
        float rms;
    };
    // The levels are the textbook ones for full-scale waves: 0.707 for a sine, 1 for a square, and
    // 0.577 for both saw and triangle.
    for (const Case c : {Case{"sine", std::sqrt(0.5f)}, Case{"square", 1.0f},
                         Case{"saw", std::sqrt(1.0f / 3)}, Case{"triangle", std::sqrt(1.0f / 3)}}) {
        SCOPED_TRACE(c.wave);
        // The nested braces build an object whose "layers" is an array with one layer object;
        // removing a pair would change an array into an object. At 441 Hz a cycle is exactly 100
        // frames.
        const json recipe = {
            {"layers", {{{"tone", {{"wave", c.wave}, {"frequency", 441}}}, {"duration", 1.0}}}}};
        const AudioClip clip = synthesise(recipe, "tone");
        EXPECT_EQ(clip.samples.size(), 44100u);
        EXPECT_NEAR(rms(clip.samples, 0.0f, 1.0f), c.rms, 0.01f);
        EXPECT_NEAR(crossing_rate(clip.samples, 0.0f, 1.0f) / 2.0f, 441.0f, 2.0f);
    }
}

TEST(RecipeTone, FrequencySweepsExponentially) {
    const AudioClip clip = make(R"({"layers": [{"tone": {"frequency": 200, "frequency_end": 800},
                                                "duration": 2.0}]})");
    // The pitch is 200 * 4^(t/2). The middle of this window, 0.05 s, gives 207 Hz, 1 s gives 400
    // Hz where a linear sweep would give 500, and 1.95 s gives about 772 Hz.
    EXPECT_NEAR(crossing_rate(clip.samples, 0.0f, 0.1f) / 2.0f, 207.0f, 10.0f);
    EXPECT_NEAR(crossing_rate(clip.samples, 0.95f, 1.05f) / 2.0f, 400.0f, 10.0f);  // midway
    EXPECT_NEAR(crossing_rate(clip.samples, 1.9f, 2.0f) / 2.0f, 772.0f, 20.0f);
}

// A square wave is always +-1, so its magnitude reads the gain curve directly.
TEST(RecipeShape, EnvelopeModulationAndGainShapeTheLevel) {
    struct Case {
        const char* shaping;
        std::vector<std::pair<float, float>> level_at;  // seconds, expected |sample|
    };
    // In the first row the attack is linear, so 0.05 s is at 0.5. The decay is exponential and
    // falls to a thousandth over its length, so halfway it has 0.0316 of the distance left above
    // the sustain. The release takes the last 0.2 s of the duration, so 0.9 s is at half the
    // sustain, 0.25. Modulation starts at full level and dips to 1 - depth half a period later; at
    // rate 10 and depth 0.5 that is 0.5 at 0.05 s, and 0.75 at 0.075 s.
    const Case cases[] = {
        {R"("envelope": {"attack": 0.1, "decay": 0.2, "sustain": 0.5, "release": 0.2})",
         {{0.05f, 0.5f},
          {0.1f, 1.0f},
          {0.2f, 0.5f + 0.5f * 0.0316f},
          {0.5f, 0.5f},
          {0.9f, 0.25f},
          {0.999f, 0.0f}}},
        {R"("envelope": {"decay": 0.5})", {{0.0f, 1.0f}, {0.25f, 0.0316f}, {0.75f, 0.0f}}},
        {R"("am": {"rate": 10, "depth": 1})", {{0.0f, 1.0f}, {0.05f, 0.0f}, {0.1f, 1.0f}}},
        {R"("am": {"rate": 10, "depth": 0.5})", {{0.05f, 0.5f}, {0.075f, 0.75f}}},
        {R"("gain": 0.25)", {{0.5f, 0.25f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shaping);
        // The shaping text is pasted into the layer after a comma, so each table entry must be a
        // bare key and value without a comma of its own.
        const AudioClip clip = make(R"({"layers": [{"tone": {"wave": "square", "frequency": 100},
                                        "duration": 1.0, )" +
                                    std::string(c.shaping) + "}]}");
        for (auto [t, level] : c.level_at)
            EXPECT_NEAR(std::abs(clip.samples[frame_at(t)]), level, 0.005f) << "at " << t << " s";
    }
}

TEST(RecipeShape, RepeatsAndStartPlaceTheLayer) {
    const AudioClip clip = make(R"({"layers": [{"tone": {"wave": "square", "frequency": 100},
        "duration": 0.1, "start": 0.1, "repeat": {"count": 3, "interval": 0.3}}]})");
    // The last of three copies starts at 0.1 + 2 * 0.3 = 0.7 s and lasts 0.1 s, so the clip ends
    // at 0.8 s.
    EXPECT_NEAR(clip.length(), 0.8f, 1e-4f);
    for (float on : {0.1f, 0.4f, 0.7f}) EXPECT_NEAR(rms(clip.samples, on, on + 0.1f), 1.0f, 0.01f);
    for (float off : {0.0f, 0.2f, 0.5f}) EXPECT_EQ(rms(clip.samples, off, off + 0.1f), 0.0f);
}

TEST(RecipeFilter, LowPassAndHighPassRemoveTheirBands) {
    // A filter argument has to begin with its own comma, because it is inserted straight after the
    // duration; an empty one leaves the noise unfiltered.
    auto noise = [](const char* colour, const char* filter) {
        return make(R"({"layers": [{"noise": {"colour": ")" + std::string(colour) +
                    R"("}, "duration": 1.0)" + filter + "}]}")
            .samples;
    };
    const auto white = noise("white", "");
    const auto brown = noise("brown", "");
    const float white_rms = rms(white, 0.0f, 1.0f), brown_rms = rms(brown, 0.0f, 1.0f);

    const auto low = noise("white", R"(, "filter": {"type": "lowpass", "cutoff": 500})");
    // Measured from 0.1 s on, which leaves the filter's first moments out of the comparison.
    EXPECT_LT(rms(low, 0.1f, 1.0f), 0.3f * white_rms);
    EXPECT_LT(crossing_rate(low, 0.1f, 1.0f), 0.3f * crossing_rate(white, 0.1f, 1.0f));

    // The same cutoff with a second pole has to remove clearly more than one pole does.
    const auto two_poles =
        noise("white", R"(, "filter": {"type": "lowpass", "cutoff": 500, "poles": 2})");
    EXPECT_LT(rms(two_poles, 0.1f, 1.0f), 0.8f * rms(low, 0.1f, 1.0f));

    // Brown noise has most of its energy at low frequencies, so a high-pass takes away most of the
    // level and raises the crossing rate.
    const auto high = noise("brown", R"(, "filter": {"type": "highpass", "cutoff": 2000})");
    EXPECT_LT(rms(high, 0.1f, 1.0f), 0.3f * brown_rms);
    EXPECT_GT(crossing_rate(high, 0.1f, 1.0f), 3.0f * crossing_rate(brown, 0.1f, 1.0f));

    const auto closing =
        noise("white", R"(, "filter": {"type": "lowpass", "cutoff": 8000, "cutoff_end": 100})");
    // The cutoff falls from 8000 to 100 Hz over the layer, so the first tenth of a second must
    // change sign far more often than the last.
    EXPECT_GT(crossing_rate(closing, 0.0f, 0.1f), 5.0f * crossing_rate(closing, 0.9f, 1.0f));
}

TEST(RecipeLevel, NormaliseThenMasterGain) {
    const std::string square =
        R"({"tone": {"wave": "square", "frequency": 100}, "duration": 0.1, "gain": 0.3})";
    const std::string layers = R"("layers": [)" + square + "," + square + "]";
    // The level text goes before "layers" and so needs a trailing comma, or must be empty.
    auto peak_of = [&](const char* level) {
        return peak(make("{" + std::string(level) + layers + "}").samples);
    };
    // Two identical square waves in step add up to 0.3 + 0.3 = 0.6. Normalising raises that to 0.8
    // and the master gain then halves it to 0.4, which shows the order; the other order would end
    // at 0.8. A gain of 3 alone would reach 1.8 and is limited to 1.
    EXPECT_NEAR(peak_of(""), 0.6f, 1e-5f);  // layers sum
    EXPECT_NEAR(peak_of(R"("normalise": 0.8,)"), 0.8f, 1e-5f);
    EXPECT_NEAR(peak_of(R"("normalise": 0.8, "gain": 0.5,)"), 0.4f, 1e-5f);
    EXPECT_NEAR(peak_of(R"("gain": 3,)"), 1.0f, 1e-6f);  // clipped, never past full scale
}

TEST(RecipeLoop, CrossfadeJoinsTheEndToTheStart) {
    // The layer lasts 0.55 s, the duration plus the crossfade, so there is material past the end
    // to blend with the start. The clip itself stays 0.5 s long.
    const char* recipe = R"({"duration": 0.5, "loop_crossfade": 0.05, "layers": [
        {"noise": {"colour": "brown"}, "duration": 0.55}]})";
    const auto s = make(recipe).samples;
    ASSERT_EQ(s.size(), frame_at(0.5f));
    float largest_step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    // Looping puts the first sample right after the last, so that jump may be no larger than the
    // largest step between neighbours inside the clip.
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
}

TEST(RecipeNoise, IsDeterministicAndSeeded) {
    // Used as a printf format, so a literal percent sign in it would need doubling. The filled-in
    // text must also fit the 256-byte buffer below, or it is cut and no longer parses.
    const char* recipe = R"({"seed": %d, "layers": [
        {"noise": {"colour": "white"}, "duration": 0.1},
        {"noise": {"colour": "white"}, "duration": 0.1, "start": 0.1}]})";
    auto with_seed = [&](int seed) {
        char text[256];
        std::snprintf(text, sizeof text, recipe, seed);
        return make(text).samples;
    };
    const auto a = with_seed(5);
    EXPECT_EQ(a, with_seed(5));
    EXPECT_NE(a, with_seed(6));
    // The second layer starts exactly where the first ends, so the halves can be compared sample
    // by sample. Equal halves would mean both layers had drawn the same sequence.
    const size_t n = frame_at(0.1f);  // the two layers draw different noise
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + n, a.begin() + n));
}

TEST(RecipeStrict, BadRecipesNameThePathAndWhatWasExpected) {
    // The path must match exactly, while the expectation only has to occur somewhere in the
    // error's text.
    struct Case {
        const char* recipe;
        const char* path;
        const char* expected;
    };
    // Limits on a single value are reported at that value. The repeat row is reported at the
    // layer, since only the combination is too long: the last of 40 copies starts at 39 s and ends
    // at 40 s, past the 30 allowed.
    const Case cases[] = {
        {R"([1])", "$", "an object"},
        {R"({"duration": 1})", "$.layers", "non-empty array"},
        {R"({"volume": 1, "layers": [{"noise": {}, "duration": 1}]})", "$.volume", "unknown key"},
        {R"({"layers": [{"noise": {}, "duration": 1, "envelope": {"atack": 0.1}}]})",
         "$.layers[0].envelope.atack", "unknown key; expected one of: attack, decay"},
        {R"({"layers": [{"tone": {"frequency": "high"}, "duration": 1}]})",
         "$.layers[0].tone.frequency", "a frequency in Hz"},
        {R"({"layers": [{"tone": {"frequency": 30000}, "duration": 1}]})",
         "$.layers[0].tone.frequency", "got 30000"},
        {R"({"layers": [{"tone": {"wave": "sawtooth", "frequency": 1}, "duration": 1}]})",
         "$.layers[0].tone.wave", "sine, square, saw, triangle"},
        {R"({"layers": [{"noise": {}, "duration": -1}]})", "$.layers[0].duration", "got -1"},
        {R"({"layers": [{"noise": {}, "duration": 31}]})", "$.layers[0].duration", "up to 30"},
        {R"({"duration": 40, "layers": [{"noise": {}, "duration": 1}]})", "$.duration", "up to 30"},
        {R"({"layers": [{"noise": {}, "duration": 1, "envelope": {"decay": -0.5}}]})",
         "$.layers[0].envelope.decay", "a time in seconds"},
        {R"({"layers": [{"noise": {}, "tone": {"frequency": 9}, "duration": 1}]})", "$.layers[0]",
         "exactly one"},
        {R"({"layers": [{"noise": {}, "duration": 1, "repeat": {"count": 40, "interval": 1}}]})",
         "$.layers[0]", "within 30 seconds"},
        {R"({"layers": [{"noise": {}, "duration": 1, "repeat": {"count": 2.5}}]})",
         "$.layers[0].repeat.count", "whole number"},
        {R"({"layers": [{"noise": {}, "duration": 1}, {"noise": {}, "duration": 1, "gain": "loud"}]})",
         "$.layers[1].gain", "a gain"},
        {R"({"layers": [{"noise": {}, "duration": 1, "filter": {"cutoff": 100, "poles": 5}}]})",
         "$.layers[0].filter.poles", "from 1 to 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        try {
            // Must throw; returning normally reaches the failure on the next line. An exception of
            // another type is not caught here and also fails the test.
            synthesise(json::parse(c.recipe), "bad_clip");
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.source(), "bad_clip");
            EXPECT_EQ(e.json_path(), c.path);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
        }
    }
}

TEST(RecipeLibrary, LoadErrorsNameTheFile) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("separ_recipe_test_" + std::to_string(::getpid()));
    struct Case {
        const char* text;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"layers": [{"noise": {}, "duration": 1, "gain": -2}]})", "$.layers[0].gain", "a gain"},
        {R"({"layers": [)", "$", "malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::create_directories(dir);
        // Each stream is a temporary, closed at the end of its statement, so the contents are on
        // disk before the loader reads them.
        std::ofstream(dir / "fine.json") << R"({"layers": [{"noise": {}, "duration": 0.1}]})";
        std::ofstream(dir / "broken.json") << c.text;
        try {
            // One broken recipe fails the whole load, even with a good one beside it. Unlike in
            // make(), malformed JSON arrives here as an AssetError at "$", because the loader does
            // the parsing.
            load_clip_recipes(dir);
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.source(), (dir / "broken.json").string());
            EXPECT_EQ(e.json_path(), c.path);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
        std::filesystem::remove(dir / "broken.json");
        // With the broken file gone the same folder loads, and the clip is found under its file
        // name without the extension.
        const ClipLibrary library = load_clip_recipes(dir);
        EXPECT_EQ(library.size(), 1u);
        EXPECT_NE(library.find("fine"), nullptr);
        EXPECT_EQ(library.find("broken"), nullptr);
        std::filesystem::remove_all(dir);
    }
    // The loop has removed the folder, so this path does not exist; that is an error and not an
    // empty library.
    EXPECT_THROW(load_clip_recipes(dir / "missing"), AssetError);
}

}  // namespace
}  // namespace engine
