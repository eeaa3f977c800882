/*
 * Plays a growing fireball once per trigger. on_create records the renderer, material and starting
 * scale that the later steps build on, and may start the growth itself. Explode starts the grow()
 * routine, which advances once per frame, and isExploding keeps a second run from starting until
 * the first has ended.
 */
#include "damage/ExplosionController.h"

#include "engine/math.h"
#include "engine/world.h"

namespace damage {

void ExplosionController::on_create() {
    rend = get_component<engine::MeshRenderer>();
    // A material set in the scene wins; the renderer's is taken only when the field is empty.
    if (explosionMaterial.empty())
        if (engine::MeshRenderer* r = rend.get()) explosionMaterial = r->material_ref();
    // grow() scales from this stored value, not from the current scale, so repeated explosions do
    // not add up. Must be set before Explode.
    initialScale = transform().local_scale();
    if (playOnStart) Explode();
}

void ExplosionController::Explode() {
    if (isExploding) return;
    isExploding = true;  // set at once so a second call in the same frame is ignored
    start_routine(grow());
}

engine::Routine ExplosionController::grow() {
    isExploding = true;
    if (engine::ParticleSystem* ps = explosionParticles.get()) ps->play();
    float elapsed = 0;
    // A duration of 0 or less skips the loop: scale and progress stay as they are.
    while (elapsed < duration) {
        elapsed += world().time().delta();
        const float t = duration > 0 ? engine::clamp01(elapsed / duration) : 1.0f;
        // Smooth step, slow at both ends: t = 0.25 gives p = 0.156 and t = 0.5 gives 0.5. With
        // scaleMultiplier 2 the scale is then 1.156 and 1.5 times the initial one.
        const float p = t * t * (3.0f - 2.0f * t);
        if (engine::render::Material* m = own_material()) m->floats.set("_Progress", p);
        transform().set_local_scale(initialScale * (1.0f + p * (scaleMultiplier - 1.0f)));
        co_await engine::next_frame();
    }
    // From here Explode works again; the fireball keeps its final size.
    isExploding = false;
}

// The renderer's own copy (made from the material it draws on first use); without a
// renderer, the field's own copy of the material it names.
engine::render::Material* ExplosionController::own_material() {
    if (engine::MeshRenderer* r = rend.get()) return &r->material();
    return explosionMaterial.empty() ? nullptr : &explosionMaterial.instance(world());
}

void ExplosionController::describe(engine::Describe<ExplosionController>& d) {
    d.field("explosionMaterial", &ExplosionController::explosionMaterial)
        .field("explosionParticles", &ExplosionController::explosionParticles)
        .field("duration", &ExplosionController::duration)
        .field("scaleMultiplier", &ExplosionController::scaleMultiplier)
        .field("playOnStart", &ExplosionController::playOnStart)
        .field("rend", &ExplosionController::rend)
        .field("initialScale", &ExplosionController::initialScale)
        .field("isExploding", &ExplosionController::isExploding)
        .op("Explode", &ExplosionController::Explode);
}

}  // namespace damage
