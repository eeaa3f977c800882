#pragma once
// The immediate-mode GUI handed to on_gui(Gui&). Each frame runs a layout pass, one
// pass per input event of the frame and a repaint pass; only the repaint pass records
// drawing, and its draw list is what the renderer draws and tests read.
// Coordinates are pixels from the top left of the screen.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gui/gui_types.h"
#include "engine/render/texture.h"
#include "engine/world.h"

namespace engine {

class Input;

enum class GuiEventType : uint8_t { Layout, Repaint, MouseDown, MouseUp, MouseDrag, ScrollWheel, KeyDown, KeyUp };

struct GuiEvent {
    GuiEventType type = GuiEventType::Layout;
    Vec2 mouse_position{0, 0};
    Vec2 delta{0, 0};       // drag: pixels; scroll: steps
    int button = 0;         // mouse button; a touch is button 0
    std::string_view key;   // key events: the key's name
    bool used = false;
    // A control that took the event marks it, so controls under it leave it alone.
    void use() { used = true; }
};

enum class ScaleMode : uint8_t { StretchToFill, ScaleAndCrop, ScaleToFit };

struct GuiStyle {
    float font_size = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color text_color;
    bool word_wrap = false;
};

struct GuiDrawCommand {
    enum class Kind : uint8_t { Texture, Box, Label, Button };
    Kind kind = Kind::Texture;
    Rect rect;           // as given, before the matrix
    Mat3 matrix{1.0f};   // the GUI matrix when it was drawn
    PlacedRect placed;   // rect after the matrix, as a quad turned about its pivot
    Color color;         // the GUI colour (times the given tint)
    render::TextureRef texture;
    Vec4 uv{0, 0, 1, 1};  // u0, v0 (top left), u1, v1 (bottom right)
    std::string_view text;  // valid until the next repaint
    GuiStyle style;
    int depth = 0;          // lower depths draw on top (the list is in draw order)
    bool pressed = false;   // a button being held
    uint32_t sequence = 0;  // call order within the repaint
};

class Gui {
public:
    Gui();

    GuiEvent& event() { return event_; }
    const GuiEvent& event() const { return event_; }

    // State that drawing uses; reset to white, identity and 0 at the start of each pass.
    Color color;
    Mat3 matrix{1.0f};
    int depth = 0;
    void rotate_around_pivot(float degrees, Vec2 pivot);
    void scale_around_pivot(Vec2 scale, Vec2 pivot);

    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }

    // image_aspect 0: the texture's own.
    void draw_texture(const Rect& r, const render::TextureRef& texture, ScaleMode mode = ScaleMode::StretchToFill,
                      float image_aspect = 0);
    void draw_texture(const Rect& r, const render::TextureRef& texture, Color tint,
                      ScaleMode mode = ScaleMode::StretchToFill);
    // uv: x, y, width, height of the texture shown, 0..1 from its top left.
    void draw_texture_with_tex_coords(const Rect& r, const render::TextureRef& texture, const Rect& uv);
    void box(const Rect& r, std::string_view text = {});
    void label(const Rect& r, std::string_view text, const GuiStyle& style = {});
    // True in the pass of the mouse-up inside r that follows a mouse-down inside r.
    bool button(const Rect& r, std::string_view text);

    const std::vector<GuiDrawCommand>& draw_list() const { return draw_list_; }
    int passes_last_frame() const { return passes_last_frame_; }

    // Driven by the GuiSystem (and tests that run passes by hand).
    void begin_frame(int screen_width, int screen_height);
    void begin_pass(const GuiEvent& e);
    void end_pass();
    void end_frame();

private:
    bool repainting() const { return event_.type == GuiEventType::Repaint; }
    GuiDrawCommand& record(GuiDrawCommand::Kind kind, const Rect& r, std::string_view text, const GuiStyle& style);
    bool mouse_in(const Rect& r) const;  // the event's mouse position, through the matrix

    GuiEvent event_;
    int screen_w_ = 1280, screen_h_ = 720;
    int next_control_ = 0;  // call order within a pass names the controls
    int hot_control_ = 0;   // the control a mouse-down went to, 0 for none
    int passes_ = 0, passes_last_frame_ = 0;
    std::vector<GuiDrawCommand> draw_list_;
    std::string text_pool_;
    std::vector<std::pair<uint32_t, uint32_t>> text_spans_;  // offset, length per command
};

// Runs the GUI passes each frame over the world's on_gui hooks.
class GuiSystem : public System {
public:
    explicit GuiSystem(const Input& input) : input_(input) {}
    void gui(World& world) override;
    Gui& state() { return gui_; }
    const std::vector<GuiDrawCommand>& draw_list() const { return gui_.draw_list(); }

private:
    void pass(World& world, const GuiEvent& e);
    const Input& input_;
    Gui gui_;
    int held_buttons_ = 0;  // mouse buttons down, as bits: moves while held are drags
    int finger_ = -1;       // the touch acting as the mouse
};

}  // namespace engine
