/*
 * Tracks the smallest distance to the player frame by frame and takes the first increase after it
 * as the moment of passing. Once done is set, on_frame returns early.
 */
#include "aircraft/SoundOfNearJet.h"

#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/world.h"

namespace aircraft {

void SoundOfNearJet::on_start() { player = world().find_with_tag("Player"); }

void SoundOfNearJet::on_frame() {
    const engine::SceneObject* p = player.get();
    if (done || !p) return;
    const engine::Vec3 at = p->transform().position();
    dis = engine::distance(transform().position(), at);
    if (dis < minDis) {
        // With NearDistance 5 and distances 8, 4, 6, minDis falls to 4 and the 6 triggers the
        // sound. With 9, 7, 8 nothing plays, and a later, closer approach still can.
        minDis = dis;
    } else if (minDis < dis && minDis < static_cast<float>(NearDistance)) {
        // Set before the clip is resolved, so a pass without a clip is used up too.
        done = true;
        if (const auto& clip = SoundNear.resolve(world())) engine::audio(world()).play_clip_at_point(clip, at, kVolume);
    }
}

void SoundOfNearJet::describe(engine::Describe<SoundOfNearJet>& d) {
    d.field("player", &SoundOfNearJet::player)
        .field("NearDistance", &SoundOfNearJet::NearDistance)
        .field("SoundNear", &SoundOfNearJet::SoundNear)
        .field("done", &SoundOfNearJet::done)
        .field("dis", &SoundOfNearJet::dis)
        .field("minDis", &SoundOfNearJet::minDis);
}

}  // namespace aircraft
