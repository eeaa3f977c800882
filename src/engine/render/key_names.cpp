// SDL keycodes to the key names the input model uses.
#include <SDL_keycode.h>

#include <array>

#include "engine/render/window.h"

namespace engine::render {

namespace {

// One-character names for printable ASCII keys, each a NUL-terminated pair.
constexpr std::array<std::array<char, 2>, 128> kAsciiNames = [] {
    // Built at compile time into static storage, so views into it stay valid for the whole
    // program. Entry 97 holds 'a' followed by a NUL.
    std::array<std::array<char, 2>, 128> names{};
    for (int c = 0; c < 128; ++c) names[static_cast<size_t>(c)] = {static_cast<char>(c), '\0'};
    return names;
}();

// Accepts only codes whose name is the character itself. Each accepted code lies below 128, which
// is what lets key_name index the table without a range check; negative codes and SDL's large
// non-character codes fail every comparison.
bool is_named_ascii(int32_t code) {
    return (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') || code == '-' ||
           code == '=' || code == '[' || code == ']' || code == '\\' || code == ';' ||
           code == '\'' || code == ',' || code == '.' || code == '/' || code == '`';
}

}  // namespace

// The result points at the static table or at a string literal, so callers may keep the view
// without copying it. Code 97 gives a one-character view of "a".
std::string_view key_name(int32_t code) {
    if (is_named_ascii(code)) return {kAsciiNames[static_cast<size_t>(code)].data(), 1};
    // Space, return, escape, backspace, tab and delete are ASCII codes too, but is_named_ascii
    // leaves them out so that they get words here. Adding one of them there would hide its case.
    switch (code) {
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_ESCAPE: return "escape";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_DELETE: return "delete";
        case SDLK_INSERT: return "insert";
        case SDLK_HOME: return "home";
        case SDLK_END: return "end";
        case SDLK_PAGEUP: return "page up";
        case SDLK_PAGEDOWN: return "page down";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_RCTRL: return "right ctrl";
        case SDLK_LALT: return "left alt";
        case SDLK_RALT: return "right alt";
        case SDLK_LGUI: return "left cmd";
        case SDLK_RGUI: return "right cmd";
        case SDLK_CAPSLOCK: return "caps lock";
        case SDLK_NUMLOCKCLEAR: return "numlock";
        case SDLK_SCROLLLOCK: return "scroll lock";
        case SDLK_PRINTSCREEN: return "print screen";
        case SDLK_PAUSE: return "pause";
        case SDLK_MENU: return "menu";
        case SDLK_F1: return "f1";
        case SDLK_F2: return "f2";
        case SDLK_F3: return "f3";
        case SDLK_F4: return "f4";
        case SDLK_F5: return "f5";
        case SDLK_F6: return "f6";
        case SDLK_F7: return "f7";
        case SDLK_F8: return "f8";
        case SDLK_F9: return "f9";
        case SDLK_F10: return "f10";
        case SDLK_F11: return "f11";
        case SDLK_F12: return "f12";
        case SDLK_F13: return "f13";
        case SDLK_F14: return "f14";
        case SDLK_F15: return "f15";
        // Brackets keep the keypad apart from the main row: the keypad's 1 is "[1]" and the other
        // is "1".
        case SDLK_KP_0: return "[0]";
        case SDLK_KP_1: return "[1]";
        case SDLK_KP_2: return "[2]";
        case SDLK_KP_3: return "[3]";
        case SDLK_KP_4: return "[4]";
        case SDLK_KP_5: return "[5]";
        case SDLK_KP_6: return "[6]";
        case SDLK_KP_7: return "[7]";
        case SDLK_KP_8: return "[8]";
        case SDLK_KP_9: return "[9]";
        case SDLK_KP_PERIOD: return "[.]";
        case SDLK_KP_DIVIDE: return "[/]";
        case SDLK_KP_MULTIPLY: return "[*]";
        case SDLK_KP_MINUS: return "[-]";
        case SDLK_KP_PLUS: return "[+]";
        // A word, since "=" already names the main key.
        case SDLK_KP_EQUALS: return "equals";
        // Differs from "return", so the two keys can be told apart.
        case SDLK_KP_ENTER: return "enter";
        // Keys not listed, F16 for example, end here.
        default: return "";
    }
}

}  // namespace engine::render
