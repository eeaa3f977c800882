/*
 * Simulates particles on the CPU in a fixed pool whose first count_ entries are the live ones.
 * Each simulate() first ages, removes and moves those, then runs the cycle's clock and hands each
 * stretch of it to emit_over(), which turns bursts and rate into spawn() calls. play() and stop()
 * only switch that clock, so particles already out carry on, and emit() reaches spawn() without
 * it. draw() works out the size and colour for a particle's age without changing it.
 */
#include "engine/json_reader.h"
#include "engine/render/scene/particle_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.05f;
constexpr float kMinLifetime = 1.0e-4f;
// Bounds the work of one huge step: at the shortest cycle of 0.05 s, 1000 cycles cover 50 s, and
// whatever is left of the step is dropped.
constexpr int kMaxCyclesPerStep = 1000;

std::string shown(const Json& j) { return shown_json(j); }

Color mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color times(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// ---- fields ------------------------------------------------------------------

void FieldTraits<ParticleBurst>::read(ParticleBurst& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) load_fail(ctx, "expected a burst {\"time\": seconds, \"count\": n}, got " + shown(j));
    // Starting from the defaults means a key left out gets its default: {"time": 0.5} is a burst
    // of 30.
    out = ParticleBurst{};
    for (const auto& [key, value] : j.items()) {
        if (key == "time") {
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
                load_fail(ctx, "\"time\": expected seconds from 0, got " + shown(value));
            out.time = value.get<float>();
        } else if (key == "count") {
            if (!value.is_number_integer() || value.get<int64_t>() < 0 ||
                value.get<int64_t>() > ParticleSystem::kMaxParticlesLimit)
                load_fail(ctx, "\"count\": expected a whole number from 0 to " +
                                   std::to_string(ParticleSystem::kMaxParticlesLimit) + ", got " + shown(value));
            out.count = value.get<int>();
        } else {
            load_fail(ctx, "unknown key \"" + key + "\" (a burst has time and count)");
        }
    }
}

void FieldTraits<ParticleBurst>::write(const ParticleBurst& v, Json& out) {
    out = Json{{"time", v.time}, {"count", v.count}};
}

void FieldTraits<ColorOverLifetime>::read(ColorOverLifetime& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2)
        load_fail(ctx, "expected two colours [at birth, at death], got " + shown(j));
    // The index goes on the path so that an error in a colour points at the right one of the two.
    push_path(ctx, 0);
    FieldTraits<Color>::read(out.start, j[0], ctx);
    pop_path(ctx);
    push_path(ctx, 1);
    FieldTraits<Color>::read(out.end, j[1], ctx);
    pop_path(ctx);
}

void FieldTraits<ColorOverLifetime>::write(const ColorOverLifetime& v, Json& out) {
    Json a, b;
    FieldTraits<Color>::write(v.start, a);
    FieldTraits<Color>::write(v.end, b);
    out = Json::array({a, b});
}

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
    d.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("start_lifetime", &ParticleSystem::start_lifetime)
        .field("start_speed", &ParticleSystem::start_speed)
        .field("start_size", &ParticleSystem::start_size)
        .field("start_color", &ParticleSystem::start_color)
        .field("gravity_modifier", &ParticleSystem::gravity_modifier)
        .field("emission_enabled", &ParticleSystem::emission_enabled)
        .field("rate_over_time", &ParticleSystem::rate_over_time)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shape_radius", &ParticleSystem::shape_radius)
        .field("shape_angle", &ParticleSystem::shape_angle)
        .field("shape_box_size", &ParticleSystem::shape_box_size)
        .field("size_over_lifetime", &ParticleSystem::size_over_lifetime)
        .field("color_over_lifetime", &ParticleSystem::color_over_lifetime)
        .field("max_particles", &ParticleSystem::max_particles)
        .field("simulation_space", &ParticleSystem::simulation_space)
        .field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("material", &ParticleSystem::material_)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear)
        .op("Emit", &ParticleSystem::emit);
}

// ---- lifecycle -----------------------------------------------------------------

