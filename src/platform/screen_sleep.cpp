/*
 * Switches SDL's screen saver setting; a call before video starts is dropped, not remembered.
 */
#include "platform/screen_sleep.h"

#include <SDL.h>

namespace platform {

void set_screen_sleep_allowed(bool allowed) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

}  // namespace platform
