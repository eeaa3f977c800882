/*
 * Activates the jet's direct children and plays the take-off clip at its position; launch_jet
 * calls it for jets that carry this component.
 */
#include "aircraft/smokeJet.h"

#include "engine/audio/audio_system.h"
#include "engine/world.h"

namespace aircraft {

void smokeJet::EnableSmokeOfJet() {
    for (engine::SceneObject* child : transform().children()) child->set_active(true);
    // Without a clip the trails still come on, silently.
    if (const auto& clip = Sound.resolve(world()))
        engine::audio(world()).play_clip_at_point(clip, transform().position(), kVolume);
}

void smokeJet::describe(engine::Describe<smokeJet>& d) {
    d.field("Sound", &smokeJet::Sound).op("EnableSmokeOfJet", &smokeJet::EnableSmokeOfJet);
}

}  // namespace aircraft
