/*
 * Turns the frame's input changes into presses, drags and clicks on interface controls. A press
 * finds the topmost target under the pointer, offers the event to its handlers and remembers the
 * control that took it; later drags go to that control until the release. Pointers are told apart
 * by id, with -1 for the mouse and the finger's id for a touch. Handlers can change the scene at
 * any step, so pressed controls are held as Refs and looked up again after calls out.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

namespace {
// An object's components, checked with their hooks: enabled and not being removed.
template <class Fn>
bool any_component(SceneObject& o, Fn&& test) {
    for (Component* c : o.components())
        if (c->is_active_and_enabled() && test(*c)) return true;
    return false;
}
}  // namespace

// The nearest enabled control at or above the object wins. Whether it is interactable is not
// asked, so a control that is switched off for input still hides those above it from the press.
Selectable* selectable_of(SceneObject& o) {
    for (SceneObject* s = &o; s; s = s->transform().parent())
        for (Component* c : s->components())
            if (auto* control = dynamic_cast<Selectable*>(c); control && control->is_active_and_enabled())
                return control;
    return nullptr;
}

EventSystem::EventSystem(World& world, const Input& input) : world_(world), input_(input) {
    // The second reserve also sets a limit: is_pointer_over_ui stops storing answers once that
    // capacity is full.
    pointers_.reserve(16);
    over_cache_.reserve(8);
}

SceneObject* EventSystem::raycast(Vec2 screen) const {
    SceneObject* hit = nullptr;
    // The whole walk is needed, since each later match replaces the one before. The clip test
    // comes first and spares clipped nodes the component search.
    walker_.walk(world_, [&](const UiNode& n) {
        if (!n.clip.contains(screen)) return;
        const bool target = any_component(n.object, [](Component& c) {
            const auto* g = dynamic_cast<const Graphic*>(&c);
            return g && g->raycast_target;
        });
        if (target && n.layout.contains(screen)) hit = &n.object;  // later ones are on top
    });
    return hit;
}

bool EventSystem::is_pointer_over_ui(int pointer_id) const {
    // The cache holds answers from a single frame, so checking the first entry is enough to tell
    // whether all are stale.
    if (!over_cache_.empty() && over_cache_.front().frame != input_.frame()) over_cache_.clear();
    for (const OverCache& c : over_cache_)
        if (c.pointer == pointer_id) return c.over;
    // Any negative id means the mouse. An id of zero or more must match a current touch, or the
    // answer is false without a raycast.
    bool found = pointer_id < 0;
    Vec2 at = input_.mouse_position();
    for (int i = 0; !found && i < input_.touch_count(); ++i)
        if (input_.touch(i).finger_id == pointer_id) {
            found = true;
            at = input_.touch(i).position;
        }
    const bool over = found && raycast(at) != nullptr;
    // Adds only within the reserved capacity, so this never allocates; further pointers are simply
    // worked out again on each call.
    if (over_cache_.size() < over_cache_.capacity()) over_cache_.push_back({input_.frame(), pointer_id, over});
    return over;
}

void EventSystem::on_input(World&) {
    using C = InputChange::Kind;
    // Touches come through themselves; the mouse changes made from them are skipped.
    const std::vector<InputChange>& changes = input_.changes();
    for (size_t i = 0; i < changes.size(); ++i) {
        // A copy, so the change being handled does not depend on the list while handlers run.
        const InputChange c = changes[i];
        switch (c.kind) {
            case C::MouseDown:
                if (!c.from_touch && c.id == 0) press(-1, c.position, 0);
                break;
            case C::MouseMove:
                if (!c.from_touch) drag(-1, c.position, 0);
                break;
            case C::MouseUp:
                if (!c.from_touch && c.id == 0) release(-1, c.position, false);
                break;
            case C::TouchBegan: press(c.id, c.position, 0); break;
            case C::TouchMoved: drag(c.id, c.position, 0); break;
            case C::TouchEnded: release(c.id, c.position, false); break;
            case C::TouchCanceled: release(c.id, c.position, true); break;
            default: break;
        }
    }
}

void EventSystem::deliver_pointer_down(SceneObject& hit, const PointerEvent& e) {
    // The first object from the hit one up that handles presses.
    for (SceneObject* o = &hit; o; o = o->transform().parent())
        if (any_component(*o, [](Component& c) { return c.type().on_pointer_down != nullptr; })) {
            world_.dispatch_pointer_down(*o, e);
            return;
        }
}

void EventSystem::press(int pointer, Vec2 at, int button) {
    // Ends it as canceled, so the old control is let go without a click, and the pointer has at
    // most one entry when the new one is added.
    release(pointer, at, true);  // a press we never saw end
    const PointerEvent e{at, pointer, button};
    // Held as a Ref because the handlers called next may destroy the object; it is tested again
    // before use.
    Ref<SceneObject> hit(raycast(at));
    if (hit) deliver_pointer_down(*hit, e);
    Selectable* control = hit ? selectable_of(*hit) : nullptr;  // the handlers may have changed things
    // A press on empty space or on an object with no control clears the selection, while a control
    // that is not interactable still becomes selected.
    selected_ = Ref<SceneObject>(control ? &control->object() : nullptr);
    if (!control || !control->is_interactable()) return;
    // Recorded before the control is told, so a release arriving during that call finds its entry.
    pointers_.push_back({pointer, Ref<Selectable>(control)});
    control->pointer_press(e);
}

void EventSystem::drag(int pointer, Vec2 at, int button) {
    for (const Pointer& p : pointers_)
        if (p.id == pointer) {
            // The drag goes to the control that was pressed, wherever the pointer is now. One that
            // is gone or no longer interactable is skipped, but the entry stays until the release.
            if (Selectable* control = p.pressed.get(); control && control->is_interactable())
                control->pointer_drag(PointerEvent{at, pointer, button});
            return;
        }
}

void EventSystem::release(int pointer, Vec2 at, bool canceled) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointer; });
    if (it == pointers_.end()) return;
    const Ref<Selectable> pressed = it->pressed;
    // Removed before any callback runs, so a nested release for the same pointer finds nothing and
    // cannot report twice.
    pointers_.erase(it);
    Selectable* control = pressed.get();
    if (!control) return;
    bool clicked = false;
    // A click needs the pointer to end over the control it began on. Pressing a button, sliding
    // off and letting go gives false, yet the control still hears of the release below.
    if (!canceled && control->is_interactable())
        if (SceneObject* hit = raycast(at)) clicked = selectable_of(*hit) == control;
    control->pointer_release(clicked);
    // The release handler may have destroyed the control, so the Ref is asked again before the
    // hooks are told.
    if (clicked && !click_hooks_.empty())
        if (Selectable* still = pressed.get()) tell_click_hooks(still->object());
}

int EventSystem::add_click_hook(ClickHook hook) {
    click_hooks_.push_back({next_click_hook_, std::move(hook)});
    return next_click_hook_++;
}

void EventSystem::remove_click_hook(int id) {
    std::erase_if(click_hooks_, [id](const ClickHookEntry& e) { return e.id == id; });
}

void EventSystem::tell_click_hooks(SceneObject& clicked) {
    // By id over the ids as they were: a hook may add or remove hooks while it runs.
    hook_ids_.clear();
    for (const ClickHookEntry& e : click_hooks_) hook_ids_.push_back(e.id);
    for (size_t i = 0; i < hook_ids_.size(); ++i) {
        const int id = hook_ids_[i];
        auto it = std::find_if(click_hooks_.begin(), click_hooks_.end(), [id](const ClickHookEntry& e) { return e.id == id; });
        // A hook removed by an earlier one in this round is passed over, and one added during the
        // round is not among the saved ids, so it waits for the next click.
        if (it == click_hooks_.end()) continue;
        const ClickHook hook = it->hook;  // the entry may go while it runs
        hook(clicked);
    }
}

}  // namespace engine
