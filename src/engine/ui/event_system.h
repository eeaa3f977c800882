#pragma once
// Pointer presses on the canvases. Each mouse press (left button) and each touch that
// begins is hit-tested against the raycast-target graphics, topmost first; the hit
// object gets on_pointer_down, and a control under it is pressed. A release over the
// same control clicks it. Runs in the input phase, after the Input has advanced.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/pointer_event.h"
#include "engine/ui/selectables.h"
#include "engine/ui/ui_walk.h"

namespace engine {

class Input;

class EventSystem : public System {
public:
    EventSystem(World& world, const Input& input);
    void on_input(World& world) override;

    // The control last pressed; null after a press on nothing.
    SceneObject* current_selected() const { return selected_.get(); }
    void set_selected(SceneObject* o) { selected_ = Ref<SceneObject>(o); }
    // Whether the pointer (-1 the mouse, else a finger id) is over any raycast target,
    // controls that are not interactable included: they still cover what is behind.
    bool is_pointer_over_ui(int pointer_id = -1) const;
    // The object of the topmost raycast-target graphic at a screen point, or null.
    SceneObject* raycast(Vec2 screen) const;

    // Hooks told of every click the event system delivers (a press released over the
    // control it pressed), after the control's own click. A hook may remove itself.
    using ClickHook = std::function<void(SceneObject& clicked)>;
    int add_click_hook(ClickHook hook);
    void remove_click_hook(int id);

private:
    struct Pointer {
        int id;
        Ref<Selectable> pressed;
    };
    struct OverCache {
        uint64_t frame;
        int pointer;
        bool over;
    };
    void press(int pointer, Vec2 at, int button);
    void drag(int pointer, Vec2 at, int button);
    void release(int pointer, Vec2 at, bool canceled);
    void deliver_pointer_down(SceneObject& hit, const PointerEvent& e);

    struct ClickHookEntry {
        int id;
        ClickHook hook;
    };
    void tell_click_hooks(SceneObject& clicked);

    World& world_;
    const Input& input_;
    std::vector<ClickHookEntry> click_hooks_;
    std::vector<int> hook_ids_;  // reused by each click
    int next_click_hook_ = 1;
    mutable UiWalker walker_;
    std::vector<Pointer> pointers_;
    Ref<SceneObject> selected_;
    mutable std::vector<OverCache> over_cache_;
};

// The first enabled control on the object or above it.
Selectable* selectable_of(SceneObject& o);

}  // namespace engine
