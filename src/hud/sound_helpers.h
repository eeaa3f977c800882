#pragma once
// Small sound helpers of the stages: a random ambient player, a sound after a delay or at
// creation (through the scene's AudioManager), and a loop that plays near the player.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace hud {

// Plays a random clip of its list now and then, at uniform intervals between the two.
class RandomAudioPlayer : public engine::Component {
public:
    std::vector<engine::ClipRef> clips;
    float minInterval = 2, maxInterval = 5;  // seconds
    bool playOnStart = true;
    engine::Ref<engine::AudioSource> audioSource;  // its own, added when missing
    float timer = 0;                               // seconds to the next clip

    void on_start();
    void on_frame();
    static void describe(engine::Describe<RandomAudioPlayer>& d);

private:
    void play_one();
};

// One sound `delay` seconds after its start (scaled time).
class playAudioAfterTime : public engine::Component {
public:
    engine::ClipRef Sound;
    float volume = 0.5f;
    float delay = 15;  // seconds
    float timer = 0;   // seconds left
    bool played = false;

    void on_start() { timer = delay; }
    void on_frame();
    static void describe(engine::Describe<playAudioAfterTime>& d);
};

// The sound of a shot, once, when its projectile is made.
class ShootAudio : public engine::Component {
public:
    engine::ClipRef Sound;
    float volume = 0.5f;

    void on_start();
    static void describe(engine::Describe<ShootAudio>& d) {
        d.field("Sound", &ShootAudio::Sound).field("volume", &ShootAudio::volume);
    }
};

// A generator, fire or siren heard near the player: its clip plays while the player is
// closer than `distance`, louder the closer, and stops beyond it.
class playAudioIfNear : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;  // "ShooterTankPower", else "ShooterTankPowerFire"
    float distance = 0;                       // metres; 0 or less: never heard
    engine::ClipRef Sound;
    float volume = 0.5f;  // how fast it fades: the volume is 1 - dis x volume / distance
    float dis = 0;        // metres to the player, this frame
    engine::Ref<engine::AudioSource> audio;  // its own, added when missing

    void on_start();
    void on_frame();
    static void describe(engine::Describe<playAudioIfNear>& d);
};

// Whatever collides with it rides along as its child.
class GetChild : public engine::Component {
public:
    engine::Ref<engine::SceneObject> go;  // the last object that touched it

    void on_contact_enter(const engine::Contact& c);
    static void describe(engine::Describe<GetChild>& d) { d.field("go", &GetChild::go); }
};

// Kept for scenes that name it; it does nothing.
class ChangeAnimaton : public engine::Component {
public:
    std::string currentAnimation;
    engine::Ref<engine::SceneObject> anim;
    static void describe(engine::Describe<ChangeAnimaton>& d) {
        d.field("currentAnimation", &ChangeAnimaton::currentAnimation).field("anim", &ChangeAnimaton::anim);
    }
};

// The wait instruction that never holds: the routine goes on at the next frame.
inline auto WaitForUpdate() { return engine::next_frame(); }

}  // namespace hud
