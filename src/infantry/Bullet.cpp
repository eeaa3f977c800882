/*
 * Handles a bullet's building hit in a single contact callback, and separately turns mouse button
 * edges into a held flag; the two components share no state.
 */
#include "infantry/Bullet.h"

#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/world.h"
#include "terrain/MeshDeformer.h"

namespace infantry {

void Bullet::on_contact_enter(const engine::Contact& c) {
    if (!c.other || !c.other->compare_tag("Building")) return;
    // A contact may carry no points, and the single `point` then places both the dent and the
    // dust.
    const engine::Vec3 at = c.point_count > 0 ? c.points[0] : c.point;
    if (auto* deformer = c.other->get_component<terrain::MeshDeformer>()) deformer->DeformAtPoint(at, 0.4f, 0.11f);
    if (dustEffectPrefab) {
        engine::Ref<engine::SceneObject> dust = world().instantiate(dustEffectPrefab);
        if (engine::SceneObject* d = dust.get()) d->transform().set_position_and_rotation(at, engine::look(c.normal));
    }
    world().remove(object());
}

void ShootBullet::on_frame() {
    const engine::Input* in = world().service<engine::Input>();
    if (!in) return;
    if (in->get_mouse_button_down(0)) Shooting = true;
    // The release is tested last, so a press and release in the same frame leave `Shooting` false.
    if (in->get_mouse_button_up(0)) Shooting = false;
}

void Bullet::describe(engine::Describe<Bullet>& d) {
    d.field("dustEffectPrefab", &Bullet::dustEffectPrefab).field("debrisPiecePrefab", &Bullet::debrisPiecePrefab);
}

void ShootBullet::describe(engine::Describe<ShootBullet>& d) {
    d.field("Gun", &ShootBullet::Gun).field("Shooting", &ShootBullet::Shooting).field("particle", &ShootBullet::particle);
}

}  // namespace infantry
