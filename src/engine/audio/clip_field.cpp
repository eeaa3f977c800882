/*
 * Resolves named clip references through the world's audio system and reads and writes them as
 * JSON; reading resolves the name at once, so an unknown clip fails the load.
 */
#include "engine/audio/clip_field.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"

namespace engine {

const std::shared_ptr<const AudioClip>& ClipRef::resolve(World& world) const {
    if (!resolved_) {
        if (!name_.empty()) clip_ = audio(world).clip(name_);
        // Set even when the lookup found nothing, so a missing name is looked up once.
        resolved_ = true;
    }
    return clip_;
}

void FieldTraits<ClipRef>::read(ClipRef& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = ClipRef();
        return;
    }
    std::string name;
    FieldTraits<std::string>::read(name, j, ctx);  // fails with the path unless a string
    out = ClipRef(name);
    if (!out.resolve(load_world(ctx))) load_fail(ctx, "no sound clip named \"" + name + "\"");
}

void FieldTraits<ClipRef>::write(const ClipRef& v, Json& out) {
    if (v.empty()) json_set_null(out);
    else json_set_string(out, v.name());
}

}  // namespace engine
