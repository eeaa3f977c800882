#pragma once
// Reflection: each component type describes its fields and operations once; that drives
// scene loading, template copying (reference remapping), messages, click lists and dumps.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/value.h"

namespace engine {

using Json = nlohmann::json;

// Hash for maps keyed by std::string that are searched with string_views.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
class LoadContext;

// Maps objects and components of a copied tree to their copies.
class Remap {
public:
    virtual ~Remap() = default;
    virtual SceneObject* map(SceneObject* o) const = 0;
    virtual Component* map(Component* c) const = 0;
};

// JSON helpers with errors that name the file and path (implemented in scene_file.cpp).
size_t json_array_size(const Json& j, LoadContext& ctx);  // fails unless j is an array
const Json& json_at(const Json& j, size_t i);
void json_make_array(Json& out, size_t n);
Json& json_at(Json& out, size_t i);
void json_set_string(Json& out, const std::string& s);
void json_set_null(Json& out);
void push_path(LoadContext& ctx, size_t index);
void pop_path(LoadContext& ctx);
// References are resolved once every object of the file exists.
void defer_object_ref(LoadContext& ctx, const Json& j, Ref<SceneObject>& out);
void defer_component_ref(LoadContext& ctx, const Json& j, std::type_index type, const char* type_name,
                         std::function<void(Component*)> set);
std::string ref_to_path(const SceneObject* o);
// For field types that check names against the world's assets while loading.
World& load_world(LoadContext& ctx);
[[noreturn]] void load_fail(LoadContext& ctx, const std::string& what);

// How one field type reads from a file, writes to a dump and copies with remapping.
template <class F, class = void>
struct FieldTraits;  // unsupported field types fail to compile

#define ENGINE_PLAIN_FIELD(T)                                   \
    template <>                                                 \
    struct FieldTraits<T> {                                     \
        static void read(T& out, const Json& j, LoadContext& ctx); \
        static void write(const T& v, Json& out);               \
        static void copy(T& dst, const T& src, const Remap&) { dst = src; } \
    };
ENGINE_PLAIN_FIELD(int)
ENGINE_PLAIN_FIELD(float)
ENGINE_PLAIN_FIELD(double)
ENGINE_PLAIN_FIELD(bool)
ENGINE_PLAIN_FIELD(std::string)
ENGINE_PLAIN_FIELD(Vec2)
ENGINE_PLAIN_FIELD(Vec3)
ENGINE_PLAIN_FIELD(Vec4)
ENGINE_PLAIN_FIELD(Quat)
ENGINE_PLAIN_FIELD(Color)
ENGINE_PLAIN_FIELD(Value)
#undef ENGINE_PLAIN_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const Json& j, LoadContext& ctx) {
        int v = 0;
        FieldTraits<int>::read(v, j, ctx);
        out = static_cast<E>(v);
    }
    static void write(const E& v, Json& out) { FieldTraits<int>::write(static_cast<int>(v), out); }
    static void copy(E& dst, const E& src, const Remap&) { dst = src; }
};

template <class F>
struct FieldTraits<std::vector<F>> {
    static void read(std::vector<F>& out, const Json& j, LoadContext& ctx) {
        size_t n = json_array_size(j, ctx);
        out.clear();
        out.resize(n);  // sized before deferring, so deferred references stay valid
        for (size_t i = 0; i < n; ++i) {
            push_path(ctx, i);
            if constexpr (std::is_same_v<F, bool>) {
                bool b = false;
                FieldTraits<bool>::read(b, json_at(j, i), ctx);
                out[i] = b;
            } else {
                FieldTraits<F>::read(out[i], json_at(j, i), ctx);
            }
            pop_path(ctx);
        }
    }
    static void write(const std::vector<F>& v, Json& out) {
        json_make_array(out, v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<F, bool>) FieldTraits<bool>::write(v[i], json_at(out, i));
            else FieldTraits<F>::write(v[i], json_at(out, i));
        }
    }
    static void copy(std::vector<F>& dst, const std::vector<F>& src, const Remap& r) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            if constexpr (std::is_same_v<F, bool>) dst[i] = src[i];
            else FieldTraits<F>::copy(dst[i], src[i], r);
        }
    }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static void read(Ref<SceneObject>& out, const Json& j, LoadContext& ctx) { defer_object_ref(ctx, j, out); }
    static void write(const Ref<SceneObject>& v, Json& out) {
        if (auto* o = v.get()) json_set_string(out, ref_to_path(o));
        else json_set_null(out);
    }
    static void copy(Ref<SceneObject>& dst, const Ref<SceneObject>& src, const Remap& r) {
        dst = Ref<SceneObject>(r.map(src.get()));
    }
};

