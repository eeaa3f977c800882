#pragma once
// A beep on every button click of the menus. The first GlobalButtonBeep makes one shared
// sound source ("GlobalBeepAudio") and one click listener ("GlobalClickListener"), both kept
// across scene loads; the listener hears every click the event system delivers and plays the
// beep of the first GlobalButtonBeep of the scene then loaded.
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace hud {

class EventTriggerListener;

// The class-wide values of both, one set per world.
struct GlobalBeepSlot {
    engine::Ref<engine::AudioSource> audioSource;  // on "GlobalBeepAudio"
    engine::Ref<EventTriggerListener> instance;    // on "GlobalClickListener"
};

class GlobalButtonBeep : public engine::Component {
public:
    engine::ClipRef beepSound;

    void on_create();
    // Plays `clip` once on the shared source; silent without one or without a clip.
    static void PlayBeep(engine::World& world, const engine::ClipRef& clip);
    static void describe(engine::Describe<GlobalButtonBeep>& d) {
        d.field("beepSound", &GlobalButtonBeep::beepSound);
    }
};

class EventTriggerListener : public engine::Component {
public:
    // Makes the kept "GlobalClickListener" unless the world has one.
    static void Init(engine::World& world);

    void on_enable();
    void on_disable() { unhook(); }
    void on_removed(engine::RemoveReason) { unhook(); }
    // What a click does: the beep of the scene's first GlobalButtonBeep.
    void clicked();
    static void describe(engine::Describe<EventTriggerListener>&) {}

private:
    void unhook();
    int hook_ = 0;  // the event system's id of our click hook; 0 for none
};

}  // namespace hud
