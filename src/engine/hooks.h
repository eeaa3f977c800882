#pragma once
// The engine's hooks, and the check registration makes so that a misspelled or hidden
// hook fails to compile instead of silently never running.
#include <concepts>
#include <type_traits>
#include <utility>

namespace engine {

class Gui;
struct Contact;
class Collider;
struct Contact2D;
class Collider2D;
struct PointerEvent;
enum class RemoveReason;

// name, parameters as written, arguments of the probe call
#define SEPAR_ENGINE_HOOKS(X)                                                     \
    X(on_create, (), ())                                                          \
    X(on_enable, (), ())                                                          \
    X(on_disable, (), ())                                                         \
    X(on_start, (), ())                                                           \
    X(on_frame, (), ())                                                           \
    X(on_late_frame, (), ())                                                      \
    X(on_physics_step, (), ())                                                    \
    X(on_gui, (Gui&), (std::declval<Gui&>()))                                     \
    X(on_contact_enter, (const Contact&), (std::declval<const Contact&>()))       \
    X(on_contact_stay, (const Contact&), (std::declval<const Contact&>()))        \
    X(on_contact_exit, (const Contact&), (std::declval<const Contact&>()))        \
    X(on_trigger_enter, (Collider&), (std::declval<Collider&>()))                 \
    X(on_trigger_stay, (Collider&), (std::declval<Collider&>()))                  \
    X(on_trigger_exit, (Collider&), (std::declval<Collider&>()))                  \
    X(on_contact_enter_2d, (const Contact2D&), (std::declval<const Contact2D&>())) \
    X(on_contact_stay_2d, (const Contact2D&), (std::declval<const Contact2D&>()))  \
    X(on_contact_exit_2d, (const Contact2D&), (std::declval<const Contact2D&>()))  \
    X(on_trigger_enter_2d, (Collider2D&), (std::declval<Collider2D&>()))          \
    X(on_trigger_stay_2d, (Collider2D&), (std::declval<Collider2D&>()))           \
    X(on_trigger_exit_2d, (Collider2D&), (std::declval<Collider2D&>()))           \
    X(on_pointer_down, (const PointerEvent&), (std::declval<const PointerEvent&>())) \
    X(on_removed, (RemoveReason), (std::declval<RemoveReason>()))

// Names that look like hooks but are none: other letter cases, other engines' words,
// near spellings. C++ cannot list a class's members, so the check knows names, not a
// pattern; add here any slip that is found.
#define SEPAR_NOT_HOOKS(X)                                                                                    \
    X(on_Create) X(on_Enable) X(on_Disable) X(on_Start) X(on_Frame) X(on_LateFrame) X(on_Late_frame)            \
    X(on_PhysicsStep) X(on_Physics_step) X(on_Gui) X(on_GUI) X(on_Removed) X(on_PointerDown) X(on_Pointer_down) \
    X(on_ContactEnter) X(on_TriggerEnter) X(on_ContactExit) X(on_TriggerExit) X(on_ContactStay) X(on_TriggerStay) \
    X(On_create) X(On_enable) X(On_disable) X(On_start) X(On_frame) X(On_removed)                               \
    X(on_awake) X(on_Awake) X(on_update) X(on_Update) X(on_late_update) X(on_LateUpdate) X(on_fixed_update)     \
    X(on_FixedUpdate) X(on_tick) X(on_step) X(on_physics) X(on_fixed_step) X(on_late_step) X(on_render)         \
    X(on_destroy) X(on_Destroy) X(on_destroyed) X(on_remove) X(on_enabled) X(on_disabled) X(on_created)         \
    X(on_started) X(on_init) X(on_begin) X(on_end) X(on_latestep) X(on_lateframe) X(on_late)                    \
    X(on_collision_enter) X(on_collision_stay) X(on_collision_exit) X(on_collision_enter_2d)                    \
    X(on_collision_stay_2d) X(on_collision_exit_2d) X(on_contact) X(on_trigger) X(on_contact_enter2d)           \
    X(on_contact_stay2d) X(on_contact_exit2d) X(on_trigger_enter2d) X(on_trigger_stay2d) X(on_trigger_exit2d)   \
    X(on_contact_enter_2D) X(on_contact_stay_2D) X(on_contact_exit_2D) X(on_trigger_enter_2D)                   \
    X(on_trigger_stay_2D) X(on_trigger_exit_2D) X(on_pointer_up) X(on_pointer_click) X(on_pointer_enter)        \
    X(on_pointer_exit) X(on_mouse_down) X(on_mouse_up) X(on_touch) X(on_application_quit)                       \
    X(on_application_pause) X(on_quit) X(on_pause) X(on_validate) X(on_reset) X(on_draw) X(on_ui)

// The list for the messages, written out: a message is made inside an expansion of the
// list above, which cannot expand the list again. The check below keeps the two alike.
#define SEPAR_HOOK_LIST                                                                              \
    " on_create() on_enable() on_disable() on_start() on_frame() on_late_frame() on_physics_step()" \
    " on_gui(Gui&) on_contact_enter(const Contact&) on_contact_stay(const Contact&)"               \
    " on_contact_exit(const Contact&) on_trigger_enter(Collider&) on_trigger_stay(Collider&)"      \
    " on_trigger_exit(Collider&) on_contact_enter_2d(const Contact2D&)"                            \
    " on_contact_stay_2d(const Contact2D&) on_contact_exit_2d(const Contact2D&)"                   \
    " on_trigger_enter_2d(Collider2D&) on_trigger_stay_2d(Collider2D&)"                            \
    " on_trigger_exit_2d(Collider2D&) on_pointer_down(const PointerEvent&) on_removed(RemoveReason)"
#define SEPAR_KNOWN_HOOKS "; the hooks are public, return void and are:" SEPAR_HOOK_LIST

namespace hooks {

constexpr bool same_text(const char* a, const char* b) {
    for (; *a && *a == *b; ++a, ++b) {}
    return *a == *b;
}
#define SEPAR_HOOK_TEXT(name, params, args) " " #name #params
static_assert(same_text(SEPAR_ENGINE_HOOKS(SEPAR_HOOK_TEXT), SEPAR_HOOK_LIST), "SEPAR_HOOK_LIST differs from SEPAR_ENGINE_HOOKS");
#undef SEPAR_HOOK_TEXT

// A class deriving from both a component and this one finds a name of it ambiguous
// exactly when the component declares that name too, whatever its access or signature.
struct Names {
#define SEPAR_HOOK_NAME(name, params, args) void name();
#define SEPAR_OTHER_NAME(name) void name();
    SEPAR_ENGINE_HOOKS(SEPAR_HOOK_NAME)
    SEPAR_NOT_HOOKS(SEPAR_OTHER_NAME)
#undef SEPAR_HOOK_NAME
#undef SEPAR_OTHER_NAME
};

template <class T>
struct Probe : T, Names {};

// declares_X<T>: T has a member named X. callable_X<T>: T has the hook X as the engine calls it.
#define SEPAR_DECLARES(name) \
    template <class T>       \
    constexpr bool declares_##name = !requires { &Probe<T>::name; };
#define SEPAR_HOOK_PROBES(name, params, args) \
    SEPAR_DECLARES(name)                      \
    template <class T>                        \
    constexpr bool callable_##name = requires(T& x) { { x.name args } -> std::same_as<void>; };
#define SEPAR_OTHER_PROBE(name) SEPAR_DECLARES(name)
SEPAR_ENGINE_HOOKS(SEPAR_HOOK_PROBES)
SEPAR_NOT_HOOKS(SEPAR_OTHER_PROBE)
#undef SEPAR_HOOK_PROBES
#undef SEPAR_OTHER_PROBE
#undef SEPAR_DECLARES

// Fails to compile, naming the member, when T declares a hook the engine cannot call (not
// public, other parameters, a result) or a member named like a hook that is none.
template <class T>
constexpr bool check() {
    static_assert(!std::is_final_v<T>, "a component type may not be final: registration checks its hook names");
#define SEPAR_CHECK_HOOK(name, params, args)                                                              \
    static_assert(!declares_##name<T> || callable_##name<T>,                                              \
                  "component member `" #name "` has a hook's name but the engine cannot call it as " #name \
                  #params SEPAR_KNOWN_HOOKS);
#define SEPAR_CHECK_OTHER(name) \
    static_assert(!declares_##name<T>, "component member `" #name "` is not an engine hook" SEPAR_KNOWN_HOOKS);
    SEPAR_ENGINE_HOOKS(SEPAR_CHECK_HOOK)
    SEPAR_NOT_HOOKS(SEPAR_CHECK_OTHER)
#undef SEPAR_CHECK_HOOK
#undef SEPAR_CHECK_OTHER
    return true;
}

}  // namespace hooks
}  // namespace engine
