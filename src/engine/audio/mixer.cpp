/*
 * Mixes a fixed set of voice slots into one stereo buffer. play() picks a slot and hands out a
 * handle of index and generation; apply() turns source parameters into a step, a pause flag and
 * target gains, which the mixing pass then reads. update() stores the listener, recomputes playing
 * voices against it and drops the clips of ended ones. mix() and advance() both move cursors, and
 * a voice that runs out merely clears its playing flag there.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {
constexpr uint32_t kSlotCount = Mixer::kSlots;

// Moves a cursor on by `delta` frames, wrapping when looping; false once it has run out.
inline bool move_cursor(double& cursor, double delta, double length, bool loop) {
    cursor += delta;
    if (cursor < length) return true;
    if (loop) {
        // fmod rather than one subtraction, as a move may span several lengths: in a 100-frame
        // clip, 99.5 + 201.5 = 301 wraps to 1.
        cursor = std::fmod(cursor, length);
        return true;
    }
    cursor = length;
    return false;
}
}  // namespace

Mixer::Mixer(int sample_rate) : sample_rate_(sample_rate > 0 ? sample_rate : 44100) {}

VoiceId Mixer::play(std::shared_ptr<const AudioClip> clip, const SourceParams& params) {
    // Later code relies on these checks: the step and the time use the sample rate, render()
    // handles one or two channels, and a cursor needs at least one frame to stand on.
    if (!clip || clip->frames() == 0 || clip->sample_rate <= 0 ||
        (clip->channels != 1 && clip->channels != 2)) {
        log_once("audio.unplayable_clip", LogLevel::Warning,
                 "audio: a clip that is empty, or not mono or stereo, was not played");
        return {};
    }
    const uint32_t i = free_slot(params);
    if (i == kSlotCount) {
        log_once("audio.voices_busy", LogLevel::Warning,
                 "audio: all 256 sound slots hold louder sounds; quieter new ones are not played");
        return {};
    }
    Voice& v = voices_[i];
    v.state.clip = std::move(clip);
    v.state.playing = true;
    v.state.time = 0.0f;
    v.cursor = 0.0;
    // A new generation makes handles to the slot's previous sound stale; 0 is skipped on
    // wrap-around because it means no voice.
    if (++v.generation == 0) v.generation = 1;
    // Needs the clip set above, whose sample rate enters the step.
    apply(v, params);
    v.current = v.target;  // no fade in: it would blunt the attack
    return {i, v.generation};
}

// A free slot, else the least audible one when the new sound is louder; kSlotCount for none.
uint32_t Mixer::free_slot(const SourceParams& params) {
    uint32_t quietest = kSlotCount;
    for (uint32_t i = 0; i < kSlotCount; ++i) {
        if (!voices_[i].state.playing) return i;
        if (quietest == kSlotCount || voices_[i].audibility() < voices_[quietest].audibility()) quietest = i;
    }
    // Same measure as Voice::audibility(). With a listener volume of 1, centred 2D sounds at
    // volume 0.5 and 0.4 score about 0.71 and 0.57, so the first replaces the second; on a tie the
    // slot keeps its sound.
    const ChannelGains g = gains(params, listener_);
    const float loudness = paused_by(params, listener_) ? 0.0f : g.left + g.right;
    return loudness > voices_[quietest].audibility() ? quietest : kSlotCount;
}

VoiceId Mixer::play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume) {
    SourceParams params;
    params.position = position;
    params.volume = volume;
    params.spatial_blend = 1.0f;
    return play(std::move(clip), params);
}

void Mixer::set_params(VoiceId voice, const SourceParams& params) {
    // The playing test matters: update() may already have released an ended voice's clip, which
    // apply() dereferences.
    if (Voice* v = find(voice); v && v->state.playing) apply(*v, params);
}

void Mixer::stop(VoiceId voice) {
    if (Voice* v = find(voice)) v->state.playing = false;
}

void Mixer::stop_all() {
    for (Voice& v : voices_) v.state.playing = false;
}

bool Mixer::is_playing(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && v->state.playing;
}

const SourceState* Mixer::state(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? &v->state : nullptr;
}

int Mixer::playing_voices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.state.playing; }));
}

void Mixer::update(const AudioListener& listener) {
    listener_ = listener;
    for (Voice& v : voices_) {
        if (v.state.playing)
            apply(v, v.state.params);
        else
            v.state.clip.reset();
    }
}

void Mixer::mix(float* out_stereo, int frames) {
    if (!out_stereo || frames <= 0) return;
    const size_t floats = 2 * static_cast<size_t>(frames);
    std::fill(out_stereo, out_stereo + floats, 0.0f);
    const int sounding = choose_heard();
    // Entries before kVoices are rendered, the rest just keep time: with 100 sounding, 64 are
    // heard and 36 advance in silence.
    for (int n = 0; n < sounding; ++n) {
        Voice& v = voices_[heard_[static_cast<size_t>(n)]];
        if (n < kVoices) {
            if (v.state.clip->channels == 2)
                render<2>(v, out_stereo, frames);
            else
                render<1>(v, out_stereo, frames);
        } else {
            advance_voice(v, frames);
            v.current = {};  // heard again, it fades in from silence
        }
        v.state.time = static_cast<float>(v.cursor / v.state.clip->sample_rate);
    }
    for (size_t i = 0; i < floats; ++i) out_stereo[i] = std::clamp(out_stereo[i], -1.0f, 1.0f);
}

int Mixer::choose_heard() {
    int sounding = 0;
    for (uint32_t i = 0; i < kSlotCount; ++i) {
        const Voice& v = voices_[i];
        if (v.state.playing && !v.paused && v.step > 0.0) heard_[static_cast<size_t>(sounding++)] = static_cast<uint16_t>(i);
    }
    // A partition is enough, as the order within the heard group does not matter. The count
    // returned includes the voices beyond kVoices, so that mix() can advance them too.
    if (sounding > kVoices)
        std::nth_element(heard_.begin(), heard_.begin() + (kVoices - 1), heard_.begin() + sounding,
                         [this](uint16_t a, uint16_t b) { return voices_[a].audibility() > voices_[b].audibility(); });
    return sounding;
}

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    for (Voice& v : voices_) {
        if (!v.state.playing || v.paused) continue;
        v.current = v.target;
        advance_voice(v, frames);
        v.state.time = static_cast<float>(v.cursor / v.state.clip->sample_rate);
    }
}

Mixer::Voice* Mixer::find(VoiceId voice) {
    // An ended voice is still found until its slot is reused, so state() can report where it
    // stopped.
    if (!voice || voice.index >= kSlotCount) return nullptr;
    Voice& v = voices_[voice.index];
    return v.generation == voice.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->find(voice);
}

void Mixer::apply(Voice& v, const SourceParams& params) {
    v.state.params = params;
    // A zero, negative or NaN pitch becomes 0 and so does the step: the voice stays playing but is
    // silent and does not move.
    v.state.params.pitch = params.pitch > 0.0f ? std::min(params.pitch, 16.0f) : 0.0f;
    // A 22050 Hz clip at pitch 2 into 44100 Hz output steps 2 * 22050 / 44100 = 1 clip frame per
    // output frame.
    v.step = static_cast<double>(v.state.params.pitch) * v.state.clip->sample_rate / sample_rate_;
    v.paused = paused_by(params, listener_);
    v.target = gains(params, listener_);
}

void Mixer::advance_voice(Voice& v, double frames) {
    const double length = static_cast<double>(v.state.clip->frames());  // > 0, checked in play
    if (!move_cursor(v.cursor, v.step * frames, length, v.state.params.loop))
        v.state.playing = false;
}

// Linear interpolation between clip frames; gains ramp across the buffer so that
// per-frame changes of position or volume do not click.
template <int Channels>
void Mixer::render(Voice& v, float* out, int frames) {
    const float* samples = v.state.clip->samples.data();
    const size_t length = v.state.clip->frames();
    const double end = static_cast<double>(length);
    const bool loop = v.state.params.loop;
    const float ramp = 1.0f / static_cast<float>(frames);
    // The first frame uses the current gain and the target is met as the next buffer starts: 0 to
    // 1 over 4 frames gives 0, 0.25, 0.5, 0.75.
    const float step_left = (v.target.left - v.current.left) * ramp;
    const float step_right = (v.target.right - v.current.right) * ramp;
    float gain_left = v.current.left, gain_right = v.current.right;
    v.current = v.target;
    double cursor = v.cursor;

    for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
        const size_t i = static_cast<size_t>(cursor);  // cursor is in [0, length)
        // A looping clip blends its last frame into its first; otherwise `length` marks that no
        // frame follows, and the last one blends towards silence.
        const size_t next = i + 1 < length ? i + 1 : (loop ? 0 : length);
        const float frac = static_cast<float>(cursor - static_cast<double>(i));
        float value[Channels];
        for (int c = 0; c < Channels; ++c) {
            const float a = samples[i * Channels + c];
            const float b = next < length ? samples[next * Channels + c] : 0.0f;
            value[c] = a + (b - a) * frac;
        }
        out[2 * f] += value[0] * gain_left;
        // Mono sends value[0] to both sides; stereo takes value[1] here.
        out[2 * f + 1] += value[Channels - 1] * gain_right;
        gain_left += step_left;
        gain_right += step_right;
        if (!move_cursor(cursor, v.step, end, loop)) {
            v.state.playing = false;
            break;
        }
    }
    v.cursor = cursor;
}

}  // namespace engine
