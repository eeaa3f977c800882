#pragma once
// Strict reading of JSON asset files: an unknown key, a missing one or a value of the
// wrong type or range fails with a JsonError naming the file, the JSON path and what
// was expected, e.g. "ring.json: layers[0].radius: expected a number from 0 to 10, got -1".
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"

namespace engine {

// What the reader throws. The parts are kept apart from the message so a caller that
// learns the file name later can re-attribute the error, and tests can check the path.
class JsonError : public LoadError {
public:
    JsonError(std::string source, std::string json_path, std::string expected);

    const std::string& source() const { return source_; }        // file or asset name; may be empty
    const std::string& json_path() const { return json_path_; }  // "" when about the whole file
    const std::string& expected() const { return expected_; }

private:
    std::string source_;
    std::string json_path_;
    std::string expected_;
};

// How paths are written; each kind of asset keeps the notation its authors know.
enum class JsonPathStyle {
    Pointer,  // /layers/0/radius, the document is "/"
    Dollar,   // $.layers[0].radius, the document is "$"
    Dotted,   // layers[0].radius, the document is "(top)"
};

// One place in a file. `file` must outlive it.
struct JsonWhere {
    std::string_view file;
    JsonPathStyle style = JsonPathStyle::Pointer;
    std::string path;  // as written by `style`; "" or "$" is the document itself

    static JsonWhere root(std::string_view file, JsonPathStyle style = JsonPathStyle::Pointer);
    JsonWhere operator/(std::string_view key) const;
    JsonWhere operator/(size_t index) const;
    std::string shown() const;  // the path as it appears in messages
    [[noreturn]] void fail(const std::string& expected) const;
    // "expected <expected>, got <the value>".
    [[noreturn]] void fail_got(const std::string& expected, const nlohmann::json& got) const;
};

// The numbers a field accepts, bounds within the float range; `what` names them in
// messages ("a gain from 0 to 64").
struct NumberRange {
    static constexpr float kMax = std::numeric_limits<float>::max();
    float lo = -kMax;
    float hi = kMax;
    bool lo_open = false;  // lo itself is refused
    std::string_view what = "a number";

    std::string describe() const;
};

// Readers of one value. Numbers are always finite floats; integers fit lo..hi.
float json_number(const nlohmann::json& j, const JsonWhere& where, const NumberRange& range = {});
int json_integer(const nlohmann::json& j, const JsonWhere& where, int lo, int hi);
bool json_boolean(const nlohmann::json& j, const JsonWhere& where);
std::string json_string(const nlohmann::json& j, const JsonWhere& where);
// Index of the string among `options`.
size_t json_choice(const nlohmann::json& j, const JsonWhere& where, std::initializer_list<std::string_view> options);
const nlohmann::json& json_array(const nlohmann::json& j, const JsonWhere& where);
// Exactly `count` numbers, each in `range`.
std::vector<float> json_numbers(const nlohmann::json& j, const JsonWhere& where, size_t count,
                                const NumberRange& range = {});

// A JSON object whose keys must all be known. Accessors without a fallback require the
// key; those with one return it when the key is absent.
class JsonObject {
public:
    JsonObject(const nlohmann::json& value, JsonWhere where);  // keys checked later by allow_only
    JsonObject(const nlohmann::json& value, JsonWhere where, std::initializer_list<std::string_view> keys);

    void allow_only(std::initializer_list<std::string_view> keys) const;
    const JsonWhere& where() const { return where_; }
    JsonWhere at(std::string_view key) const { return where_ / key; }
    bool has(std::string_view key) const { return value_.contains(key); }
    const nlohmann::json& get(std::string_view key) const;

    float number(std::string_view key, const NumberRange& range = {}) const;
    float number(std::string_view key, float fallback, const NumberRange& range = {}) const;
    int integer(std::string_view key, int lo, int hi) const;
    int integer(std::string_view key, int lo, int hi, int fallback) const;
    bool boolean(std::string_view key, bool fallback) const;
    std::string string(std::string_view key) const;
    std::string string(std::string_view key, std::string fallback) const;
    size_t choice(std::string_view key, std::initializer_list<std::string_view> options) const;
    size_t choice(std::string_view key, std::initializer_list<std::string_view> options, size_t fallback) const;
    const nlohmann::json& array(std::string_view key) const;
    const nlohmann::json& array_or_empty(std::string_view key) const;
    std::vector<float> numbers(std::string_view key, size_t count, const NumberRange& range = {}) const;

private:
    const nlohmann::json& value_;
    JsonWhere where_;
};

// A number as messages show it: "0.5", "22050".
std::string format_number(double v);
// A JSON value as messages show it: one line, cut short, never inside a character.
std::string shown_json(const nlohmann::json& j);

// How deep arrays and objects may nest in a recipe or value; scene and template files,
// whose objects nest by design, allow more.
constexpr size_t kJsonValueDepth = 64;
// What a JSON asset file may weigh before it is refused unread (16 MB unless raised).
std::uintmax_t json_file_limit();
void set_json_file_limit(std::uintmax_t bytes);

// Parses JSON strictly: a duplicate key, a number beyond the double range or nesting
// deeper than `max_depth` fails, like malformed text, with a JsonError naming `source`
// and the path, written in `style`.
nlohmann::json parse_json(std::string_view text, std::string_view source,
                          JsonPathStyle style = JsonPathStyle::Pointer, size_t max_depth = kJsonValueDepth);

// The file's JSON, parsed as above; fails naming the file when it cannot be read, is
// larger than json_file_limit() or cannot be parsed.
nlohmann::json read_json_file(const std::string& file, JsonPathStyle style = JsonPathStyle::Pointer,
                              size_t max_depth = kJsonValueDepth);

}  // namespace engine
