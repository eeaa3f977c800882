#pragma once
// A clip as a component field: files name it ("gunshot" for clips/gunshot.json) and
// the clip itself is made on first use through the world's AudioSystem.
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/clip.h"
#include "engine/describe.h"

namespace engine {

class ClipRef {
public:
    ClipRef() = default;
    ClipRef(std::string name) : name_(std::move(name)) {}
    ClipRef(const char* name) : name_(name ? name : "") {}
    ClipRef(std::shared_ptr<const AudioClip> clip)
        : name_(clip ? clip->name : std::string()), clip_(std::move(clip)), resolved_(true) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty() && !clip_; }

    // The clip, made once and then cached here; null when nothing is set or there is no
    // clip of that name. Logs nothing: callers know who asked and report it.
    const std::shared_ptr<const AudioClip>& resolve(World& world) const;

    // Room for a name of `length` letters, so that setting another clip allocates nothing.
    void reserve_name(size_t length) { name_.reserve(length); }
    void swap(ClipRef& other) noexcept {
        name_.swap(other.name_);
        clip_.swap(other.clip_);
        std::swap(resolved_, other.resolved_);
    }

    // A reused copy's field: this value, in `old`'s name buffer.
    void take_room(ClipRef& old) {
        old.name_ = name_;
        name_.swap(old.name_);
    }

private:
    std::string name_;
    mutable std::shared_ptr<const AudioClip> clip_;
    mutable bool resolved_ = false;
};

// A clip reference is a name or null. The name is checked when the clip is first made
// (an AudioSource checks its own at on_create), not while the file is read: a field's
// reader cannot reach the world that holds the clips.
template <>
struct FieldTraits<ClipRef> {
    static void read(ClipRef& out, const Json& j, LoadContext& ctx);
    static void write(const ClipRef& v, Json& out);
    static void copy(ClipRef& dst, const ClipRef& src, const Remap&) { dst = src; }
};

}  // namespace engine
