#pragma once
// The desktop's screen sleep (its screen saver and display power saving), which the
// device's "keep the screen on" switches.

namespace platform {

// Allowed: the system's own setting again. Does nothing before the window's video is up.
void set_screen_sleep_allowed(bool allowed);

}  // namespace platform
