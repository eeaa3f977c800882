#include "state/LoadingScreen46.h"

#include "engine/world.h"

namespace state {

engine::Ref<LoadingScreen46> LoadingScreen46::instance;
uint64_t LoadingScreen46::shown_frame_ = UINT64_MAX;

void LoadingScreen46::on_create() {
    // The image starts hidden, and finding by name sees only active objects: look in the
    // overlay's own children first, so that a hidden image is still found.
    if (!loadingScreenImage) loadingScreenImage = transform().find("ImageLS");
    if (!loadingScreenImage) loadingScreenImage = world().find("ImageLS");
    if (instance && instance.get() != this) {
        world().remove(object());
        hide();
        return;
    }
    instance = this;
    if (auto* image = loadingScreenImage.get()) image->set_active(false);
    if (!transform().parent()) world().keep_across_loads(object());
}

void LoadingScreen46::on_frame() {
    // Loads apply at the end of the frame that asked for them, so the frame after a
    // show() is already in the next scene.
    if (world().time().frame_count() != shown_frame_) hide();
}

void LoadingScreen46::on_removed(engine::RemoveReason) {
    if (instance.get() == this) instance.reset();
}

void LoadingScreen46::show() {
    LoadingScreen46* self = instance.get();
    if (!self) return;
    shown_frame_ = self->world().time().frame_count();
    if (auto* image = self->loadingScreenImage.get()) image->set_active(true);
}

void LoadingScreen46::hide() {
    LoadingScreen46* self = instance.get();
    if (!self) return;
    if (auto* image = self->loadingScreenImage.get()) image->set_active(false);
}

void LoadingScreen46::describe(engine::Describe<LoadingScreen46>& d) {
    d.field("loadingScreenImage", &LoadingScreen46::loadingScreenImage);
}

}  // namespace state
