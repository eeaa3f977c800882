#pragma once
#include <cstdint>
#include <string>

#include "engine/errors.h"

namespace engine {

class World;
class SceneObject;
class Component;

// Slot index and generation of a live object or component; generation 0 is never used.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
};

// Handles name their world by a number that is never reused, so a handle kept past its
// world's end (a class-wide list in a test, say) reads as empty instead of dangling.
SceneObject* resolve_object(uint32_t world, Handle h);
Component* resolve_component(uint32_t world, Handle h);
Handle handle_of(const SceneObject& o);
Handle handle_of(const Component& c);
uint32_t world_of(const SceneObject& o);
uint32_t world_of(const Component& c);
[[noreturn]] void throw_missing(const char* what);

// A handle that reads as empty once its target is removed. Nothing keeps raw pointers
// across frames; components keep Refs.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            world_ = world_of(*target);
            handle_ = handle_of(*target);
        }
    }
    template <class U>
        requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (world_ == 0) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return resolve_object(world_, handle_);
        } else {
            return static_cast<T*>(resolve_component(world_, handle_));
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    T& require() const {
        T* p = get();
        if (!p) throw_missing(typeid(T).name());
        return *p;
    }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    void reset() { *this = Ref(); }

    // Same target (or both empty/removed).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    Handle handle() const { return handle_; }

private:
    uint32_t world_ = 0;  // 0: none
    Handle handle_;
};

}  // namespace engine
