/*
 * Turns a component class into a run-time description that can create, rebuild and call its
 * instances through a plain Component pointer. add<T>() checks the class at compile time, gets an
 * entry from insert() and fills it with small lambdas that cast back to T, then returns a Builder
 * for the optional extras. Later code reads the entry through find(), which may give null, or
 * info<T>(), which throws instead.
 */
#pragma once
#include <memory>
#include <new>
#include <tuple>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/describe.h"
#include "engine/hooks.h"

namespace engine {

// Component types by name. Registration detects which hooks a type defines, so its
// instances go only into those hook lists, and fails to compile for a member that looks
// like a hook the engine would never call (hooks.h).
class Registry {
public:
    // Holds a reference to the entry, not a copy, so each call takes effect at once. The entry
    // lives behind a unique_ptr and stays put when types_ grows.
    template <class T>
    class Builder {
    public:
        explicit Builder(TypeInfo& info) : info_(info) {}
        // Also index instances under a base class, for scene-wide lookups by that base.
        template <class Base>
        Builder& index_as() {
            // Calls add up: two calls with different bases leave two entries in the list.
            // Registering the name again empties it first.
            info_.indexed_as.emplace_back(typeid(Base));
            return *this;
        }
        // Runs on every new instance after construction (one class under several names).
        Builder& init(std::function<void(T&)> fn) {
            // There is one init per entry, so a second call replaces the first. The wrapper owns
            // fn and casts to T, so it must be given only instances of this class.
            info_.init = [fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); };
            return *this;
        }

    private:
        TypeInfo& info_;
    };

