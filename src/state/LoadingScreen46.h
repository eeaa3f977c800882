#pragma once
// The persistent loading overlay: one instance for the whole run, its image "ImageLS"
// shown just before a load and hidden on the first frame after it.
#include <cstdint>

#include "engine/describe.h"

namespace state {

class LoadingScreen46 : public engine::Component {
public:
    static engine::Ref<LoadingScreen46> instance;  // reads empty once the overlay is gone

    engine::Ref<engine::SceneObject> loadingScreenImage;

    void on_create();
    void on_frame();
    void on_removed(engine::RemoveReason);

    static void show();
    static void hide();
    static bool InstanceExists() { return static_cast<bool>(instance); }

    static void describe(engine::Describe<LoadingScreen46>& d);

private:
    static uint64_t shown_frame_;  // the frame show() ran in; the overlay stays up for it
};

}  // namespace state