void ParticleSystem::on_create() {
    ensure_seeded();
    ensure_pool();
}

void ParticleSystem::on_enable() {
    if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
    // stop() goes first: clear() sets playing_ from emitting_, so the other way round playing_
    // would stay true until stop() ran.
    stop();
    clear();
}

// Takes one number from the world's generator and no more after that; seeding again would shift
// the numbers its other users get.
void ParticleSystem::ensure_seeded() {
    if (seeded_) return;
    random_.seed(world().random().next_u64());
    seeded_ = true;
}

void ParticleSystem::ensure_pool() {
    const auto cap = static_cast<size_t>(std::clamp(max_particles, 0, kMaxParticlesLimit));
    if (pool_.size() == cap) return;
    // Live particles sit at the front, so shrinking cuts off the tail and count_ must follow it
    // down.
    pool_.resize(cap);  // only when max_particles changed
    count_ = std::min(count_, static_cast<int>(cap));
}

void ParticleSystem::warm_up() {
    // Reserves without resizing, so ensure_pool() can later grow to this size without allocating.
    pool_.reserve(static_cast<size_t>(std::clamp(max_particles, 0, kMaxParticlesLimit)));
}

// ---- control -------------------------------------------------------------------

void ParticleSystem::play() {
    // Without this a repeated play() would set the clock back and fire the early bursts again.
    if (emitting_) return;
    ensure_pool();
    emitting_ = true;
    playing_ = true;
    time_ = 0.0;
    rate_carry_ = 0.0;
}

void ParticleSystem::stop() {
    emitting_ = false;
    // Still playing while particles are alive; simulate() turns it off once the last one dies.
    playing_ = count_ > 0;
}

void ParticleSystem::clear() {
    count_ = 0;
    playing_ = emitting_;
}

void ParticleSystem::emit(int count) {
    ensure_pool();
    spawn(count);
    playing_ = playing_ || count_ > 0;
}

// ---- simulation ------------------------------------------------------------------

Mat4 ParticleSystem::to_world() const {
    return simulation_space == SimulationSpace::World ? Mat4(1.0f) : transform().local_to_world();
}