    template <class T>
    Builder<T> add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    // The first type registered for a C++ class.
    const TypeInfo* find(std::type_index type) const;
    template <class T> const TypeInfo& info() const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

private:
    // Returns the entry for a name, emptied if it existed. Throws when the name already belongs to
    // another class.
    TypeInfo& insert(std::string name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // The transparent hash and comparison let find() take a string_view without building a
    // std::string.
    std::unordered_map<std::string, TypeInfo*, StringHash, std::equal_to<>> by_name_;
    std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

Registry& registry();

template <class T>
Registry::Builder<T> Registry::add(std::string name) {
    // Both checks run at compile time, so a wrong class stops the build before anything is
    // inserted.
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(hooks::check<T>());
    TypeInfo& t = insert(std::move(name), std::type_index(typeid(T)));
    t.create = []() -> Component* { return new T(); };
    // Rebuilds an instance in place, so its address does not change and pointers to it lead to the
    // new instance. c must really be a T.
    t.recreate = [](Component* c) {
        T* old = static_cast<T*>(c);
        if constexpr (requires(T& x) { x.reused_buffers(); }) {
            // The buffers it names keep their room: the new instance's contents are copied
            // into them (no allocation when they fit), then swapped in.
            auto kept = std::apply([](auto&... b) { return std::make_tuple(std::move(b)...); }, old->reused_buffers());
            // The buffers have to be moved out before this line, since the destructor would free
            // their memory.
            old->~T();
            ::new (static_cast<void*>(old)) T();
            std::apply(
                [&](auto&... fresh) {
                    // Both packs advance together, so each old buffer meets the member it came
                    // from. With room for 100 elements kept and 3 in the fresh member, the 3 are
                    // copied into the large buffer and the swap gives that buffer to the new
                    // instance. The small one is freed along with kept.
                    std::apply([&](auto&... room) { ((room = fresh, fresh.swap(room)), ...); }, kept);
                },
                old->reused_buffers());
        } else {
            old->~T();
            ::new (static_cast<void*>(old)) T();
        }
    };
    t.keeps_room = requires(T& x) { x.reused_buffers(); };
    if constexpr (requires(T& x) { x.warm_up(); }) t.warm_up = [](Component* c) { static_cast<T*>(c)->warm_up(); };
    // Memory from plain new is only aligned this far. Where the limit is 16, a class with
    // alignas(32) gets neither function and can be made only through create, whose new expression
    // respects the stricter alignment.
    if constexpr (alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        t.construct_at = [](void* p) { ::new (p) T(); };
        t.destroy_at = [](Component* c) { static_cast<T*>(c)->~T(); };
    }
    // Describing is optional. insert() has already emptied the field and op lists, so a second
    // registration does not list them twice.
    if constexpr (requires(Describe<T>& d) { T::describe(d); }) {
        Describe<T> d(t);
        T::describe(d);
    }
    // From here on, a slot is assigned only when T has a callable hook of that name. The test is
    // made at compile time, so a class without the hook compiles no call to it.
    if constexpr (hooks::callable_on_create<T>) t.on_create = [](Component* c) { static_cast<T*>(c)->on_create(); };
    if constexpr (hooks::callable_on_enable<T>) t.on_enable = [](Component* c) { static_cast<T*>(c)->on_enable(); };
    if constexpr (hooks::callable_on_disable<T>) t.on_disable = [](Component* c) { static_cast<T*>(c)->on_disable(); };
    if constexpr (hooks::callable_on_start<T>) t.on_start = [](Component* c) { static_cast<T*>(c)->on_start(); };
    if constexpr (hooks::callable_on_frame<T>) t.on_frame = [](Component* c) { static_cast<T*>(c)->on_frame(); };
    if constexpr (hooks::callable_on_late_frame<T>)
        t.on_late_frame = [](Component* c) { static_cast<T*>(c)->on_late_frame(); };
    if constexpr (hooks::callable_on_physics_step<T>)
        t.on_physics_step = [](Component* c) { static_cast<T*>(c)->on_physics_step(); };
    if constexpr (hooks::callable_on_gui<T>)
        t.on_gui = [](Component* c, Gui& g) { static_cast<T*>(c)->on_gui(g); };
    // In the contact and trigger arrays, index 0 is enter, 1 is stay and 2 is exit, for 3D and 2D
    // alike.
    if constexpr (hooks::callable_on_contact_enter<T>)
        t.on_contact[0] = [](Component* c, const Contact& k) { static_cast<T*>(c)->on_contact_enter(k); };
    if constexpr (hooks::callable_on_contact_stay<T>)
        t.on_contact[1] = [](Component* c, const Contact& k) { static_cast<T*>(c)->on_contact_stay(k); };
    if constexpr (hooks::callable_on_contact_exit<T>)
        t.on_contact[2] = [](Component* c, const Contact& k) { static_cast<T*>(c)->on_contact_exit(k); };
    if constexpr (hooks::callable_on_trigger_enter<T>)
        t.on_trigger[0] = [](Component* c, Collider& k) { static_cast<T*>(c)->on_trigger_enter(k); };
    if constexpr (hooks::callable_on_trigger_stay<T>)
        t.on_trigger[1] = [](Component* c, Collider& k) { static_cast<T*>(c)->on_trigger_stay(k); };
    if constexpr (hooks::callable_on_trigger_exit<T>)
        t.on_trigger[2] = [](Component* c, Collider& k) { static_cast<T*>(c)->on_trigger_exit(k); };
    if constexpr (hooks::callable_on_contact_enter_2d<T>)
        t.on_contact_2d[0] = [](Component* c, const Contact2D& k) { static_cast<T*>(c)->on_contact_enter_2d(k); };
    if constexpr (hooks::callable_on_contact_stay_2d<T>)
        t.on_contact_2d[1] = [](Component* c, const Contact2D& k) { static_cast<T*>(c)->on_contact_stay_2d(k); };
    if constexpr (hooks::callable_on_contact_exit_2d<T>)
        t.on_contact_2d[2] = [](Component* c, const Contact2D& k) { static_cast<T*>(c)->on_contact_exit_2d(k); };
    if constexpr (hooks::callable_on_trigger_enter_2d<T>)
        t.on_trigger_2d[0] = [](Component* c, Collider2D& k) { static_cast<T*>(c)->on_trigger_enter_2d(k); };
    if constexpr (hooks::callable_on_trigger_stay_2d<T>)
        t.on_trigger_2d[1] = [](Component* c, Collider2D& k) { static_cast<T*>(c)->on_trigger_stay_2d(k); };
    if constexpr (hooks::callable_on_trigger_exit_2d<T>)
        t.on_trigger_2d[2] = [](Component* c, Collider2D& k) { static_cast<T*>(c)->on_trigger_exit_2d(k); };
    if constexpr (hooks::callable_on_pointer_down<T>)
        t.on_pointer_down = [](Component* c, const PointerEvent& e) { static_cast<T*>(c)->on_pointer_down(e); };
    if constexpr (hooks::callable_on_removed<T>)
        t.on_removed = [](Component* c, RemoveReason r) { static_cast<T*>(c)->on_removed(r); };
    return Builder<T>(t);
}

template <class T>
const TypeInfo& Registry::info() const {
    // The lookup is by exact class: a registered subclass does not answer for its base. A class
    // registered under several names gives the entry of the first.
    const TypeInfo* t = find(std::type_index(typeid(T)));
    if (!t) throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
    return *t;
}

}  // namespace engine
