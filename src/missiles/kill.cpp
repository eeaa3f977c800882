#include "missiles/kill.h"

#include "engine/world.h"

namespace missiles {

void kill::on_frame() {
    if (!active) return;
    time += world().time().delta();
    if (time <= kDelay) return;
    active = false;  // one burst, even if the removal waits for the end of the frame
    const engine::Ref<engine::SceneObject> blast =
        world().instantiate(KillExp, transform().position(), transform().rotation());
    world().remove(object());
    if (blast) world().remove(*blast, kBlastLifetime);
}

void kill::describe(engine::Describe<kill>& d) {
    d.field("KillExp", &kill::KillExp).field("time", &kill::time).field("active", &kill::active).op("SelfKill", &kill::SelfKill);
}

}  // namespace missiles
