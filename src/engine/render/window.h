#pragma once
// The game's window: SDL2 video with an OpenGL 3.3 core context, its events and the
// game controllers. When there is no display, open() fails with a clear message and
// the caller runs headless (or offscreen, see OffscreenContext).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/input_event.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace engine::render {

struct WindowOptions {
    std::string title = "separ";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless
    bool vsync = true;
};

class Window {
public:
    // Whether SDL can show a window here (a display server it can talk to).
    static bool display_available();
    // Null with `error` set when no window or context can be made.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Replaces `events` with what arrived since the last call.
    void poll_events(std::vector<InputEvent>& events);
    void swap_buffers();
    void make_current();
    // Whether the driver took the swap interval asked for (vsync on or off). Taken is not
    // kept: some presents return at once anyway (a virtual display), so the game's loop
    // also watches its own pace.
    bool swap_interval_set() const { return swap_interval_set_; }
    std::string renderer_name() const;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"


    void toggle_fullscreen();  // the caller binds it to F11
    bool fullscreen() const { return fullscreen_; }
    void size(int& width, int& height) const;           // in window units
    void drawable_size(int& width, int& height) const;  // in pixels: what to render
    float dpi() const;                                  // of the window's display; 96 when unknown

    // Shakes every open controller: strengths 0..1, for `milliseconds`.
    void rumble(float low, float high, uint32_t milliseconds);

private:
    Window() = default;
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);
    void add_controller(int device_index);
    void remove_controller(int32_t instance_id);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool swap_interval_set_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

// Our name of an SDL keycode: "a".."z", "0".."9", "space", "return", "escape",
// "backspace", "tab", "up", "down", "left", "right", "left shift", "right ctrl",
// "left alt", "f1".."f15", "[0]".."[9]" (keypad), "enter" (keypad)... "" if unknown.
std::string_view key_name(int32_t sdl_keycode);

}  // namespace engine::render
