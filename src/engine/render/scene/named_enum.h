#pragma once
// Enum fields of the rendering components, written by name in scene files
// ("clear_flags": "solid_color") or by the number other engines store for them.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/describe.h"

namespace engine {

struct EnumName {
    std::string_view name;
    int value;
};

// Reads a name or a listed number into `out`; anything else fails the load at the
// field's path, listing the names.
void read_enum_name(int& out, const Json& j, LoadContext& ctx, std::initializer_list<EnumName> names);
void write_enum_name(int value, Json& out, std::initializer_list<EnumName> names);

}  // namespace engine

// Declares FieldTraits for an enum of the rendering components, read by these names.
#define ENGINE_NAMED_ENUM_FIELD(E, ...)                                                         \
    template <>                                                                                 \
    struct FieldTraits<E> {                                                                     \
        static void read(E& out, const Json& j, LoadContext& ctx) {                             \
            int v = static_cast<int>(out);                                                      \
            read_enum_name(v, j, ctx, {__VA_ARGS__});                                           \
            out = static_cast<E>(v);                                                            \
        }                                                                                       \
        static void write(const E& v, Json& out) { write_enum_name(static_cast<int>(v), out, {__VA_ARGS__}); } \
        static void copy(E& dst, const E& src, const Remap&) { dst = src; }                    \
    };
