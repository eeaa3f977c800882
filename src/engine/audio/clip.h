#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples in [-1, 1].
struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    float length() const {  // seconds
        return sample_rate > 0 ? static_cast<float>(frames()) / static_cast<float>(sample_rate)
                               : 0.0f;
    }
};

// Clips by name. Clips are shared and immutable, so a voice can keep one alive while
// it plays.
class ClipLibrary {
public:
    void add(AudioClip clip);  // replaces a clip of the same name
    std::shared_ptr<const AudioClip> find(std::string_view name) const;  // null if absent
    size_t size() const { return clips_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>, Hash, std::equal_to<>> clips_;
};

// Synthesises every `<name>.json` recipe in `dir` into a clip called `<name>`.
// Throws AssetError naming the file on a missing folder, bad JSON or a bad recipe.
ClipLibrary load_clip_recipes(const std::filesystem::path& dir);

}  // namespace engine
