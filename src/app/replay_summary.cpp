/*
 * Boils a run down to a few printed lines that can be compared with those of another run.
 * after_frame() notes outcomes along the way; print() lists them and adds one hash of the scene
 * and one of the settings. Each hash feeds its values into one running state, so their order
 * matters as well as their content.
 */
#include "app/replay_summary.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "damage/EnemyHealth.h"
#include "engine/world.h"
#include "shared/counter_text.h"
#include "state/keys.h"

namespace app {

namespace {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        // One more byte closes the string; without it "ab" then "c" would hash like "a" then "bc".
        bytes("", 1);
    }
    // Hashes the raw bytes, so a float that differs in its last bit changes the result. Do not
    // pass a type with padding, whose bytes are not defined.
    template <class T> void value(T v) { bytes(&v, sizeof v); }
};

// An object goes in before its children, and these in the order the transform lists them.
void hash_object(Fnv& f, const engine::SceneObject& o) {
    f.text(o.name());
    f.value(o.active_self());
    const engine::Vec3 p = o.transform().position();
    const engine::Quat q = o.transform().rotation();
    for (const float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) f.value(v);
    for (const engine::SceneObject* child : o.transform().children()) hash_object(f, *child);
}

}  // namespace

uint64_t scene_state_hash(engine::World& world) {
    Fnv f;
    f.text(world.scene_name());
    for (const engine::SceneObject* root : world.roots()) hash_object(f, *root);
    std::vector<damage::EnemyHealth*> healths;
    world.find_components(healths, true);
    for (const damage::EnemyHealth* h : healths) f.value(h->health);
    for (const state::keys::WeaponKind& w : state::keys::weapons) {
        f.text(shared::text_of(world.find(w.hud)));
        f.value(world.store().get_int(w.stock));
    }
    return f.h;
}

uint64_t store_hash(const engine::Store& store) {
    Fnv f;
    for (const engine::Store::Entry& e : store.entries()) {
        f.text(e.key);
        // The type goes in first, to keep a number apart from a text.
        f.value(e.is_int);
        if (e.is_int)
            f.value(e.int_value);
        else
            f.text(e.text);
    }
    return f.h;
}

void RunSummary::after_frame(const engine::World& world) {
    const mission::Outcome o = mission::stage_outcome(world);
    if (o == mission::Outcome::None) return;
    // An outcome that persists over many frames adds one entry, which keeps the time of its first
    // frame.
    if (decided_.empty() || decided_.back().scene != world.scene_name() || decided_.back().outcome != o)
        decided_.push_back({world.scene_name(), o, world.time().time(), {}});
    decided_.back().score = shared::read_counter(world.find("Emtiaz"));  // blasts may still add to it
}

void RunSummary::print(engine::World& world) const {
    // Indexed by the outcome's value, so the words must follow the order of mission::Outcome.
    static const char* const kOutcomes[] = {"undecided", "won", "life lost", "time up", "minefield", "last destination"};
    for (const Decided& d : decided_)
        std::printf("stage outcome: %s %s at %.2f s, score %s\n", d.scene.c_str(),
                    kOutcomes[static_cast<size_t>(d.outcome)], d.at, d.score ? std::to_string(*d.score).c_str() : "?");
    std::printf("state hash: %016" PRIx64 "\n", scene_state_hash(world));
    std::printf("store hash: %016" PRIx64 "\n", store_hash(world.store()));
}

}  // namespace app
