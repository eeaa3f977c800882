/*
 * Turns JSON text into a nlohmann document under stricter rules than the library's own, and reads
 * typed values out of it with checks. read_json_file() bounds the size and hands the text to
 * parse_json(), which runs the SAX parser into StrictBuilder. The result is read through
 * JsonObject and the free json_ functions, which take a JsonWhere that grows by one step per key
 * or index. A failed check ends in a JsonError with the source, the path and what was expected, so
 * callers need no error codes.
 */
#include "engine/json_reader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace engine {
namespace {

using nlohmann::json;

std::string list(std::initializer_list<std::string_view> words) {
    std::string out;
    for (auto w : words) out += (out.empty() ? "" : ", ") + std::string(w);
    return out;
}

std::string show(const json& j) { return shown_json(j); }

// Static, so that array_or_empty() can return a reference that stays valid after the call.
const json& empty_array() {
    static const json a = json::array();
    return a;
}

// Empty parts vanish with their colon: "a.json" and "$.x" give "a.json: $.x: ...", without a path
// "a.json: ...". The whole message is escaped because keys and values from the document end up in
// it.
std::string compose(const std::string& source, const std::string& path, const std::string& expected) {
    std::string m = source.empty() ? "" : source + ": ";
    if (!path.empty()) m += path + ": ";
    return escape_text(m + expected);
}

std::uintmax_t g_file_limit = 16u << 20;

// Builds the document like nlohmann's own DOM parser, and refuses on the way what the
// plain parser lets through: duplicate keys, numbers beyond a double, deep nesting.
// Each failure names the path where it happened.
class StrictBuilder {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    StrictBuilder(json& root, std::string_view source, JsonPathStyle style, size_t max_depth)
        : root_(root), source_(source), style_(style), max_depth_(max_depth) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(number_integer_t v) { return put(v); }
    bool number_unsigned(number_unsigned_t v) { return put(v); }
    bool number_float(number_float_t v, const string_t&) { return put(v); }
    bool string(string_t& v) { return put(std::move(v)); }
    bool binary(binary_t& v) { return put(json::binary(std::move(v))); }

    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // Runs before the member's value arrives; place() inserts that value under the key stored
    // here. A repeat is found because earlier members are already in the object.
    bool key(string_t& k) {
        Level& top = levels_.back();
        if (top.value->contains(k)) here(&k).fail("duplicate key (each key once per object)");
        top.key = std::move(k);
        top.has_key = true;
        return true;
    }

    // Both branches throw. Id 406 is nlohmann's number overflow, as for 1e999, and gets the path
    // of that value. Other errors pass the root path, which is empty for Dotted and Pointer, so
    // compose() leaves it out.
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) here().fail("expected a number within the range of a double, got " + token);
        // The parser's own message gives the line and column.
        throw JsonError(std::string(source_), JsonWhere::root(source_, style_).path,
                        std::string("malformed JSON: ") + e.what());
    }

private:
    // One open array or object. The pointer stays valid because a parent gets no new element while
    // its child is open: the child's level is popped first.
    struct Level {
        json* value;
        std::string key;  // the member being read, in an object
        bool has_key = false;
    };

    // The path of the value being read (or of `key` in the innermost object).
    JsonWhere here(const std::string* key = nullptr) const {
        // An open child is already stored in its parent, so its index is size() - 1; the value
        // being read in the innermost array is not stored yet, so its index is size(). In
        // {"a":[1,[2,1e999]]} the number is at "$.a[1][1]".
        JsonWhere w = JsonWhere::root(source_, style_);
        for (size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            const bool last = i + 1 == levels_.size();
            if (l.value->is_array()) w = w / (last ? l.value->size() : l.value->size() - 1);
            else if (last && key) w = w / *key;
            else if (l.has_key) w = w / l.key;
        }
        return w;
    }

    // Returns the value's address in the document, which open() keeps for the new level. key() has
    // refused repeats, so the assignment to an object never overwrites a member.
    json* place(json&& v) {
        if (levels_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *levels_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        return &(top[levels_.back().key] = std::move(v));
    }
    // True tells the parser to go on; failures are thrown, never returned as false.
    bool put(json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(json&& v) {
        // Tested before the container is stored, so here() names its position. With a limit of 2,
        // [[1]] passes and the third bracket of [[[1]]] fails.
        if (levels_.size() >= max_depth_)
            here().fail("nested deeper than " + std::to_string(max_depth_) + " levels of arrays and objects");
        // place() has to run while the parent is still the innermost level; as an argument it is
        // evaluated before push_back() adds the child.
        levels_.push_back({place(std::move(v)), {}, false});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }

    json& root_;
    std::string_view source_;
    JsonPathStyle style_;
    size_t max_depth_;
    std::vector<Level> levels_;
};

}  // namespace

