#pragma once
// Controls the event system presses: buttons, sliders and toggles.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/click_list.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer_event.h"

namespace engine {

// Base of the controls: interactable or not, and state colours that tint its target
// graphic (the object's own graphic when none is set).
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> target_graphic;
    Color normal_color{1, 1, 1, 1};
    Color pressed_color{0.78f, 0.78f, 0.78f, 1};
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

    bool is_pressed() const { return pressed_; }
    bool is_interactable() const { return interactable && is_active_and_enabled(); }

    void on_enable();
    void on_disable();
    void on_late_frame() { apply_state_color(); }

    // The event system's calls: a press, the pointer moving while pressed, and the
    // release (a click when it ends over the control).
    void pointer_press(const PointerEvent& e);
    void pointer_drag(const PointerEvent& e) { drag(e); }
    void pointer_release(bool clicked);

    virtual void click() {}

protected:
    virtual void press(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    void apply_state_color();

    template <class T>
    static void describe_selectable(Describe<T>& d) {
        d.field("interactable", &Selectable::interactable)
            .field("target_graphic", &Selectable::target_graphic)
            .field("normal_color", &Selectable::normal_color)
            .field("pressed_color", &Selectable::pressed_color)
            .field("disabled_color", &Selectable::disabled_color);
    }

private:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    std::vector<ClickEntry> on_click;

    // Runs after the click list, in the order added.
    void add_listener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void remove_all_listeners() { listeners_.clear(); }
    void click() override;

    static void describe(Describe<Button>& d);

private:
    std::vector<std::function<void()>> listeners_;
};

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Dragged along its own rect. Its fill and handle rects follow the value.
class Slider : public Selectable {
public:
    Ref<RectTransform> fill_rect;
    Ref<RectTransform> handle_rect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float min_value = 0;
    float max_value = 1;
    float value = 0;
    bool whole_numbers = false;
    std::vector<ClickEntry> on_value_changed;  // entries without an argument get the value

    // Clamped (and rounded for whole numbers); raises the change only when it changes.
    void set_value(float v);
    void set_value_without_notify(float v);
    float normalized_value() const;
    void add_listener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void on_enable();
    void on_late_frame();

    static void describe(Describe<Slider>& d);

protected:
    void press(const PointerEvent& e) override { set_from_pointer(e.position); }
    void drag(const PointerEvent& e) override { set_from_pointer(e.position); }

private:
    float clamped(float v) const;
    void set_from_pointer(Vec2 screen);
    void update_visuals();
    std::vector<std::function<void(float)>> listeners_;
};

// Toggles in one group switch the others off when they come on.
class ToggleGroup : public Component {
public:
    bool allow_switch_off = false;
    static void describe(Describe<ToggleGroup>& d) { d.field("allow_switch_off", &ToggleGroup::allow_switch_off); }
};

class Toggle : public Selectable {
public:
    bool is_on = true;
    Ref<Graphic> graphic;  // the check mark, shown while on
    Ref<ToggleGroup> group;
    std::vector<ClickEntry> on_value_changed;  // entries without an argument get the state

    // Raises the change only when the state really changes.
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on) { is_on = on; }
    void add_listener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
    void click() override;

    void on_enable();
    void on_late_frame();

    static void describe(Describe<Toggle>& d);

private:
    void show_mark();
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
