#pragma once
// The world's audio: clips by name, the listener, and the output every source plays
// through. Sources push their params once a frame in after_update, then the output
// moves on by real time (sound goes on while the time scale is 0).
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/clip.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace engine {

class AudioSource;
class AudioListenerComponent;
class ClipRef;

class AudioSystem final : public System {
public:
    AudioSystem(std::filesystem::path clip_dir, std::unique_ptr<AudioOutput> output);

    // Made from clip_dir/<name>.json on first use, then shared; null (and remembered)
    // for a name with no recipe or a recipe that cannot be made (logged once).
    std::shared_ptr<const AudioClip> clip(std::string_view name);
    void add_clip(AudioClip clip);  // made in code (tests, tools)

    // The global listener volume (0..1) and pause; the pose follows the enabled
    // AudioListener component, else the origin.
    void set_listener_volume(float volume);
    float listener_volume() const { return listener_.volume; }
    void set_listener_paused(bool paused) { listener_.paused = paused; }
    bool listener_paused() const { return listener_.paused; }
    const AudioListener& listener() const { return listener_; }

    // A one-shot 3D sound nobody controls afterwards; an unknown name is logged once.
    void play_clip_at_point(std::string_view clip, Vec3 position, float volume = 1.0f);
    void play_clip_at_point(const std::shared_ptr<const AudioClip>& clip, Vec3 position,
                            float volume = 1.0f);

    AudioOutput& output() { return *output_; }
    const AudioOutput& output() const { return *output_; }
    // Swaps the output; the world's sources let go of their voices in the old one.
    void set_output(World& world, std::unique_ptr<AudioOutput> output);

    void after_update(World& world) override;

private:
    std::filesystem::path clip_dir_;
    std::unique_ptr<AudioOutput> output_;
    ClipLibrary clips_;
    StringMap<bool> missing_;
    AudioListener listener_;
    std::vector<AudioSource*> sources_;                // reused every frame
    std::vector<AudioListenerComponent*> listeners_;  // likewise
};

// Installs the world's audio (a recording output unless one is given: headless); a
// second call swaps the output of the one already there.
AudioSystem& install_audio(World& world, std::unique_ptr<AudioOutput> output = nullptr);
// The world's audio, installed headless on first use.
AudioSystem& audio(World& world);

// One of `clips`, drawn with the world's random numbers, as a one-shot at `position`;
// nothing when the list is empty, and an unknown clip is logged once.
void play_one_of_at_point(World& world, const std::vector<ClipRef>& clips, Vec3 position, float volume);

// Adds AudioSource and AudioListener to the registry (register.cpp).
void register_engine_audio();

// One message per clip name for the whole run, naming who asked first.
void log_unknown_clip(std::string_view name, std::string_view who);

}  // namespace engine
