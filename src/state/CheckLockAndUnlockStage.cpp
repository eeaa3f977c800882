/*
 * Compares the stored lock with the picture on every frame, so an unlock shows without reloading
 * the screen, and writes to the picture only when the two differ.
 */
#include "state/CheckLockAndUnlockStage.h"

#include "engine/world.h"
#include "state/keys.h"
#include "state/widgets.h"

namespace state {

void CheckLockAndUnlockStage::on_start() {
    image = ui::image_on(&object());
    key_ = keys::stage(stageNumber);
}

void CheckLockAndUnlockStage::on_frame() {
    engine::Component* picture = image.get();
    if (!picture) return;
    bool locked = world().store().get_string(key_) == keys::Locked;
    if (picture->enabled() != locked) picture->set_enabled(locked);
}

}  // namespace state