template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldTraits<Ref<T>> {
    static void read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        defer_component_ref(ctx, j, std::type_index(typeid(T)), typeid(T).name(),
                            [&out](Component* c) { out = Ref<T>(dynamic_cast<T*>(c)); });
    }
    static void write(const Ref<T>& v, Json& out) {
        if (auto* c = v.get()) json_set_string(out, ref_to_path(&c->object()));
        else json_set_null(out);
    }
    static void copy(Ref<T>& dst, const Ref<T>& src, const Remap& r) {
        dst = Ref<T>(static_cast<T*>(r.map(static_cast<Component*>(src.get()))));
    }
};

// Converts a message argument to the parameter type of an operation.
template <class A> A value_as(const Value& v);
template <> int value_as<int>(const Value& v);
template <> float value_as<float>(const Value& v);
template <> bool value_as<bool>(const Value& v);
template <> std::string value_as<std::string>(const Value& v);
template <> Ref<SceneObject> value_as<Ref<SceneObject>>(const Value& v);

struct FieldInfo {
    std::string name;
    virtual ~FieldInfo() = default;
    virtual void read(Component& c, const Json& j, LoadContext& ctx) const = 0;
    virtual void write(const Component& c, Json& out) const = 0;
    virtual void copy(Component& dst, const Component& src, const Remap& r) const = 0;
    // The field itself when it is a float (animation curves write through it); else nullptr.
    virtual float* float_at(Component&) const { return nullptr; }
    // Sets the field from a message-style value; false when the field's type cannot hold
    // one (throws std::invalid_argument when the value is of the wrong kind).
    virtual bool assign(Component&, const Value&) const { return false; }
    // A pooled copy's component rebuilt in its memory keeps the room of its string and
    // list fields: saved before it is constructed anew, given back (emptied) after, in
    // reverse field order.
    virtual void save_room(Component&) const {}
    virtual void restore_room(Component&) const {}
    // The objects the field names, when it is an object reference or a list of them.
    virtual void named_objects(const Component&, std::vector<SceneObject*>&) const {}
};

// A field whose buffer can serve the next value: strings and lists.
template <class F>
concept Roomy = requires(F& a, F& b) {
    a.capacity();
    a.swap(b);
    a = b;
};
// A field type holding such buffers itself: `fresh.take_room(old)` leaves fresh's value in
// old's buffers.
template <class F>
concept KeepsRoom = requires(F& a, F& b) { a.take_room(b); };
// Saved buffers of one field type, a stack (saves and restores nest).
template <class F>
std::vector<F>& room_stash() {
    thread_local std::vector<F> stash;
    return stash;
}

template <class F>
struct IsComponentRef : std::false_type {};
template <class T>
    requires std::is_base_of_v<Component, T>
struct IsComponentRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class B, class F>
struct MemberField final : FieldInfo {
    F B::*member;
    static B& as(Component& c) { return dynamic_cast<B&>(c); }
    static const B& as(const Component& c) { return dynamic_cast<const B&>(c); }
    void read(Component& c, const Json& j, LoadContext& ctx) const override {
        FieldTraits<F>::read(as(c).*member, j, ctx);
    }
    void write(const Component& c, Json& out) const override { FieldTraits<F>::write(as(c).*member, out); }
    void copy(Component& dst, const Component& src, const Remap& r) const override {
        FieldTraits<F>::copy(as(dst).*member, as(src).*member, r);
    }
    void save_room(Component& c) const override {
        if constexpr (Roomy<F> || KeepsRoom<F>) room_stash<F>().push_back(std::move(as(c).*member));
    }
    void restore_room(Component& c) const override {
        if constexpr (Roomy<F> || KeepsRoom<F>) {
            F& fresh = as(c).*member;
            F& room = room_stash<F>().back();
            if constexpr (KeepsRoom<F>) {
                fresh.take_room(room);
            } else {
                room = fresh;  // the new instance's value, in the kept buffer
                fresh.swap(room);
            }
            room_stash<F>().pop_back();
        }
    }
    void named_objects(const Component& c, std::vector<SceneObject*>& out) const override {
        if constexpr (std::is_same_v<F, Ref<SceneObject>>) {
            if (SceneObject* o = (as(c).*member).get()) out.push_back(o);
        } else if constexpr (std::is_same_v<F, std::vector<Ref<SceneObject>>>) {
            for (const Ref<SceneObject>& r : as(c).*member)
                if (SceneObject* o = r.get()) out.push_back(o);
        }
    }
    float* float_at(Component& c) const override {
        if constexpr (std::is_same_v<F, float>) return &(as(c).*member);
        else return nullptr;
    }
    bool assign(Component& c, const Value& v) const override {
        if constexpr (std::is_same_v<F, int> || std::is_same_v<F, float> || std::is_same_v<F, bool> ||
                      std::is_same_v<F, std::string> || std::is_same_v<F, Ref<SceneObject>>) {
            as(c).*member = value_as<F>(v);
            return true;
        } else if constexpr (IsComponentRef<F>::value) {
            using T = typename IsComponentRef<F>::Target;
            SceneObject* o = value_as<Ref<SceneObject>>(v).get();
            as(c).*member = F(o ? o->get_component<T>() : nullptr);
            return true;
        } else {
            return false;
        }
    }
};

