#pragma once
// The persistent loading overlay: one instance for the whole run, its image "ImageLS"
// shown just before a load and hidden on the first frame after it.
#include <cstdint>

#include "engine/describe.h"
#include "engine/world.h"

namespace state {

class LoadingScreen46;
// The one live overlay of the run (a service of the world).
struct LoadingOverlay {
    engine::Ref<LoadingScreen46> instance;  // reads empty once the overlay is gone
    uint64_t shown_frame = UINT64_MAX;      // the frame show() ran in; the overlay stays up for it
};

class LoadingScreen46 : public engine::Component {
public:
    static engine::Ref<LoadingScreen46>& instance(engine::World& world) {
        return world.service_or_make<LoadingOverlay>().instance;
    }

    engine::Ref<engine::SceneObject> loadingScreenImage;

    void on_create();
    void on_frame();
    void on_removed(engine::RemoveReason);

    static void show(engine::World& world);
    static void hide(engine::World& world);
    static bool InstanceExists(engine::World& world) { return static_cast<bool>(instance(world)); }

    static void describe(engine::Describe<LoadingScreen46>& d);
};

}  // namespace state
