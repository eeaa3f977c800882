#pragma once
// The incoming-missile warning on "Hoshdar": blinks the object's right-to-left text and
// beeps through AudioManager each time it comes on. The enemy missile guidance switches
// it on and off (set_enabled) and sets `volume` and `blinkingTime` as the missile closes.
#include <string>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "platform/RtlText.h"

namespace hud {

class warningAudioBlinker : public engine::Component {
public:
    engine::ClipRef sound;
    float blinkingTime = 0.5f;  // seconds on, then as long off
    float volume = 0.5f;
    std::string warningText = "هشدار!";  // not shown: the text component's own string is
    engine::Ref<platform::RtlText> rtlText;
    bool isVisible = true;
    float timer = 0;

    void on_start();
    void on_frame();
    void on_disable();

    static void describe(engine::Describe<warningAudioBlinker>& d) {
        d.field("sound", &warningAudioBlinker::sound)
            .field("blinkingTime", &warningAudioBlinker::blinkingTime)
            .field("volume", &warningAudioBlinker::volume)
            .field("warningText", &warningAudioBlinker::warningText)
            .field("rtlText", &warningAudioBlinker::rtlText)
            .field("isVisible", &warningAudioBlinker::isVisible)
            .field("timer", &warningAudioBlinker::timer);
    }

private:
    platform::RtlText* text();
};

}  // namespace hud
