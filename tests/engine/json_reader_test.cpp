/*
 * Checks the JSON reading layer: typed reads with ranges and fallbacks, fault messages that name
 * source and path, strict parsing, a file size limit and text escaping. read_settings plays the
 * consumer: it wraps the document in a JsonObject with its accepted keys and pulls the values out,
 * giving nested items readers of their own with a longer path. Faults arrive as JsonError, so the
 * tests catch it and compare its text. The size limit is shared state, which its test puts back.
 */
#include "engine/json_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"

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
    // The list holds the accepted keys; a key outside it is a fault even when the wanted values
    // are fine.
    const JsonObject r(j, JsonWhere::root("f.json", style), {"size", "name", "mode", "rate", "pos", "items"});
    Settings s;
    // No fallback is given, so size must be present.
    s.size = r.integer("size", 1, 10);
    s.name = r.string("name", "unnamed");
    // choice returns an index into the list, and the fallback 1 is an index too: it stands for
    // "b".
    s.mode = r.choice("mode", {"a", "b"}, 1);
    // With lo_open, 0 itself is refused while the upper end stays allowed; what supplies the noun
    // in the message, as in "expected a rate above 0 up to 10".
    s.rate = r.number("rate", 5.0f, {.lo = 0.0f, .hi = 10.0f, .lo_open = true, .what = "a rate"});
    // No fallback is passed to numbers, so absence is tested first and leaves pos empty. When
    // present, exactly two values from 0 to 1 are needed.
    if (r.has("pos")) s.pos = r.numbers("pos", 2, {.lo = 0.0f, .hi = 1.0f});
    // Absent items give an empty array and no loop rounds, while another type, such as an object,
    // throws.
    const json& items = r.array_or_empty("items");
    for (size_t i = 0; i < items.size(); ++i) {
        // The index extends the path, so a fault in the second item reads /items/1/gain or
        // $.items[1].gain. The key check comes first: a misspelt gain is reported as an unknown
        // key, not as a missing one.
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
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 if squeezed into a signed 64-bit
    // integer; 1e39 fits a double but not a float. Too few values in pos blame the array, while a
    // value out of range blames its element.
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
    // The process id keeps simultaneous test runs out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("separ_json_reader_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string(), bad = (dir / "bad.json").string();
    // The temporary stream closes at the end of the statement, so the text is written out before
    // it is read.
    std::ofstream(good) << R"({"a": 1})";
    std::ofstream(bad) << R"({"a": )";
    const std::string missing = (dir / "missing.json").string();

    EXPECT_EQ(read_json_file(good), json::parse(R"({"a": 1})"));
    // Returns std::string so the text is copied before the exception that owns it goes away.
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

// What the plain parser lets through fails with the file and the path, in each notation.
TEST(JsonReader, StrictParsingNamesThePath) {
    struct Case {
        std::string text;
        JsonPathStyle style;
        const char* message;
    };
    // One level more than the default limit; 64 levels are still accepted, as the check after the
    // loop shows.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    const Case cases[] = {
        {R"({"a": {"b": [1, 1e400]}})", JsonPathStyle::Pointer,
         "f.json: /a/b/1: expected a number within the range of a double, got 1e400"},
        {R"({"layers": [{"gain": -1e400}]})", JsonPathStyle::Dollar,
         "f.json: $.layers[0].gain: expected a number within the range of a double, got -1e400"},
        {R"({"size": 1e999})", JsonPathStyle::Dotted, "f.json: size: expected a number within the range"},
        {"1e400", JsonPathStyle::Pointer, "f.json: /: expected a number within the range"},
        {R"({"a": 1, "b": {"c": 2, "c": 3}})", JsonPathStyle::Pointer, "f.json: /b/c: duplicate key"},
        {R"({"layers": [{"gain": 1, "gain": 2}]})", JsonPathStyle::Dollar, "f.json: $.layers[0].gain: duplicate key"},
        {deep, JsonPathStyle::Pointer, "nested deeper than 64 levels"},
        {R"({"a": )", JsonPathStyle::Pointer, "f.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_json(c.text, "f.json", c.style);
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Deep enough documents and repeated keys in different objects are fine.
    EXPECT_NO_THROW(parse_json(std::string(64, '[') + std::string(64, ']'), "f.json"));
    EXPECT_EQ(parse_json(R"([{"a": 1}, {"a": 2}])", "f.json")[1]["a"], 2);
    // The fourth argument raises the limit to 600; the outer array holds one element, hence size
    // 1.
    EXPECT_EQ(parse_json(std::string(600, '[') + std::string(600, ']'), "f.json", JsonPathStyle::Pointer, 600).size(), 1u);
}

TEST(JsonReader, FilesLargerThanTheLimitAreNotRead) {
    const auto dir = std::filesystem::temp_directory_path() / ("separ_json_limit_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "big.json").string();
    std::ofstream(file) << "[" << std::string(2000, ' ') << "]";
    // The limit outlives this test, so it is saved here and put back before the second read, which
    // then succeeds. Later tests in the same process would otherwise inherit 1000 bytes.
    const std::uintmax_t before = json_file_limit();
    EXPECT_EQ(before, 16u << 20);
    set_json_file_limit(1000);
    try {
        read_json_file(file);
        ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than the limit of 1000 bytes"), std::string::npos) << e.what();
    }
    set_json_file_limit(before);
    EXPECT_EQ(read_json_file(file), json::array());
    std::filesystem::remove_all(dir);
}

// Whatever the input holds, a message stays on one line and never shows half a character.
TEST(JsonReader, MessagesEscapeWhatTheyEcho) {
    try {
        parse_json("{\"bad\\nkey\\u001b[31m\": 1, \"bad\\nkey\\u001b[31m\": 2}", "f.json");
        ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find(R"(/bad\nkey\x1b[31m: duplicate key)"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
    struct Case {
        std::string in, out;
    };
    const Case escapes[] = {
        {"a\nb\r\tc", R"(a\nb\r\tc)"},
        {"\x1b[2J\x7f", R"(\x1b[2J\x7f)"},
        {"\xff\xc3(", R"(\xff\xc3()"},         // not UTF-8
        {"\xed\xa0\x80", R"(\xed\xa0\x80)"},   // a lone surrogate
        {"\xc2\x85 \xe2\x80\xa8", R"(\u0085 \u2028)"},
        {"خرید ۱۰۰", "خرید ۱۰۰"},
        {R"(already \n escaped)", R"(already \n escaped)"},
    };
    for (const Case& c : escapes) {
        EXPECT_EQ(escape_text(c.in), c.out);
        // Backslashes pass unchanged, so escaping twice gives the same text as once.
        EXPECT_EQ(escape_text(escape_text(c.in)), c.out);
    }
    // Each Persian letter is two bytes: a cut never splits one.
    const std::string persian = "سلام دنیا سلام دنیا سلام دنیا";
    // Spaces take one byte, so over this range of limits some cuts fall inside a letter. Half a
    // letter would come out as a \x escape and fail the comparison.
    for (size_t max = 4; max < persian.size(); ++max) {
        const std::string cut = cut_text(persian, max);
        EXPECT_LE(cut.size(), max);
        EXPECT_EQ(escape_text(cut), cut) << max;  // still valid UTF-8
    }
    EXPECT_EQ(shown_json(json(nullptr)), "null");
    EXPECT_EQ(shown_json(json("a\nb")), R"("a\nb")");
}

}  // namespace
}  // namespace engine
