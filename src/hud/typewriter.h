#pragma once
// What the typewriters share: the right-to-left text they type into, their speed, wait
// and sound, and the typing run itself. Characters are whole code points; each one is due
// at a fixed time after the run began (its wait and the delays before it), so a slow frame
// brings the late ones at once and the typing never drifts behind the clock.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/routine.h"
#include "platform/RtlText.h"

namespace hud {

class Typewriter : public engine::Component {
public:
    engine::Ref<platform::RtlText> displayText;  // on the same object, found at creation
    float typingSpeed = 0.05f;                   // seconds per character
    float waitTime = 0;                          // seconds of real time before the first
    engine::ClipRef typeSound;                   // played once per run, over other sounds
    float volume = 1;
    engine::Ref<engine::AudioSource> audioSource;  // the object's own, added when missing

    void on_create();

protected:
    struct Run {
        bool realtime = true;        // false: waits hold while the game is paused
        float newLineExtraDelay = 0;  // seconds more after a line break
        bool sound = true;
    };
    // Shows the text component empty, waits, plays the sound and types `text`.
    engine::Routine type(std::string text, Run how);
    // The audio source, taken or added, set to be heard in a pause.
    void prepare_source();

    template <class T>
    static void describe_typewriter(engine::Describe<T>& d) {
        d.field("displayText", &Typewriter::displayText)
            .field("typingSpeed", &Typewriter::typingSpeed)
            .field("waitTime", &Typewriter::waitTime)
            .field("typeSound", &Typewriter::typeSound)
            .field("volume", &Typewriter::volume)
            .field("audioSource", &Typewriter::audioSource);
    }

private:
    double clock(bool realtime) const;
};

// "\r\n" and then "\r" become "\n".
std::string unify_line_ends(std::string s);

}  // namespace hud
