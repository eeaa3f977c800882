/*
 * Opens the SDL window and its OpenGL context, then turns SDL's events into InputEvent records.
 * open() builds the Window step by step and hands back null with a message at the first step that
 * fails; the destructor undoes whatever had been made by then. After that, poll_events() drains
 * SDL's queue through translate(), which scales mouse positions to drawable pixels and keeps the
 * list of open controllers up to date. rumble() works on that same list, so it reaches a
 * controller once its added event has been polled.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/log.h"

namespace engine::render {

namespace {

// open() starts exactly this set and ~Window quits the same set. SDL counts starts per subsystem,
// so the two must stay equal.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

// Drivers that run without showing anything: not a display for the player.
bool is_headless_driver(const char* driver) {
    // SDL gives a null driver name when video is not initialised, which counts as headless too.
    // The test comes first because strcmp needs a real string.
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
           std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
}

int mouse_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        default: return 4;
    }
}

// Sint16 reaches one step further down than up: 32767 gives 1.0, but -32768 gives about -1.00003,
// which the max brings back to -1.
float axis_value(Sint16 raw) { return std::max(-1.0f, static_cast<float>(raw) / 32767.0f); }

Uint16 rumble_strength(float unit) {
    // Written as a negated comparison so that NaN also ends up as 0; every comparison with NaN is
    // false.
    if (!(unit > 0.0f)) return 0;
    // The cap comes before the cast, since a product above 65535 would not fit a Uint16. A
    // strength of 0.5 gives 32767.5, cut to 32767.
    return static_cast<Uint16>(std::min(unit, 1.0f) * 65535.0f);
}

}  // namespace

bool Window::display_available() {
    // Held in an optional so that the silence can end right after the SDL call instead of at the
    // end of the function.
    std::optional<QuietStderr> quiet(std::in_place);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    quiet.reset();
    if (!started) return false;
    const bool available =
        !is_headless_driver(SDL_GetCurrentVideoDriver()) && SDL_GetNumVideoDisplays() > 0;
    // Balances the start above. SDL counts video starts, so a window that is already open keeps
    // its video subsystem.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    // Without a display the back ends print their own complaints; `error` says it once.
    std::optional<QuietStderr> quiet(std::in_place);
    const bool started = SDL_InitSubSystem(kSubsystems) == 0;
    quiet.reset();
    if (!started) {
        error = std::string("no display to open a window on (") + SDL_GetError() +
                "); run headless or offscreen instead";
        return nullptr;
    }
    // From here on each early return destroys `w`, and the destructor releases what exists so far.
    // That is why the object is made before the remaining checks.
    std::unique_ptr<Window> w(new Window());
    if (is_headless_driver(SDL_GetCurrentVideoDriver())) {
        error = "no display to open a window on (SDL video driver is " +
                std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
                "); run headless or offscreen instead";
        return nullptr;  // ~Window quits the subsystems
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Sizes below 1 are raised to 1, so a width of 0 or -5 asks for a one-unit window.
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (w->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    const int interval = options.vsync ? 1 : 0;
    // A driver may accept the call and still use another interval, so the value is read back and
    // must equal the one asked for. A refusal does not make open() fail.
    w->swap_interval_set_ = SDL_GL_SetSwapInterval(interval) == 0 && SDL_GL_GetSwapInterval() == interval;
    // Controllers present at start arrive as SDL_CONTROLLERDEVICEADDED events.
    return w;
}

Window::~Window() {
    // Order matters: controllers are closed while their subsystem still runs, the context goes
    // before the window it was made for, and the subsystems quit last. The null checks serve a
    // Window that open() gave up on halfway.
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

std::string Window::renderer_name() const {
    // glGetString returns null when it fails, for instance with no current context; a std::string
    // must not be built from that.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void Window::swap_buffers() { SDL_GL_SwapWindow(window_); }
void Window::make_current() { SDL_GL_MakeCurrent(window_, context_); }

void Window::toggle_fullscreen() {
    const Uint32 mode = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The flag flips when SDL reports success, so after a refused switch fullscreen() still tells
    // the mode the window is in.
    if (SDL_SetWindowFullscreen(window_, mode) == 0) fullscreen_ = !fullscreen_;
}

void Window::size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::drawable_size(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

float Window::dpi() const {
    float diagonal = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A failed lookup and a zero, negative or NaN density all lead to the same fallback of 96.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 ||
        !(diagonal > 0.0f)) {
        return 96.0f;
    }
    return diagonal;
}

void Window::rumble(float low, float high, uint32_t milliseconds) {
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerRumble(c, rumble_strength(low), rumble_strength(high), milliseconds);
    }
}

void Window::add_controller(int device_index) {
    // SDL numbers a controller in two ways: a device index while it is being added and an instance
    // id from then on. This method takes the index, remove_controller() the id.
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (c != nullptr) controllers_.push_back(c);
}

void Window::remove_controller(int32_t instance_id) {
    const auto it =
        std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instance_id;
        });
    // A controller that could not be opened is not in the list, so its removal ends here without
    // effect.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(*it);
    controllers_.erase(it);
}

void Window::poll_events(std::vector<InputEvent>& events) {
    events.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) translate(e, events);
}

void Window::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using Type = InputEvent::Type;
    // Mouse positions come in window units; the renderer works in drawable pixels.
    int window_w = 1, window_h = 1, pixels_w = 1, pixels_h = 1;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    SDL_GL_GetDrawableSize(window_, &pixels_w, &pixels_h);
    // On a high-density display a 1280-unit window may have 2560 pixels: the factor is 2 and a
    // mouse x of 100 becomes 200. A zero window size gives factor 1 instead of a division by zero.
    const Vec2 to_pixels(
        window_w > 0 ? static_cast<float>(pixels_w) / static_cast<float>(window_w) : 1.0f,
        window_h > 0 ? static_cast<float>(pixels_h) / static_cast<float>(window_h) : 1.0f);
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT: ev.type = Type::Quit; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.type = e.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
            ev.name = key_name(e.key.keysym.sym);
            ev.repeat = e.key.repeat != 0;
            break;
        case SDL_MOUSEMOTION:
            ev.type = Type::MouseMove;
            // SDL can also report a finger as mouse input under this special id. The flag lets the
            // receiver tell such events from a real mouse and avoid handling one touch twice.
            ev.from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
            ev.position =
                Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * to_pixels;
            ev.delta = Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)) *
                       to_pixels;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp;
            ev.from_touch = e.button.which == SDL_TOUCH_MOUSEID;
            ev.button = mouse_button(e.button.button);
            ev.position =
                Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * to_pixels;
            break;
        case SDL_MOUSEWHEEL:
            ev.type = Type::MouseWheel;
            ev.from_touch = e.wheel.which == SDL_TOUCH_MOUSEID;
            ev.delta = Vec2(e.wheel.preciseX, e.wheel.preciseY);
            // With flipped ("natural") scrolling SDL delivers the opposite sign, so negating gives
            // one direction for both settings.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.delta = -ev.delta;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ev.type = e.type == SDL_FINGERDOWN ? Type::TouchDown
                      : e.type == SDL_FINGERUP ? Type::TouchUp
                                               : Type::TouchMove;
            ev.id = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, 0 to 1, so to_pixels is not
            // applied here, unlike for the mouse.
            ev.position = Vec2(e.tfinger.x, e.tfinger.y);
            ev.delta = Vec2(e.tfinger.dx, e.tfinger.dy);
            ev.value = e.tfinger.pressure;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            add_controller(e.cdevice.which);
            ev.type = Type::ControllerAdded;
            // The added event carries a device index while later events carry the instance id.
            // Converting it here gives the receiver one id for the controller's whole life.
            ev.id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove_controller(e.cdevice.which);
            ev.type = Type::ControllerRemoved;
            ev.id = e.cdevice.which;
            break;
        case SDL_CONTROLLERAXISMOTION: {
            ev.type = Type::ControllerAxis;
            ev.id = e.caxis.which;
            const char* axis = SDL_GameControllerGetStringForAxis(
                static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            ev.name = axis ? axis : "";
            ev.value = axis_value(e.caxis.value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? Type::ControllerButtonDown
                                                         : Type::ControllerButtonUp;
            ev.id = e.cbutton.which;
            const char* button = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button));
            ev.name = button ? button : "";
            break;
        }
        case SDL_WINDOWEVENT:
            // The size reported is the drawable size in pixels read at the top of this method, not
            // the window units the event itself carries.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                ev.type = Type::WindowResized;
                ev.width = pixels_w;
                ev.height = pixels_h;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                ev.type = Type::FocusGained;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ev.type = Type::FocusLost;
            } else {
                // Other window events return before the push_back, so no half-filled event reaches
                // the caller.
                return;
            }
            break;
        default: return;
    }
    out.push_back(ev);
}

}  // namespace engine::render
