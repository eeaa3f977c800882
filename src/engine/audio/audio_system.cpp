/*
 * Holds a world's clips, listener state and audio output, and drives them once a frame. clip()
 * looks in the loaded clips, then makes one from its recipe file, and remembers names that failed.
 * after_update sets the listener's pose, lets every source it finds sync its voices, then moves
 * the output on by unscaled time. The free functions find or install the system, so callers need
 * no setup of their own.
 */
#include "engine/audio/audio_system.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_field.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recipe.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/json_reader.h"
#include "engine/log.h"

namespace engine {
namespace {
// A clip name is a file stem in the clips folder, never a path out of it.
bool plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

std::unique_ptr<AudioOutput> or_recording(std::unique_ptr<AudioOutput> output) {
    return output ? std::move(output) : std::make_unique<RecordingAudioOutput>();
}
}  // namespace

AudioSystem::AudioSystem(std::filesystem::path clip_dir, std::unique_ptr<AudioOutput> output)
    : clip_dir_(std::move(clip_dir)), output_(or_recording(std::move(output))) {}

std::shared_ptr<const AudioClip> AudioSystem::clip(std::string_view name) {
    // Loaded clips are searched before the name is checked, so one added in code is found even if
    // its name could not be a file stem.
    if (auto found = clips_.find(name)) return found;
    // Remembered failures return here, which spares the disk when an unknown clip is asked for
    // again and again.
    if (!plain_name(name) || missing_.contains(name)) return nullptr;
    const std::filesystem::path file = clip_dir_ / (std::string(name) + ".json");
    try {
        // With an error code, a file whose status cannot be read counts as absent instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            clips_.add(synthesise(read_json_file(file.string(), JsonPathStyle::Dollar), std::string(name)));
            return clips_.find(name);
        }
    } catch (const std::exception& e) {  // bad JSON or a bad recipe
        log_once("audio.bad_clip:" + std::string(name), LogLevel::Error,
                 "audio: " + file.string() + ": " + e.what());
    }
    // Reached both when there is no file and when its recipe failed. The entry stays until
    // add_clip supplies that name, so a recipe file added later is not picked up.
    missing_.emplace(name, true);
    return nullptr;
}

void AudioSystem::add_clip(AudioClip clip) {
    // Has to come before the move, which may empty clip.name.
    missing_.erase(clip.name);
    clips_.add(std::move(clip));
}

void AudioSystem::set_listener_volume(float volume) {
    listener_.volume = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;  // NaN: 0
}

void AudioSystem::play_clip_at_point(std::string_view name, Vec3 position, float volume) {
    if (auto c = clip(name)) play_clip_at_point(c, position, volume);
    else log_unknown_clip(name, "play_clip_at_point");
}

void AudioSystem::play_clip_at_point(const std::shared_ptr<const AudioClip>& c, Vec3 position,
                                     float volume) {
    if (c) output_->play_at_point(c, position, volume);
}

void AudioSystem::set_output(World& world, std::unique_ptr<AudioOutput> output) {
    sources_.clear();
    world.find_components(sources_, true);
    // Ids belong to the output that gave them out. They are dropped before it is replaced, or a
    // source could stop or steer an unrelated voice in the new one.
    for (AudioSource* s : sources_) s->drop_voices();
    output_ = or_recording(std::move(output));
}

void AudioSystem::after_update(World& world) {
    listeners_.clear();
    world.find_components(listeners_);
    // The pose starts from the origin every frame, so a listener that was disabled or removed does
    // not leave its last position behind.
    listener_.position = Vec3(0.0f);
    listener_.rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (const AudioListenerComponent* l : listeners_)
        if (l->is_active_and_enabled()) {
            listener_.position = l->transform().position();
            listener_.rotation = l->transform().rotation();
            break;
        }

    const float real_seconds = world.time().unscaled_delta();
    sources_.clear();
    world.find_components(sources_);
    // Sources sync before the output updates, so it moves on with this frame's positions, volumes
    // and pauses.
    for (AudioSource* s : sources_) s->sync(*this, real_seconds);
    output_->update(listener_, real_seconds);
}

AudioSystem& install_audio(World& world, std::unique_ptr<AudioOutput> output) {
    if (AudioSystem* existing = world.service<AudioSystem>()) {
        // A null output still swaps: or_recording then puts a new recording in place of the
        // current output.
        existing->set_output(world, std::move(output));
        return *existing;
    }
    AudioSystem& a =
        world.set_service(std::make_unique<AudioSystem>(world.assets() / "clips", std::move(output)));
    world.add_system(&a);
    return a;
}

AudioSystem& audio(World& world) {
    AudioSystem* a = world.service<AudioSystem>();
    return a ? *a : install_audio(world);
}

void play_one_of_at_point(World& world, const std::vector<ClipRef>& clips, Vec3 position, float volume) {
    if (clips.empty()) return;
    // Relies on range() leaving out its upper bound: for 3 clips the index must be 0, 1 or 2.
    const ClipRef& pick = clips[static_cast<size_t>(world.random().range(0, static_cast<int>(clips.size())))];
    if (const auto& clip = pick.resolve(world)) audio(world).play_clip_at_point(clip, position, volume);
    else log_unknown_clip(pick.name(), "play_clip_at_point");
}

// The log_once key holds the clip name but not `who`, so a second caller asking for the same clip
// adds no message. An empty name has one key shared by all callers.
void log_unknown_clip(std::string_view name, std::string_view who) {
    if (name.empty()) {
        log_once("audio.no_clip", LogLevel::Warning,
                 std::string(who) + ": no clip is set; nothing was played");
        return;
    }
    log_once("audio.unknown_clip:" + std::string(name), LogLevel::Error,
             std::string(who) + ": unknown clip \"" + std::string(name) +
                 "\" (there is no clips/" + std::string(name) + ".json); nothing is played");
}

}  // namespace engine
