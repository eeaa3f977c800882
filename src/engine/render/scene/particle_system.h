#pragma once
// Particles simulated in the engine (so tests can count them) and drawn as camera-facing
// quads, one instanced batch per system.
//
// A cycle lasts `duration` seconds: bursts fire as the cycle's clock passes their time
// and rate_over_time particles a second come out evenly; a looping system starts the
// next cycle, any other stops emitting at the end. Each particle lives start_lifetime
// seconds, leaving its shape at start_speed and falling with gravity_modifier x 9.81.
// At most max_particles live at once (the pool is allocated once, not per frame);
// emission beyond that is dropped. The RenderSystem advances every active, enabled
// system by the scaled frame time after on_late_frame, so a time scale of 0 freezes
// them. Random numbers come from the system's own generator, seeded from world.random()
// when it is created.
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "engine/component.h"
#include "engine/describe.h"
#include "engine/random.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene/named_enum.h"
#include "engine/render/scene/render_assets.h"

namespace engine {

// Where particles start and which way they leave (in the object's space: +z forward).
//   sphere  anywhere inside shape_radius, outwards from the centre
//   cone    from a disc of shape_radius facing +z, spreading up to shape_angle from +z
//   box     anywhere inside shape_box_size, along +z
enum class ParticleShape : uint8_t { Sphere = 0, Cone = 4, Box = 5 };
ENGINE_NAMED_ENUM_FIELD(ParticleShape, {"sphere", 0}, {"cone", 4}, {"box", 5})

// Local: particles move with the object. World: once out, they stay where they are.
enum class SimulationSpace : uint8_t { Local = 0, World = 1 };
ENGINE_NAMED_ENUM_FIELD(SimulationSpace, {"local", 0}, {"world", 1})

// `count` particles at once when the cycle's clock passes `time`. In files:
// {"time": 0.5, "count": 30}.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
};

template <>
struct FieldTraits<ParticleBurst> {
    static void read(ParticleBurst& out, const Json& j, LoadContext& ctx);
    static void write(const ParticleBurst& v, Json& out);
    static void copy(ParticleBurst& dst, const ParticleBurst& src, const Remap&) { dst = src; }
};

// A colour at birth and one at death, mixed linearly over each particle's life. In
// files: [[1, 1, 1, 1], [1, 1, 1, 0]].
struct ColorOverLifetime {
    Color start;
    Color end;
};

template <>
struct FieldTraits<ColorOverLifetime> {
    static void read(ColorOverLifetime& out, const Json& j, LoadContext& ctx);
    static void write(const ColorOverLifetime& v, Json& out);
    static void copy(ColorOverLifetime& dst, const ColorOverLifetime& src, const Remap&) { dst = src; }
};

class ParticleSystem : public Component {
public:
    static constexpr int kMaxParticlesLimit = 100000;

    struct Particle {
        Vec3 position{0.0f};  // in the simulation space
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;  // at birth
        Color color;        // at birth
    };

    // --- fields
    float duration = 5.0f;  // seconds a cycle lasts (at least 0.05)
    bool looping = true;
    float start_lifetime = 5.0f;  // seconds
    float start_speed = 5.0f;     // metres a second
    float start_size = 1.0f;      // metres across
    Color start_color;            // new particles take it; live ones keep theirs
    float gravity_modifier = 0.0f;
    bool emission_enabled = true;  // false: neither rate nor bursts emit (emit() still does)
    float rate_over_time = 10.0f;  // particles a second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shape_radius = 1.0f;
    float shape_angle = 25.0f;  // degrees, 0..90 (cone)
    Vec3 shape_box_size{1.0f};
    Vec2 size_over_lifetime{1.0f, 1.0f};  // start_size multiplier at birth (x) and death (y)
    ColorOverLifetime color_over_lifetime;  // multiplies the birth colour
    int max_particles = 1000;  // 0..kMaxParticlesLimit
    SimulationSpace simulation_space = SimulationSpace::Local;
    bool play_on_awake = true;  // plays when the object becomes active
    // "material" in files: none draws white, additive.

    // --- control
    // Starts a cycle from its beginning (does nothing while already emitting).
    void play();
    // Stops emitting; live particles finish their lives.
    void stop();
    // Removes every live particle at once (emission goes on if playing).
    void clear();
    // Emits `count` particles now, playing or not (up to max_particles).
    void emit(int count);

    bool is_playing() const { return playing_; }    // emitting or particles alive
    bool is_emitting() const { return emitting_; }  // a cycle runs
    bool is_alive() const { return emitting_ || count_ > 0; }
    int particle_count() const { return count_; }
    float time() const { return static_cast<float>(time_); }  // seconds into the current cycle

    std::span<const Particle> particles() const {
        return std::span<const Particle>(pool_.data(), static_cast<size_t>(count_));
    }
    // A live particle as drawn: world position, size and colour at its age.
    render::ParticleDraw draw(const Particle& p, const Mat4& space_to_world) const;
    // Simulation space to world (identity for world space).
    Mat4 to_world() const;

    render::Material& material() { return material_.instance(world()); }
    render::Material* shared_material() const { return material_.shared(world()); }
    void set_material(MaterialRef m) { material_ = std::move(m); }
    const MaterialRef& material_ref() const { return material_; }
    const render::Material* drawn_material() const { return material_.drawn(world()); }

    // RenderSystem, once a frame: ages and moves particles, then emits.
    void simulate(float dt);

    void on_create();
    void on_enable();
    void on_disable();

    static void describe(Describe<ParticleSystem>& d);
    // A pooled copy rebuilt in this one's memory keeps the room of these.
    auto reused_buffers() { return std::tie(pool_); }
    // Room for max_particles before the system is first switched on (a kept copy, or a
    // system of the scene that starts inactive), so switching it on allocates nothing.
    void warm_up();

private:
    void ensure_pool();
    void ensure_seeded();
    void spawn(int count);
    void emit_over(double from, double to);  // bursts and rate of [from, to) of the cycle

    MaterialRef material_;
    std::vector<Particle> pool_;  // max_particles entries; live ones first
    int count_ = 0;
    double time_ = 0.0;  // double: a float clock drifts enough to lose a particle
    double rate_carry_ = 0.0;  // fractions of a particle the rate owes
    bool playing_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    Random random_;
};

}  // namespace engine