// Keeps six significant digits: 0.25 stays "0.25", 1234567 becomes "1.23457e+06".
std::string format_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The base class is initialised first, so compose() reads the parameters before the members move
// from them.
JsonError::JsonError(std::string source, std::string json_path, std::string expected)
    : LoadError(compose(source, json_path, expected)),
      source_(std::move(source)),
      json_path_(std::move(json_path)),
      expected_(std::move(expected)) {}

JsonWhere JsonWhere::root(std::string_view file, JsonPathStyle style) {
    return {file, style, style == JsonPathStyle::Dollar ? "$" : ""};
}

// Returns a new, longer path, so one JsonWhere serves all members of an object. "b" below "a"
// gives "$.a.b" for Dollar, "/a/b" for Pointer and "a.b" for Dotted, where the first key gets no
// separator.
JsonWhere JsonWhere::operator/(std::string_view key) const {
    const bool bare = style == JsonPathStyle::Dotted && path.empty();
    const char* separator = style == JsonPathStyle::Pointer ? "/" : bare ? "" : ".";
    return {file, style, path + separator + std::string(key)};
}

JsonWhere JsonWhere::operator/(size_t index) const {
    const std::string i = std::to_string(index);
    return {file, style, style == JsonPathStyle::Pointer ? path + "/" + i : path + "[" + i + "]"};
}

std::string JsonWhere::shown() const {
    if (!path.empty()) return path;
    switch (style) {
        case JsonPathStyle::Pointer: return "/";
        case JsonPathStyle::Dollar: return "$";
        case JsonPathStyle::Dotted: break;
    }
    return "(top)";
}

// Does not return, and the readers rely on it: after a check they go on as if the value were
// right, and json_choice() ends in such a call.
void JsonWhere::fail(const std::string& expected) const { throw JsonError(std::string(file), shown(), expected); }

void JsonWhere::fail_got(const std::string& expected, const json& got) const {
    fail("expected " + expected + ", got " + show(got));
}

// With lo 0 and hi 10 the text ends in "from 0 to 10", or "above 0 up to 10" when lo itself is
// excluded.
std::string NumberRange::describe() const {
    if (lo == -kMax && hi == kMax) return std::string(what);
    return std::string(what) + (lo_open ? " above " : " from ") + format_number(lo) + (lo_open ? " up to " : " to ") +
           format_number(hi);
}

float json_number(const json& j, const JsonWhere& where, const NumberRange& range) {
    if (!j.is_number()) where.fail_got(range.describe(), j);
    // The test below is a negated "inside", so NaN, which fails every such comparison, is refused
    // too.
    const double d = j.get<double>();
    // The bounds never exceed the float range, so the conversion below is always defined.
    if (!(d >= range.lo && d <= range.hi) || (range.lo_open && d == range.lo)) where.fail_got(range.describe(), j);
    return static_cast<float>(d);
}

int json_integer(const json& j, const JsonWhere& where, int lo, int hi) {
    const std::string expected = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // A number written as 3.0 is stored as floating point and refused, though its value is whole.
    if (!j.is_number_integer()) where.fail_got(expected, j);
    // Whole numbers of 0 or more are stored unsigned and may not fit a long long.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(hi < 0 ? 0 : hi))
        where.fail_got(expected, j);
    // Too large unsigned values are gone by now. Otherwise 18446744073709551615 would turn into -1
    // here and pass a range of -5 to 5.
    const long long v = j.get<long long>();
    if (v < lo || v > hi) where.fail_got(expected, j);
    return static_cast<int>(v);
}

bool json_boolean(const json& j, const JsonWhere& where) {
    if (!j.is_boolean()) where.fail_got("true or false", j);
    return j.get<bool>();
}

std::string json_string(const json& j, const JsonWhere& where) {
    if (!j.is_string()) where.fail_got("a string", j);
    return j.get<std::string>();
}

// The result is the position in `options`, so callers depend on the order of that list: the second
// word gives 1. Comparison is exact, including case.
size_t json_choice(const json& j, const JsonWhere& where, std::initializer_list<std::string_view> options) {
    if (j.is_string()) {
        size_t i = 0;
        for (auto o : options) {
            if (o == j.get_ref<const std::string&>()) return i;
            ++i;
        }
    }
    where.fail_got("one of: " + list(options), j);
}

const json& json_array(const json& j, const JsonWhere& where) {
    if (!j.is_array()) where.fail_got("an array", j);
    return j;
}

