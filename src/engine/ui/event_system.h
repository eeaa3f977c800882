#pragma once
// Pointer presses on the canvases. Each mouse press (left button) and each touch that
// begins is hit-tested against the raycast-target graphics, topmost first; the hit
// object gets on_pointer_down, and a control under it is pressed. A release over the
// same control clicks it. Runs in the input phase, after the Input has advanced.
#include <cstdint>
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

    World& world_;
    const Input& input_;
    mutable UiWalker walker_;
    std::vector<Pointer> pointers_;
    Ref<SceneObject> selected_;
    mutable std::vector<OverCache> over_cache_;
};

// The first enabled control on the object or above it.
Selectable* selectable_of(SceneObject& o);

}  // namespace engine
