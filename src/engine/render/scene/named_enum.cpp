/*
 * Converts between enum numbers and the names used in files, by searching the short list the
 * caller passes. Reading takes a listed name or number and fails the load otherwise.
 */
#include "engine/render/scene/named_enum.h"

#include "engine/json_reader.h"

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

void read_enum_name(int& out, const Json& j, LoadContext& ctx, std::initializer_list<EnumName> names) {
    std::string list;
    // Builds the quoted list for the error messages, such as "linear", "exponential".
    for (const EnumName& n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n.name) + "\"";
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (const EnumName& n : names)
            if (n.name == s) {
                out = n.value;
                return;
            }
        load_fail(ctx, "expected one of " + list + ", got \"" + s + "\"");
    }
    if (j.is_number_integer()) {
        // Compared at 64 bits, so 4294967296 is refused instead of wrapping to 0 and matching a
        // listed value.
        const auto v = j.get<int64_t>();
        for (const EnumName& n : names)
            if (n.value == v) {
                out = n.value;
                return;
            }
    }
    load_fail(ctx, "expected one of " + list + " (or its number), got " + shown_json(j));
}

void write_enum_name(int value, Json& out, std::initializer_list<EnumName> names) {
    for (const EnumName& n : names)
        if (n.value == value) {
            out = std::string(n.name);
            return;
        }
    // A value with no name in the list is written as its bare number.
    out = value;
}

}  // namespace engine