std::vector<float> json_numbers(const json& j, const JsonWhere& where, size_t count, const NumberRange& range) {
    if (!j.is_array() || j.size() != count)
        where.fail_got("an array of " + std::to_string(count) + " numbers", j);
    std::vector<float> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back(json_number(j[i], where / i, range));
    return out;
}

JsonObject::JsonObject(const json& value, JsonWhere where) : value_(value), where_(std::move(where)) {
    if (!value.is_object()) where_.fail_got("an object", value);
}

// Delegates first, so allow_only() iterates a value already known to be an object.
JsonObject::JsonObject(const json& value, JsonWhere where, std::initializer_list<std::string_view> keys)
    : JsonObject(value, std::move(where)) {
    allow_only(keys);
}

// Catches misspelled optional keys, which would otherwise quietly leave the fallback in force.
// Stops at the first unknown key.
void JsonObject::allow_only(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, _] : value_.items()) {
        bool known = false;
        for (auto k : keys) known = known || k == key;
        if (!known) at(key).fail("unknown key; expected one of: " + list(keys));
    }
}

// A key present with null counts as found, so the typed readers report a wrong type, not a missing
// key.
const json& JsonObject::get(std::string_view key) const {
    auto it = value_.find(key);
    if (it == value_.end()) at(key).fail("missing (required)");
    return *it;
}

float JsonObject::number(std::string_view key, const NumberRange& range) const {
    return json_number(get(key), at(key), range);
}

// The fallback is returned unchecked and may lie outside the range; the integer and choice
// versions do the same.
float JsonObject::number(std::string_view key, float fallback, const NumberRange& range) const {
    return has(key) ? number(key, range) : fallback;
}

int JsonObject::integer(std::string_view key, int lo, int hi) const { return json_integer(get(key), at(key), lo, hi); }

int JsonObject::integer(std::string_view key, int lo, int hi, int fallback) const {
    return has(key) ? integer(key, lo, hi) : fallback;
}

bool JsonObject::boolean(std::string_view key, bool fallback) const {
    return has(key) ? json_boolean(get(key), at(key)) : fallback;
}

std::string JsonObject::string(std::string_view key) const { return json_string(get(key), at(key)); }

std::string JsonObject::string(std::string_view key, std::string fallback) const {
    return has(key) ? string(key) : fallback;
}

size_t JsonObject::choice(std::string_view key, std::initializer_list<std::string_view> options) const {
    return json_choice(get(key), at(key), options);
}

size_t JsonObject::choice(std::string_view key, std::initializer_list<std::string_view> options,
                          size_t fallback) const {
    return has(key) ? choice(key, options) : fallback;
}

const json& JsonObject::array(std::string_view key) const { return json_array(get(key), at(key)); }

const json& JsonObject::array_or_empty(std::string_view key) const {
    return has(key) ? array(key) : empty_array();
}

std::vector<float> JsonObject::numbers(std::string_view key, size_t count, const NumberRange& range) const {
    return json_numbers(get(key), at(key), count, range);
}

std::uintmax_t json_file_limit() { return g_file_limit; }
void set_json_file_limit(std::uintmax_t bytes) { g_file_limit = bytes; }

// Serves error messages, so bad text must not raise another error: `replace` substitutes invalid
// UTF-8 where the default handler throws.
std::string shown_json(const json& j) {
    constexpr size_t kMax = 40;
    return cut_text(escape_text(j.dump(-1, ' ', false, json::error_handler_t::replace)), kMax);
}

json parse_json(std::string_view text, std::string_view source, JsonPathStyle style, size_t max_depth) {
    json root;
    StrictBuilder builder(root, source, style, max_depth);
    // The result can be ignored because StrictBuilder throws on failure. `true` allows nothing but
    // white space after the document; `false` makes comments an error.
    json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
    return root;
}

json read_json_file(const std::string& file, JsonPathStyle style, size_t max_depth) {
    std::ifstream in(file, std::ios::binary);
    // On some platforms a directory opens as a stream without an error, hence the separate test.
    if (!in || std::filesystem::is_directory(file)) throw JsonError(file, "", "cannot be read");
    // Read at most one byte past the limit: a device or a growing file is refused too.
    const std::uintmax_t limit = g_file_limit;
    std::string text;
    char buffer[65536];
    // The last read usually falls short and fails, yet gcount() still reports bytes to append:
    // 70000 bytes arrive as 65536 and 4464, then a read of 0 ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > limit)
            throw JsonError(file, "", "larger than the limit of " + std::to_string(limit) +
                                          " bytes for a JSON file (--max-file-mb raises it); not read");
    }
    // Tells a read error from a normal end of file; without it the part read so far would be
    // parsed.
    if (in.bad()) throw JsonError(file, "", "cannot be read");
    return parse_json(text, file, style, max_depth);
}

}  // namespace engine
