#pragma once
// Strict reading of animation files: an unknown key or a value of the wrong type fails
// with a LoadError naming the file, the JSON path and what was expected.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// One place in a file: "file: /curves/0/keys".
struct JsonWhere {
    const std::string& file;
    std::string path;  // "" is the document itself

    JsonWhere operator/(std::string_view key) const;
    JsonWhere operator/(size_t index) const;
    [[noreturn]] void fail(const std::string& expected) const;
    [[noreturn]] void fail_got(const std::string& expected, const nlohmann::json& got) const;
};

// A JSON object whose keys must all be among `keys`.
class JsonObject {
public:
    JsonObject(const nlohmann::json& value, JsonWhere where, std::initializer_list<std::string_view> keys);

    const JsonWhere& where() const { return where_; }
    JsonWhere at(std::string_view key) const { return where_ / key; }
    bool has(std::string_view key) const { return value_.contains(key); }
    const nlohmann::json& get(std::string_view key) const;  // required

    float number(std::string_view key, float fallback) const;  // finite
    float number(std::string_view key) const;                  // required
    bool boolean(std::string_view key, bool fallback) const;
    std::string string(std::string_view key, std::string fallback) const;
    std::string string(std::string_view key) const;  // required
    // Index of the string among `options`.
    size_t choice(std::string_view key, std::initializer_list<std::string_view> options, size_t fallback) const;
    const nlohmann::json& array(std::string_view key) const;  // an array, empty when absent

private:
    const nlohmann::json& value_;
    JsonWhere where_;
};

float json_number(const nlohmann::json& j, const JsonWhere& where);  // finite number
// The file's JSON; fails naming the file when it cannot be read or parsed.
nlohmann::json read_animation_json(const std::string& file);

}  // namespace engine
