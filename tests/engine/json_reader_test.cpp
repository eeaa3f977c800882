#include "engine/json_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using nlohmann::json;

// A small document read the way the asset parsers read theirs.
struct Settings {
    int size = 0;
    std::string name;
    size_t mode = 0;
    float rate = 0.0f;
    std::vector<float> pos;
    std::vector<float> gains;
};

Settings read_settings(const json& j, JsonPathStyle style) {
    const JsonObject r(j, JsonWhere::root("f.json", style), {"size", "name", "mode", "rate", "pos", "items"});
    Settings s;
    s.size = r.integer("size", 1, 10);
    s.name = r.string("name", "unnamed");
    s.mode = r.choice("mode", {"a", "b"}, 1);
    s.rate = r.number("rate", 5.0f, {.lo = 0.0f, .hi = 10.0f, .lo_open = true, .what = "a rate"});
    if (r.has("pos")) s.pos = r.numbers("pos", 2, {.lo = 0.0f, .hi = 1.0f});
    const json& items = r.array_or_empty("items");
    for (size_t i = 0; i < items.size(); ++i) {
        const JsonObject item(items[i], r.at("items") / i, {"gain"});
        s.gains.push_back(item.number("gain", {.lo = 0.0f, .hi = 4.0f, .what = "a gain"}));
    }
    return s;
}

TEST(JsonReader, ReadsValuesAndFallsBackWhereAbsent) {
    const Settings s = read_settings(json::parse(R"({"size": 3, "rate": 0.5, "pos": [0, 1], "items": [{"gain": 2}]})"),
                                     JsonPathStyle::Pointer);
    EXPECT_EQ(s.size, 3);
    EXPECT_EQ(s.name, "unnamed");
    EXPECT_EQ(s.mode, 1u);
    EXPECT_FLOAT_EQ(s.rate, 0.5f);
    EXPECT_EQ(s.pos, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(s.gains, (std::vector<float>{2.0f}));
}

TEST(JsonReader, FaultsNameThePathAndWhatWasExpected) {
    using enum JsonPathStyle;
    struct Case {
        const char* json;
        JsonPathStyle style;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {R"([1])", Pointer, "/", "expected an object, got [1]"},
        {R"([1])", Dollar, "$", "expected an object"},
        {R"([1])", Dotted, "(top)", "expected an object"},
        {R"({"size": 1, "colour": 1})", Pointer, "/colour", "unknown key; expected one of: size, name, mode"},
        {R"({"size": 1, "colour": 1})", Dotted, "colour", "unknown key"},
        {R"({})", Pointer, "/size", "missing (required)"},
        {R"({"size": "big"})", Pointer, "/size", "expected a whole number from 1 to 10, got \"big\""},
        {R"({"size": 2.5})", Pointer, "/size", "got 2.5"},
        {R"({"size": 0})", Pointer, "/size", "from 1 to 10, got 0"},
        {R"({"size": 11})", Pointer, "/size", "got 11"},
        {R"({"size": -3})", Pointer, "/size", "got -3"},
        {R"({"size": 18446744073709551615})", Pointer, "/size", "got 18446744073709551615"},
        {R"({"size": 1, "name": 7})", Pointer, "/name", "expected a string, got 7"},
        {R"({"size": 1, "mode": "c"})", Pointer, "/mode", "expected one of: a, b, got \"c\""},
        {R"({"size": 1, "rate": 0})", Pointer, "/rate", "expected a rate above 0 up to 10, got 0"},
        {R"({"size": 1, "rate": 1e39})", Pointer, "/rate", "got 1e+39"},
        {R"({"size": 1, "pos": [0]})", Pointer, "/pos", "expected an array of 2 numbers"},
        {R"({"size": 1, "pos": [0, 2]})", Dollar, "$.pos[1]", "expected a number from 0 to 1, got 2"},
        {R"({"size": 1, "items": {}})", Pointer, "/items", "expected an array"},
        {R"({"size": 1, "items": [{"gain": 1}, {"gain": "loud"}]})", Pointer, "/items/1/gain", "expected a gain"},
        {R"({"size": 1, "items": [{"gain": 1}, {"gain": 5}]})", Dollar, "$.items[1].gain", "from 0 to 4, got 5"},
        {R"({"size": 1, "items": [{"gain": 1}, {"gian": 1}]})", Dotted, "items[1].gian", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            read_settings(json::parse(c.json), c.style);
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.source(), "f.json");
            EXPECT_EQ(e.json_path(), c.path);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()), "f.json: " + std::string(c.path) + ": " + e.expected());
        }
    }
}

TEST(JsonReader, FileFaultsNameTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("separ_json_reader_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string(), bad = (dir / "bad.json").string();
    std::ofstream(good) << R"({"a": 1})";
    std::ofstream(bad) << R"({"a": )";
    const std::string missing = (dir / "missing.json").string();

    EXPECT_EQ(read_json_file(good), json::parse(R"({"a": 1})"));
    const auto message = [](const std::string& file) -> std::string {
        try {
            read_json_file(file);
        } catch (const JsonError& e) {
            EXPECT_EQ(e.source(), file);
            return e.what();
        }
        return "accepted";
    };
    EXPECT_EQ(message(missing), missing + ": cannot be read");
    EXPECT_EQ(message(bad).rfind(bad + ": malformed JSON", 0), 0u) << message(bad);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
