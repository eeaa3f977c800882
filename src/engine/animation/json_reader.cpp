/*
 * Reads JSON values strictly and ties failures to a file and a path. A JsonObject checks its keys
 * once on construction; its getters then fetch by key, check the type and fail through JsonWhere,
 * which throws LoadError. A fallback stands in only for an absent key, so a null that is present
 * still fails. JsonWhere refers to the file name and JsonObject to the JSON value without owning
 * them, so both must live longer than the readers.
 */
#include "engine/animation/json_reader.h"

#include <cmath>
#include <fstream>

#include "engine/errors.h"

namespace engine {
namespace {

using nlohmann::json;

std::string list(std::initializer_list<std::string_view> words) {
    std::string out;
    for (auto w : words) out += (out.empty() ? "" : ", ") + std::string(w);
    return out;
}

std::string show(const json& j) {
    std::string s = j.dump();
    // Past 40 characters, 37 are kept and the dots bring the text back to 40.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return std::string(j.type_name()) + " " + s;
}

const json& empty_array() {
    // Static, as JsonObject::array hands out a reference that must outlive the call.
    static const json a = json::array();
    return a;
}

}  // namespace

JsonWhere JsonWhere::operator/(std::string_view key) const { return {file, path + "/" + std::string(key)}; }
JsonWhere JsonWhere::operator/(size_t index) const { return {file, path + "/" + std::to_string(index)}; }

void JsonWhere::fail(const std::string& expected) const {
    throw LoadError(file + ": " + (path.empty() ? "/" : path) + ": " + expected);
}

void JsonWhere::fail_got(const std::string& expected, const json& got) const {
    fail("expected " + expected + ", got " + show(got));
}

float json_number(const json& j, const JsonWhere& where) {
    if (!j.is_number()) where.fail_got("a number", j);
    const double d = j.get<double>();
    // Checked as a double, before the cast: 1e39 is finite there but beyond a float's range.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) where.fail_got("a finite number", j);
    return static_cast<float>(d);
}

json read_animation_json(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw LoadError(file + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        // Turned into LoadError so that callers meet one error type for an unreadable and a
        // malformed file.
        throw LoadError(file + ": malformed JSON: " + e.what());
    }
}

JsonObject::JsonObject(const json& value, JsonWhere where, std::initializer_list<std::string_view> keys)
    : value_(value), where_(std::move(where)) {
    // Must precede the loop, which would otherwise walk an array by its indexes.
    if (!value.is_object()) where_.fail_got("an object", value);
    for (const auto& [key, _] : value.items()) {
        bool known = false;
        for (auto k : keys) known = known || k == key;
        if (!known) at(key).fail("unknown key; expected one of: " + list(keys));
    }
}

const json& JsonObject::get(std::string_view key) const {
    auto it = value_.find(key);
    if (it == value_.end()) at(key).fail("missing (required)");
    return *it;
}

float JsonObject::number(std::string_view key, float fallback) const {
    return has(key) ? number(key) : fallback;
}

float JsonObject::number(std::string_view key) const { return json_number(get(key), at(key)); }

bool JsonObject::boolean(std::string_view key, bool fallback) const {
    if (!has(key)) return fallback;
    const json& v = get(key);
    if (!v.is_boolean()) at(key).fail_got("true or false", v);
    return v.get<bool>();
}

std::string JsonObject::string(std::string_view key, std::string fallback) const {
    return has(key) ? string(key) : fallback;
}

std::string JsonObject::string(std::string_view key) const {
    const json& v = get(key);
    if (!v.is_string()) at(key).fail_got("a string", v);
    return v.get<std::string>();
}

// Returns a position: "b" among "a", "b", "c" gives 1. A value that is not a string ends in the
// same failure as an unlisted one.
size_t JsonObject::choice(std::string_view key, std::initializer_list<std::string_view> options,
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
    at(key).fail_got("one of: " + list(options), v);
}

const json& JsonObject::array(std::string_view key) const {
    if (!has(key)) return empty_array();
    const json& v = get(key);
    if (!v.is_array()) at(key).fail_got("an array", v);
    return v;
}

}  // namespace engine
