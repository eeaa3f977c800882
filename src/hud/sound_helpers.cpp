/*
 * Drives stage sounds by two routes. The random player and the proximity loop fetch an AudioSource
 * at start through own_source and then control it frame by frame, doing nothing in a frame where
 * it is gone. The one-shot components go through play_once, which passes clip and volume to the
 * scene's AudioManager. GetChild handles no sound and only reparents what touches it.
 */
#include "hud/sound_helpers.h"

#include <algorithm>

#include "engine/physics/components/contact.h"
#include "hud/AudioManager.h"

namespace hud {

namespace {
engine::AudioSource& own_source(engine::Component& c, engine::Ref<engine::AudioSource>& source) {
    // A source already assigned wins, then one found on the object, then a new one, so the
    // returned reference is never null.
    if (!source) source = engine::Ref<engine::AudioSource>(c.get_component<engine::AudioSource>());
    if (!source) {
        engine::AudioSource& added = c.world().add<engine::AudioSource>(c.object());
        added.play_on_awake = false;
        source = engine::Ref<engine::AudioSource>(&added);
    }
    return *source;
}

// Silent without a live sound player or a clip.
void play_once(engine::World& world, const engine::ClipRef& clip, float volume) {
    if (clip.empty()) return;
    if (AudioManager* player = AudioManager::Instance(world).get()) player->PlaySoundOneShot(clip, volume);
}
}  // namespace

// ---------------------------------------------------------------- RandomAudioPlayer

void RandomAudioPlayer::on_start() {
    own_source(*this, audioSource);
    timer = world().random().range(minInterval, maxInterval);
    // The first delay is already drawn, so a clip played here is followed by the next one after
    // that delay.
    if (playOnStart && !clips.empty()) play_one();
}

void RandomAudioPlayer::on_frame() {
    if (clips.empty()) return;
    timer -= world().time().delta();
    if (timer > 0) return;
    play_one();
    // The new delay replaces the timer, so the overshoot is dropped: at -0.1 with a draw of 3, the
    // next clip is due in 3 s, not 2.9.
    timer = world().random().range(minInterval, maxInterval);
}

void RandomAudioPlayer::play_one() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    // Both callers check that clips is not empty, since an empty list has no index to draw.
    source->clip = clips[static_cast<size_t>(world().random().range(0, static_cast<int>(clips.size())))];
    source->Play();
}

void RandomAudioPlayer::describe(engine::Describe<RandomAudioPlayer>& d) {
    d.field("clips", &RandomAudioPlayer::clips)
        .field("minInterval", &RandomAudioPlayer::minInterval)
        .field("maxInterval", &RandomAudioPlayer::maxInterval)
        .field("playOnStart", &RandomAudioPlayer::playOnStart)
        .field("audioSource", &RandomAudioPlayer::audioSource)
        .field("timer", &RandomAudioPlayer::timer);
}

// ---------------------------------------------------------------- one-shot sounds

void playAudioAfterTime::on_frame() {
    if (played) return;
    timer -= world().time().delta();
    if (timer > 0) return;
    // Set before the attempt, so a missing player or clip means the sound is skipped, not retried
    // each frame.
    played = true;
    play_once(world(), Sound, volume);
}

void playAudioAfterTime::describe(engine::Describe<playAudioAfterTime>& d) {
    d.field("Sound", &playAudioAfterTime::Sound)
        .field("volume", &playAudioAfterTime::volume)
        .field("delay", &playAudioAfterTime::delay)
        .field("timer", &playAudioAfterTime::timer)
        .field("played", &playAudioAfterTime::played);
}

void ShootAudio::on_start() { play_once(world(), Sound, volume); }

// ---------------------------------------------------------------- playAudioIfNear

void playAudioIfNear::on_start() {
    // The names are looked up only here, so a player object that appears after this start is not
    // picked up.
    if (!player) player = world().find("ShooterTankPower");
    if (!player) player = world().find("ShooterTankPowerFire");
    engine::AudioSource& source = own_source(*this, audio);
    source.clip = Sound;
    source.loop = true;
}

void playAudioIfNear::on_frame() {
    engine::SceneObject* p = player.get();
    engine::AudioSource* source = audio.get();
    if (!p || !source) return;
    dis = glm::distance(transform().position(), p->transform().position());
    // The test for a positive distance also guards the division below.
    if (distance > 0 && dis < distance) {
        // With distance 20 and volume 0.5, the source plays at 0.75 from 10 m and near 0.5 just
        // inside the limit. A larger `volume` therefore makes it quieter.
        source->volume = std::clamp(1 - dis * volume / distance, 0.0f, 1.0f);
        // Play is called only on a stopped source, so the loop is not restarted every frame.
        if (!source->is_playing() && !source->clip.empty()) source->Play();
    } else if (source->is_playing()) {
        source->Stop();
    }
}

void playAudioIfNear::describe(engine::Describe<playAudioIfNear>& d) {
    d.field("player", &playAudioIfNear::player)
        .field("distance", &playAudioIfNear::distance)
        .field("Sound", &playAudioIfNear::Sound)
        .field("volume", &playAudioIfNear::volume)
        .field("dis", &playAudioIfNear::dis)
        .field("audio", &playAudioIfNear::audio);
}

// ---------------------------------------------------------------- GetChild

void GetChild::on_contact_enter(const engine::Contact& c) {
    if (!c.other) return;
    go = c.other;
    c.other->transform().set_parent(&object());
}

}  // namespace hud
