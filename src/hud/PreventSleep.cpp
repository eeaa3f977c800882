/*
 * Switches the device's keep-screen-on setting on at start and off when the component is removed.
 */
#include "hud/PreventSleep.h"

#include "engine/world.h"
#include "platform/device.h"

namespace hud {

void PreventSleep::on_start() { platform::device(world()).keep_screen_on(true); }

void PreventSleep::on_removed(engine::RemoveReason) { platform::device(world()).keep_screen_on(false); }

}  // namespace hud
