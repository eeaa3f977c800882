#include "hud/warningAudioBlinker.h"

#include "engine/world.h"
#include "hud/AudioManager.h"

namespace hud {

platform::RtlText* warningAudioBlinker::text() {
    if (!rtlText) rtlText = engine::Ref<platform::RtlText>(get_component<platform::RtlText>());
    return rtlText.get();
}

void warningAudioBlinker::on_start() {
    rtlText = engine::Ref<platform::RtlText>(get_component<platform::RtlText>());
    timer = blinkingTime;
}

void warningAudioBlinker::on_frame() {
    timer -= world().time().delta();
    if (timer > 0) return;
    isVisible = !isVisible;
    if (platform::RtlText* t = text()) t->set_enabled(isVisible);
    if (isVisible && !sound.empty())
        if (AudioManager* player = AudioManager::Instance(world()).get()) player->PlaySoundOneShot(sound, volume);
    timer = blinkingTime;
}

// Switched off when the threat is gone: the warning must not stay on screen with the
// last distance in it. The next switch-on brings it back with a beep.
void warningAudioBlinker::on_disable() {
    isVisible = false;
    if (platform::RtlText* t = text()) t->set_enabled(false);
}

}  // namespace hud
