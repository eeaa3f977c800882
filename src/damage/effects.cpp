#include "damage/effects.h"

#include <vector>

#include "damage/EnemyHealth.h"
#include "damage/engine_seams.h"
#include "engine/audio/audio_system.h"
#include "engine/math.h"

namespace damage {

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

Surface surface_of(const engine::SceneObject& hit) {
    if (hit.name() == "Terrain") return Surface::Terrain;
    if (hit.name() == "sea") return Surface::Sea;
    if (hit.name() == "ShooterTankPowerFire") return Surface::Player;
    return Surface::Other;
}

engine::Quat facing_up() { return engine::look(engine::Vec3(0, 1, 0), engine::Vec3(0, 0, -1)); }

void play_at(engine::World& world, const engine::ClipRef& clip, engine::Vec3 position, float volume) {
    if (clip.empty()) return;
    engine::audio(world).play_clip_at_point(clip.resolve(world), position, volume);
}

void release_smoke(engine::SceneObject& smoke, float seconds) {
    smoke.transform().set_parent(nullptr);
    stop_particles(smoke);
    smoke.world().remove(smoke, seconds);
}

void free_trailing_smoke(engine::SceneObject& own) {
    // Each release takes the smoke out of the children, so the first one left is the next.
    auto next = [&]() -> engine::SceneObject* {
        for (engine::SceneObject* c : own.transform().children())
            if (c->name() == "WhiteSmokeSmall") return c;
        return nullptr;
    };
    while (engine::SceneObject* s = next()) release_smoke(*s, 3);
}

void hurt(engine::SceneObject& target, std::string_view tag) {
    if (EnemyHealth* health = living_health(&target)) {
        health->destroyer_tag.assign(tag);
        health->ApplyDamage();
    }
}

namespace {

// The blasts' lists of enemies, kept from blast to blast so that a blast allocates nothing
// once they have grown; a blast set off inside another's damage gets a list of its own.
struct BlastLists {
    std::vector<std::vector<engine::SceneObject*>> lists;
    size_t depth = 0;
};

// Holds a list for one blast, given back however the blast ends (a hook may throw).
class BlastList {
public:
    explicit BlastList(BlastLists& b) : b_(b), mine_(b.depth++) {
        if (b_.lists.size() <= mine_) b_.lists.resize(mine_ + 1);
        b_.lists[mine_].clear();
    }
    ~BlastList() { --b_.depth; }
    BlastList(const BlastList&) = delete;
    BlastList& operator=(const BlastList&) = delete;
    // By index each time: a nested blast may grow the lists and move this one.
    std::vector<engine::SceneObject*>& get() { return b_.lists[mine_]; }

private:
    BlastLists& b_;
    size_t mine_;
};

}  // namespace

void soldier_blast(engine::SceneObject& own, float radius) {
    engine::World& world = own.world();
    BlastList enemies(world.service_or_make<BlastLists>());
    world.find_all_with_tag("Enemy", enemies.get());
    const engine::Vec3 centre = own.transform().position();
    for (size_t i = 0; i < enemies.get().size(); ++i) {
        engine::SceneObject* e = enemies.get()[i];
        if (!starts_with(e->name(), "Sarbaz") || !living_health(e)) continue;
        if (!(engine::distance(e->transform().position(), centre) < radius)) continue;
        e->transform().look_at(centre);
        hurt(*e, own.tag());
    }
}

}  // namespace damage