void ParticleSystem::spawn(int count) {
    if (count <= 0) return;
    ensure_seeded();
    const int cap = static_cast<int>(pool_.size());
    // Only the free slots are filled: with 1000 slots and 990 live, a burst of 30 gives 10 and the
    // rest are lost, not postponed.
    const int n = std::min(count, cap - count_);
    if (n <= 0) return;
    const bool world_space = simulation_space == SimulationSpace::World;
    const Mat4& local_to_world = transform().local_to_world();
    const Quat rotation = transform().rotation();
    const float radius = std::max(finite_or(shape_radius, 0.0f), 0.0f);
    const float angle = std::clamp(finite_or(shape_angle, 0.0f), 0.0f, 90.0f) * kDeg2Rad;
    const float speed = finite_or(start_speed, 0.0f);
    // A lifetime above zero keeps the age / lifetime division in draw() meaningful.
    const float lifetime = std::max(finite_or(start_lifetime, 0.0f), kMinLifetime);
    for (int k = 0; k < n; ++k) {
        Vec3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
        switch (shape) {
            case ParticleShape::Sphere: {
                direction = random_.on_unit_sphere();
                // Volume grows with the cube of the radius, so the cube root spreads the particles
                // evenly instead of crowding the centre: a value of 0.125 lands at half the
                // radius.
                position = direction * (radius * std::cbrt(random_.value()));
                break;
            }
            case ParticleShape::Box: {
                position = Vec3(random_.range(-0.5f, 0.5f) * shape_box_size.x,
                                random_.range(-0.5f, 0.5f) * shape_box_size.y,
                                random_.range(-0.5f, 0.5f) * shape_box_size.z);
                break;
            }
            default: {  // cone
                const Vec2 c = random_.inside_unit_circle();
                const float r = glm::length(c);
                position = Vec3(c.x * radius, c.y * radius, 0.0f);
                // The lean grows with the distance from the axis: at 25 degrees, a point halfway
                // out leaves at 12.5. At the very centre c / r would divide by zero, so the
                // direction stays +z.
                if (r > 1.0e-6f) {
                    const float spread = angle * r;
                    const Vec2 out = c / r * std::sin(spread);
                    direction = Vec3(out.x, out.y, std::cos(spread));
                }
                break;
            }
        }
        Particle& p = pool_[static_cast<size_t>(count_++)];
        if (world_space) {
            p.position = Vec3(local_to_world * Vec4(position, 1.0f));
            // The position goes through the whole matrix but the direction only through the
            // rotation, so the object's scale moves the starting point without changing the speed.
            p.velocity = normalise(rotation * direction) * speed;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
        p.age = 0.0f;
        p.lifetime = lifetime;
        p.size = finite_or(start_size, 0.0f);
        p.color = start_color;
    }
}

void ParticleSystem::emit_over(double from, double to) {
    // Returns before the carry grows, so switching emission back on releases no backlog.
    if (!emission_enabled) return;
    for (const ParticleBurst& b : bursts)
        if (static_cast<double>(b.time) >= from && static_cast<double>(b.time) < to) spawn(b.count);
    const float rate = std::max(finite_or(rate_over_time, 0.0f), 0.0f);
    rate_carry_ += static_cast<double>(rate) * (to - from);
    // The small allowance catches sums that rounding leaves just under a whole number: 10 a second
    // over six steps of 1/60 s should give one particle, not wait for a seventh step.
    const double whole = std::floor(rate_carry_ + 1.0e-6);
    if (whole >= 1.0) {
        rate_carry_ -= whole;
        // The limit keeps the cast within int. The full amount has already left the carry, so the
        // excess isn't owed later.
        spawn(static_cast<int>(std::min(whole, static_cast<double>(kMaxParticlesLimit))));
    }
}

void ParticleSystem::simulate(float dt) {
    // Zero, negative, NaN and infinite steps change nothing, not even the pool's size.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    ensure_pool();

    // Age and move the live particles; the dead give their slot to the last one.
    Vec3 gravity(0.0f, -kGravity * finite_or(gravity_modifier, 0.0f), 0.0f);
    // Local velocities turn with the object, so world-down is turned back into its space to keep
    // particles falling down in the world.
    if (simulation_space == SimulationSpace::Local) gravity = inverse(transform().rotation()) * gravity;
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that it gets aged and moved
            // too. The order of particles therefore changes.
            p = pool_[static_cast<size_t>(--count_)];
            continue;
        }
        // Velocity changes before position, so the move already uses this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    // Emission over this step's part of the cycle, across cycle ends when looping.
    if (emitting_) {
        // A minimum length also guarantees that each pass of the loop below uses up some of the
        // step.
        const double length = std::max(finite_or(duration, kMinDuration), kMinDuration);
        double from = time_;
        double to = time_ + static_cast<double>(dt);
        for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
            // With a 5 s cycle at 4.9 and a step of 0.3, this emits 4.9 to 5.0, then 0 to 0.2 of
            // the next cycle, and time_ ends at 0.2.
            emit_over(from, std::min(to, length));
            if (to < length) {
                time_ = to;
                break;
            }
            // The clock rests at the end of the cycle, and play() is needed to start another.
            if (!looping) {
                time_ = length;
                emitting_ = false;
                break;
            }
            to -= length;
            from = 0.0;
            time_ = 0.0;
        }
    }
    playing_ = emitting_ || count_ > 0;
}

render::ParticleDraw ParticleSystem::draw(const Particle& p, const Mat4& space) const {
    // Share of life passed, 0 at birth and 1 at death, driving both size and colour.
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    render::ParticleDraw d;
    d.position = Vec3(space * Vec4(p.position, 1.0f));
    // With size_over_lifetime (1, 0), a particle halfway through its life is drawn at half its
    // birth size.
    d.size = p.size * (size_over_lifetime.x + (size_over_lifetime.y - size_over_lifetime.x) * t);
    d.color = times(p.color, mix(color_over_lifetime.start, color_over_lifetime.end, t));
    return d;
}

}  // namespace engine
