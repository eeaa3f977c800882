#include "state/LoadingScreen46.h"

#include "engine/world.h"

namespace state {

void LoadingScreen46::on_create() {
    // The image starts hidden, and finding by name sees only active objects: look in the
    // overlay's own children first, so that a hidden image is still found.
    if (!loadingScreenImage) loadingScreenImage = transform().find("ImageLS");
    if (!loadingScreenImage) loadingScreenImage = world().find("ImageLS");
    engine::Ref<LoadingScreen46>& live = instance(world());
    if (live && live.get() != this) {
        world().remove(object());
        hide(world());
        return;
    }
    live = this;
    if (auto* image = loadingScreenImage.get()) image->set_active(false);
    if (!transform().parent()) world().keep_across_loads(object());
}

void LoadingScreen46::on_frame() {
    // Loads apply at the end of the frame that asked for them, so the frame after a
    // show() is already in the next scene.
    if (world().time().frame_count() != world().service_or_make<LoadingOverlay>().shown_frame) hide(world());
}

void LoadingScreen46::on_removed(engine::RemoveReason) {
    engine::Ref<LoadingScreen46>& live = instance(world());
    if (live.get() == this) live.reset();
}

void LoadingScreen46::show(engine::World& world) {
    LoadingOverlay& overlay = world.service_or_make<LoadingOverlay>();
    LoadingScreen46* self = overlay.instance.get();
    if (!self) return;
    overlay.shown_frame = world.time().frame_count();
    if (auto* image = self->loadingScreenImage.get()) image->set_active(true);
}

void LoadingScreen46::hide(engine::World& world) {
    LoadingScreen46* self = instance(world).get();
    if (!self) return;
    if (auto* image = self->loadingScreenImage.get()) image->set_active(false);
}

void LoadingScreen46::describe(engine::Describe<LoadingScreen46>& d) {
    d.field("loadingScreenImage", &LoadingScreen46::loadingScreenImage);
}

}  // namespace state
