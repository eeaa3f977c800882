/*
 * Aims objects at targets: the two on_frame methods read the target's position anew on each frame,
 * so a moving target is followed, while LookAtMe acts once, at start.
 */
#include "controls/LookAtCam.h"

#include "engine/world.h"

namespace controls {

void LookAtCam::on_frame() {
    if (const engine::SceneObject* o = LookAtToThisObject.get()) transform().look_at(o->transform().position());
}

void LookAtCam::describe(engine::Describe<LookAtCam>& d) {
    d.field("LookAtToThisObject", &LookAtCam::LookAtToThisObject)
        .field("cam", &LookAtCam::cam)
        .field("fieldofview", &LookAtCam::fieldofview)
        .field("p", &LookAtCam::p);
}

void LookAtMe::on_start() {
    engine::SceneObject* camera = world().find(kCamera);
    LookAtCam* look = camera ? camera->get_component<LookAtCam>() : nullptr;
    // A target already authored on the camera counts as taken too.
    if (look && !look->LookAtToThisObject) look->LookAtToThisObject = &object();
}

void LookAtWithTag::on_frame() {
    // The tag search runs only while no target is held; a failed one is tried again next frame.
    if (!other_transform)
        if (const engine::SceneObject* named = TargetTag.get()) other_transform = world().find_with_tag(named->tag());
    if (const engine::SceneObject* o = other_transform.get()) transform().look_at(o->transform().position());
}

void LookAtWithTag::describe(engine::Describe<LookAtWithTag>& d) {
    d.field("other_transform", &LookAtWithTag::other_transform).field("TargetTag", &LookAtWithTag::TargetTag);
}

}  // namespace controls