struct OpInfo {
    std::string name;
    std::function<void(Component&, const Value&)> call;
};


class Gui;
struct Contact;
class Collider;
struct Contact2D;
class Collider2D;
struct PointerEvent;
enum class RemoveReason { Gameplay, SceneUnload, Quit };

enum class ContactPhase : uint8_t;  // Enter, Stay, Exit: defined in physics/physics_types.h

// Everything the engine knows about a component type.
struct TypeInfo {
    using Plain = void (*)(Component*);
    std::string name;
    std::type_index cpp_type = std::type_index(typeid(void));
    std::vector<std::type_index> indexed_as;  // the class itself and any bases asked for
    Component* (*create)() = nullptr;
    // Constructs a reused component anew in its memory; a type with `reused_buffers()` (a
    // tuple of references to containers) keeps their room, the new instance's contents in it.
    void (*recreate)(Component*) = nullptr;
    bool keeps_room = false;  // has reused_buffers(): a spare is kept whole, not destroyed
    // In the memory of a destroyed one (null when the type is over-aligned: not reused).
    void (*construct_at)(void*) = nullptr;
    void (*destroy_at)(Component*) = nullptr;  // the destructor alone; the memory stays
    // Sizes a component's buffers as its use in play would, at its scene's load (for the
    // scene's components and those kept ready for copies): a type with `warm_up()`.
    void (*warm_up)(Component*) = nullptr;
    std::function<void(Component&)> init;  // runs after construction (numbered variants)
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<OpInfo> ops;
    StringMap<size_t> field_index;
    StringMap<size_t> op_index;
    uint32_t id = 0;

    Plain on_create = nullptr, on_enable = nullptr, on_disable = nullptr, on_start = nullptr;
    Plain on_frame = nullptr, on_late_frame = nullptr, on_physics_step = nullptr;
    void (*on_gui)(Component*, Gui&) = nullptr;
    void (*on_contact[3])(Component*, const Contact&) = {};
    void (*on_trigger[3])(Component*, Collider&) = {};
    void (*on_contact_2d[3])(Component*, const Contact2D&) = {};
    void (*on_trigger_2d[3])(Component*, Collider2D&) = {};
    void (*on_pointer_down)(Component*, const PointerEvent&) = nullptr;
    void (*on_removed)(Component*, RemoveReason) = nullptr;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// Sets a described field by name from a message-style value: false when the type has no
// such field or the field cannot hold the value.
inline bool set_field(Component& c, std::string_view name, const Value& v) {
    const FieldInfo* f = c.type().field(name);
    return f && f->assign(c, v);
}

template <class T>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    template <class B, class F>
        requires std::is_base_of_v<B, T>
    Describe& field(std::string name, F B::*member) {
        auto f = std::make_unique<MemberField<B, F>>();
        f->name = name;
        f->member = member;
        info_.field_index[name] = info_.fields.size();
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class B>
        requires std::is_base_of_v<B, T>
    Describe& op(std::string name, void (B::*fn)()) {
        return add_op(std::move(name), [fn](Component& c, const Value&) { (dynamic_cast<B&>(c).*fn)(); });
    }
    template <class B, class A>
        requires std::is_base_of_v<B, T>
    Describe& op(std::string name, void (B::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        return add_op(std::move(name),
                      [fn](Component& c, const Value& v) { (dynamic_cast<B&>(c).*fn)(value_as<Arg>(v)); });
    }

private:
    Describe& add_op(std::string name, std::function<void(Component&, const Value&)> call) {
        info_.op_index[name] = info_.ops.size();
        info_.ops.push_back(OpInfo{std::move(name), std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

}  // namespace engine
