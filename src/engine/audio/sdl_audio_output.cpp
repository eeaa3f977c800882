#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>
#include <string>

#include "engine/log.h"

namespace engine {
namespace {
// SDL_mixer has one device per process; only one output may hook into it.
std::atomic<bool> g_device_taken{false};

// Once per output, i.e. once per run: every later call is silently served.
void report_silent(const std::string& why) {
    log_warning("audio: no sound device (" + why + "); the game goes on without sound");
}
}  // namespace

SdlAudioOutput::SdlAudioOutput() {
    if (g_device_taken.exchange(true)) {
        report_silent("another output holds it");
        return;
    }
    // Without a sound card the sound libraries print their own lines on standard error;
    // report_silent() says it in one line of ours instead.
    std::optional<QuietStderr> quiet(std::in_place);
    sdl_audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No format changes allowed: SDL converts if the hardware wants another one, so
    // the hook always receives float stereo at our rate.
    const bool opened =
        sdl_audio_ && Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, 2, kBufferFrames, nullptr, 0) == 0;
    quiet.reset();
    if (!opened) {
        report_silent(SDL_GetError());
        if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdl_audio_ = false;
        g_device_taken = false;
        return;
    }
    open_ = true;
    Mix_HookMusic(&SdlAudioOutput::fill, this);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);  // waits out a running callback
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device_taken = false;
}

void SdlAudioOutput::fill(void* self, uint8_t* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    std::lock_guard lock(output->mutex_);
    // SDL's stream buffer is malloc'd and aligned for any sample type.
    output->mixer_.mix(reinterpret_cast<float*>(stream), frames);
    output->buffers_mixed_.fetch_add(1, std::memory_order_relaxed);
}

VoiceId SdlAudioOutput::play(std::shared_ptr<const AudioClip> clip, const SourceParams& params) {
    std::lock_guard lock(mutex_);
    return mixer_.play(std::move(clip), params);
}

void SdlAudioOutput::play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 position,
                                   float volume) {
    std::lock_guard lock(mutex_);
    mixer_.play_at_point(std::move(clip), position, volume);
}

void SdlAudioOutput::set_params(VoiceId voice, const SourceParams& params) {
    std::lock_guard lock(mutex_);
    mixer_.set_params(voice, params);
}

void SdlAudioOutput::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    mixer_.stop(voice);
}

bool SdlAudioOutput::is_playing(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return mixer_.is_playing(voice);
}

void SdlAudioOutput::update(const AudioListener& listener, float real_seconds) {
    std::lock_guard lock(mutex_);
    mixer_.update(listener);
    if (!open_) mixer_.advance(silent_clock_.frames_for(real_seconds));
}

}  // namespace engine
