/*
 * Runs a barrel from first hit to removal. A touch or a hit reaches ApplyDamage, which starts
 * detonate() once; after the fuse that routine plays the effects and sound, hides the mesh and
 * calls blast(). blast() gathers the colliders in range and strike() decides for each what it
 * suffers. on_physics_step waits for audioPlayed and removes the object when the sound is over.
 */
#include "damage/ExplosiveObject.h"

#include "damage/WaveOfExplosionDistance.h"
#include "damage/blast_seams.h"
#include "engine/audio/audio_source.h"
#include "engine/math.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"

namespace damage {

namespace {

// Layers of the first-person stages that the barrel's blast knows.
constexpr int kLooseItems = 9;
// Layer numbers that strike() switches on; a victim on a layer without a case is pushed but not
// hurt.
constexpr int kPlayer = 11;
constexpr int kSoldiers = 13;
constexpr int kBreakables = 19;

}  // namespace

void ExplosiveObject::on_create() { myTransform = object().ref(); }

// Passes 0 damage on purpose: the call alone lights the fuse. Resting on "Terrain" does not.
void ExplosiveObject::touched(engine::SceneObject& other) {
    if (other.name() != "Terrain") ApplyDamage(0);
}

// hitPoints drops with each hit but does not decide anything: the first call sets the barrel off,
// whatever is left. detonated keeps later hits from starting a second fuse.
void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (detonated) return;
    detonated = true;
    start_routine(detonate());
}

engine::Routine ExplosiveObject::detonate() {
    co_await engine::wait_seconds(damageDelay);
    play_effects();
    if (auto* r = get_component<engine::MeshRenderer>()) r->set_enabled(false);
    // A barrel without a sound counts as one whose sound has ended, so it still goes.
    if (auto* sound = get_component<engine::AudioSource>()) {
        // The pitch follows the time scale: 0.75 to 1 at normal speed, 0.375 to 0.5 at half speed.
        const float scale = world().time().scale();
        sound->pitch = world().random().range(0.75f * scale, scale);
        sound->Play();
    }
    // Set even when there is no sound, since on_physics_step removes the barrel only after this
    // flag.
    audioPlayed = true;
    blast();
    // A blast wave on the barrel acts with the explosion; only the removal waits for the sound.
    if (auto* wave = get_component<WaveOfExplosionDistance>()) wave->Explode();
}

// No copy is made: the particle systems under explosionEffect are themselves moved to the barrel
// and played. Children without a particle system stay where they are.
void ExplosiveObject::play_effects() {
    engine::SceneObject* effect = explosionEffect.get();
    if (!effect) return;
    const engine::Vec3 at = transform().position();
    for (engine::SceneObject* child : effect->transform().children()) {
        auto* ps = child->get_component<engine::ParticleSystem>();
        if (!ps) continue;
        const float h = child->name() == "Shockwave" ? shockwaveHeight : explosionHeight;
        child->transform().set_position(at + engine::Vec3(0, h, 0));
        child->transform().set_rotation(engine::identity_rotation());
        ps->play();
    }
}

void ExplosiveObject::blast() {
    engine::World& w = world();
    const engine::Vec3 at = transform().position();
    colliders_near(w, at, radius, static_cast<uint32_t>(blastMask), found_);
    // Gather first: a victim's reaction may remove objects, the lists hold handles.
    static std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<engine::Collider>>> victims;
    // One list serves all barrels, so blast() must not run again inside the loop below. A
    // neighbour set off there only starts its routine, which begins with a wait.
    victims.clear();
    for (engine::Collider* c : found_)
        if (&c->object() != &object()) victims.emplace_back(c->object().ref(), engine::Ref<engine::Collider>(c));
    found_.clear();
    // Both handles are looked up again just before use, because an earlier victim's reaction may
    // have removed this one.
    for (auto& [o, c] : victims)
        if (engine::SceneObject* victim = o.get())
            if (engine::Collider* collider = c.get()) strike(*victim, *collider);
    victims.clear();
    // Must come after the loop: strike() needs its line to end on this barrel's own collider.
    if (auto* own = get_component<engine::Collider>()) own->set_enabled(false);
}

void ExplosiveObject::strike(engine::SceneObject& victim, engine::Collider& collider) {
    const engine::Vec3 at = transform().position();
    const engine::Vec3 from = collider.transform().position();
    // Drawn from the victim towards the barrel; the victim counts as exposed only if the first
    // thing hit is this barrel, so its layer has to be in blastMask.
    hit = engine::physics(world()).linecast(from, at, static_cast<uint32_t>(blastMask));
    if (!hit || hit->object != &object()) return;  // shielded: neither damage nor push
    // Falls off linearly: with damage 200 and radius 7, a victim 3.5 away takes 100 and one at 7
    // or beyond takes 0. The fallback of 1 avoids a division by zero.
    explosionDamageAmt = explosionDamage * engine::clamp01(1.0f - engine::distance(from, at) / (radius > 0 ? radius : 1.0f));
    if (explosionDamageAmt >= 1) {
        switch (victim.layer()) {
            case kLooseItems: kit_hit_loose_item(victim); break;
            case kPlayer: kit_damage_player(victim, explosionDamageAmt); break;
            case kSoldiers: kit_damage_soldier(victim, explosionDamageAmt, at); break;
            // Several kinds of object share this layer, so they are tried in turn: kit breakable,
            // another barrel, then mine.
            case kBreakables:
                if (kit_damage_breakable(victim, explosionDamageAmt)) break;
                if (auto* barrel = victim.get_component<ExplosiveObject>()) {
                    barrel->ApplyDamage(explosionDamageAmt);  // a chain reaction after its own fuse
                    break;
                }
                kit_detonate_mine(victim);
                break;
            default: break;
        }
    }
    // Reached even when the damage is below 1. Multiplying by the mass cancels it out of the
    // impulse, so light and heavy bodies gain the same speed.
    if (auto* body = victim.get_component<engine::Rigidbody>())
        body->add_explosion_force(blastForce * body->mass, at, radius, 3.0f, engine::ForceMode::Impulse);
}

void ExplosiveObject::on_physics_step() {
    if (!audioPlayed) return;
    auto* sound = get_component<engine::AudioSource>();
    if (!sound || !sound->is_playing()) world().remove(object());
}

void ExplosiveObject::describe(engine::Describe<ExplosiveObject>& d) {
    d.field("hitPoints", &ExplosiveObject::hitPoints)
        .field("explosionDamage", &ExplosiveObject::explosionDamage)
        .field("damageDelay", &ExplosiveObject::damageDelay)
        .field("explosionDamageAmt", &ExplosiveObject::explosionDamageAmt)
        .field("blastForce", &ExplosiveObject::blastForce)
        .field("explosionEffect", &ExplosiveObject::explosionEffect)
        .field("explosionHeight", &ExplosiveObject::explosionHeight)
        .field("shockwaveHeight", &ExplosiveObject::shockwaveHeight)
        .field("radius", &ExplosiveObject::radius)
        .field("blastMask", &ExplosiveObject::blastMask)
        .field("myTransform", &ExplosiveObject::myTransform)
        .field("detonated", &ExplosiveObject::detonated)
        .field("audioPlayed", &ExplosiveObject::audioPlayed)
        .op("ApplyDamage", &ExplosiveObject::ApplyDamage);
}

}  // namespace damage
