// The 3D physics world against bare Bullet on the same scene: 1,000 boxes resting and
// colliding on a terrain, 200 fast swept projectiles re-fired when they land. Ours
// collects contact notifications; bare Bullet only steps.
//
// Both scenes live side by side and step in alternated blocks (ours first in one pair,
// bare first in the next), so both see the same machine load; the ratio of each pair's
// thread CPU times gives its median and spread. The bare scene sets up its own Bullet
// hooks before each of its steps, as a program of its own would; ours sets its own.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

// Raised by bullet_alloc alone. It is a plain counter, not an atomic one like g_allocations, so
// Bullet's allocations have to stay on one thread.
size_t g_bullet_allocs = 0;

}  // namespace

namespace {

using engine::Vec3;

constexpr float kDt = 0.02f;
constexpr int kBoxes = 1000;
constexpr int kProjectiles = 200;
constexpr int kRes = 129;
constexpr float kSize = 128.0f;
constexpr float kHeight = 4.0f;
// At 0.02 s a step a shot covers 8 units, many times the size of a box, so without swept collision
// it would jump over what it should hit.
constexpr float kSpeed = 400.0f;
constexpr int kWarmSteps = 500;
constexpr int kPairs = 100;
constexpr int kStepsPerBlock = 10;

// Stays between 0.25 and 0.75, so the ground lies between 1 and 3 units high once scaled by
// kHeight.
float height01(int x, int z) { return 0.5f + 0.25f * std::sin(x * 0.11f) * std::cos(z * 0.07f); }

// Terrain corner at (-kSize/2, 0, -kSize/2).
float ground_at(float wx, float wz) {
    // 128 units over 128 cells give a cell of 1. The position is cut down to a sample index
    // without interpolation: x = -37.5 gives 26.5, hence sample 26. The clamp keeps positions
    // beyond the edge on the border samples.
    const float cell = kSize / (kRes - 1);
    const int x = std::clamp(static_cast<int>((wx + kSize / 2) / cell), 0, kRes - 1);
    const int z = std::clamp(static_cast<int>((wz + kSize / 2) / cell), 0, kRes - 1);
    return height01(x, z) * kHeight;
}

// Each scene owns one with the same starting state, so both draw the same sequence of numbers;
// which shot uses which numbers still depends on the order in which shots land.
struct Random {
    uint32_t state = 12345;
    float next() {  // 0..1
        // Unsigned arithmetic wraps at 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
        // 1 is never reached.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Where boxes start: a grid over the middle, every fifth one stacked on its neighbour.
std::vector<Vec3> box_positions() {
    std::vector<Vec3> out;
    for (int i = 0; i < kBoxes; ++i) {
        // 32 columns and 32 rows, the last with only 8 boxes (i = 992 to 999). At 2.5 units apart,
        // x and z run from -40 to 37.5.
        const int column = i % 32, row = i / 32;
        const float x = -40.0f + column * 2.5f, z = -40.0f + row * 2.5f;
        out.push_back({x, ground_at(x, z) + (i % 5 == 4 ? 3.0f : 1.0f), z});
    }
    return out;
}

// A shot from high up towards a random point among the boxes.
void aim(Random& random, Vec3& from, Vec3& velocity) {
    // Braces evaluate from left to right, so each shot takes four numbers in a fixed order: start
    // x, start z, target x, target z. Changing that order changes the whole scene.
    from = {random.range(-60, 60), 40.0f, random.range(-60, 60)};
    const Vec3 target{random.range(-40, 40), 2.0f, random.range(-40, 40)};
    // The start is 38 units above the target, so the difference is never zero and can be
    // normalised.
    velocity = glm::normalize(target - from) * kSpeed;
}

// Gravity only speeds up a falling shot, so a speed below 200 means that it hit something. The
// height test catches shots that left the terrain, and the age test those that neither slowed down
// nor fell far enough.
bool landed(Vec3 position, Vec3 velocity, int age) {
    return age > 50 || glm::length(velocity) < kSpeed * 0.5f || position.y < -5.0f;
}

std::vector<float> terrain_heights() {
    std::vector<float> h(kRes * kRes);
    // Row by row along x, with z choosing the row. Values stay in the 0.25 to 0.75 range; each
    // scene brings in kHeight its own way.
    for (int z = 0; z < kRes; ++z)
        for (int x = 0; x < kRes; ++x) h[z * kRes + x] = height01(x, z);
    return h;
}

// The engine's side of the comparison. It must stay in step with BareScene: the same shapes,
// starting places, firing rule and order of random draws, or the ratio would compare different
// work.
struct OurScene {
    engine::PhysicsWorld3D world;
    std::vector<float> heights = terrain_heights();
    std::vector<engine::BodyId> shots;
    std::vector<int> ages;
    Random random;
    size_t events = 0;
    size_t touching = 0;  // pairs in contact after each step, summed

    OurScene() {
        engine::ColliderDesc terrain;
        terrain.shape = engine::TerrainShape{kRes, Vec3(kSize, kHeight, kSize), heights};
        // Placed by its corner, where ground_at expects it; the bare scene's terrain is placed by
        // its centre instead.
        world.create_static_collider(terrain, {-kSize / 2, 0, -kSize / 2}, engine::Quat(1, 0, 0, 0));
        engine::ColliderDesc box;
        // Full edge lengths; the bare scene's box gives half of them, 0.5, for the same unit cube.
        box.shape = engine::BoxShape{Vec3(1.0f)};
        for (Vec3 p : box_positions()) {
            engine::BodyDesc d;
            d.position = p;
            world.add_collider(world.create_body(d), box);
        }
        engine::ColliderDesc ball;
        ball.shape = engine::SphereShape{0.05f};
        for (int i = 0; i < kProjectiles; ++i) {
            engine::BodyDesc d;
            d.settings.mass = 0.005f;  // knocks boxes about without blasting them off the terrain
            d.settings.continuous = true;
            d.position = {0, 100.0f + i, 0};
            shots.push_back(world.create_body(d));
            world.add_collider(shots.back(), ball);
            // Well over the limit of 50 in landed, so the first step fires every shot.
            ages.push_back(1000);
        }
    }

    void step() {
        for (size_t i = 0; i < shots.size(); ++i) {
            // The age goes up on every step, also for shots that are skipped here. A shot fired
            // now is tested with 0 on the next step and with 51 on the 52nd, so it flies for about
            // a second at most.
            if (!landed(world.position(shots[i]), world.velocity(shots[i]), ages[i]++)) continue;
            Vec3 from, velocity;
            aim(random, from, velocity);
            world.set_position(shots[i], from);
            world.set_velocity(shots[i], velocity);
            // The spin is cleared as well, or the new shot would start with what the last impact
            // gave it.
            world.set_angular_velocity(shots[i], Vec3(0.0f));
            ages[i] = 0;
        }
        world.step(kDt);
        events += world.contact_events().size() + world.trigger_events().size();
        // An Exit tells of a pair that has parted, so it counts as an event but not as a touching
        // pair.
        for (const engine::ContactEvent& e : world.contact_events()) touching += e.phase != engine::ContactPhase::Exit;
    }
};

// Bullet's own recipe for smooth terrain: contacts with triangle edges use the edge info.
bool bare_edge_callback(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int part0, int index0,
                        const btCollisionObjectWrapper* w1, int part1, int index1) {
    // The triangle can be on either side of the pair. Bullet's helper wants the triangle's object
    // first, with that side's part and index, so the second case swaps the arguments. A contact
    // without a triangle stays as it is.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, w1, w0, part1, index1);
    else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, w0, w1, part0, index0);
    return false;
}

// Plain Bullet with the same content. The world keeps pointers to the configuration, dispatcher,
// broadphase and solver, so these have to be declared before it.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet's height field reads this array in place, so it must outlive the shape and must not
    // grow once the shape exists.
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> terrain_shape;
    btTriangleInfoMap edges;
    btBoxShape box_shape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball_shape{0.05f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> shots;
    std::vector<int> ages;
    Random random;
    size_t events = 0;  // none: bare Bullet reports nothing
    size_t touching = 0;  // pairs in contact after each step, summed: the same work as ours?

    // Same set-up as ours: terrain margin and its sinking, inner-edge smoothing, sleep
    // thresholds, friction, swept collision.
    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Scaled to units here, which is why the vertical local scaling below stays at 1.
        for (float h : terrain_heights()) heights.push_back(h * kHeight);
        terrain_shape = std::make_unique<btHeightfieldTerrainShape>(kRes, kRes, heights.data(), 0.0f, kHeight, 1, false);
        const float cell = kSize / (kRes - 1);
        terrain_shape->setLocalScaling(btVector3(cell, 1, cell));
        terrain_shape->setMargin(0.04f);
        terrain_shape->buildAccelerator();
        btGenerateInternalEdgeInfo(terrain_shape.get(), &edges);
        // Bullet centres a height field on the middle of its height range, so half of kHeight
        // brings height 0 back to y = 0. The further 0.04 sinks it by its margin, so that the
        // collision surface lies at the drawn height.
        add(0.0f, terrain_shape.get(), btVector3(0, kHeight / 2 - 0.04f, 0));
        // Bullet calls the contact-added hook only for pairs in which an object carries this flag;
        // without it the edge smoothing would never run.
        bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() |
                                         btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        for (Vec3 p : box_positions()) add(1.0f, &box_shape, btVector3(p.x, p.y, p.z));
        for (int i = 0; i < kProjectiles; ++i) {
            btRigidBody* b = add(0.005f, &ball_shape, btVector3(0, 100.0f + i, 0));
            // A shot moves 8 units a step, far beyond this threshold, so it is swept; the swept
            // sphere is slightly smaller than the ball's radius of 0.05.
            b->setCcdMotionThreshold(0.05f);
            b->setCcdSweptSphereRadius(0.045f);
            shots.push_back(b);
            ages.push_back(1000);
        }
    }

    // The body belongs to `bodies`; the pointer returned stays valid as that vector grows, since
    // only the owning pointers move. A mass of 0 makes a static body, which keeps zero inertia.
    btRigidBody* add(float mass, btCollisionShape* shape, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setSleepingThresholds(0.1f, 0.1f);
        b->setDamping(0.0f, 0.05f);
        world.addRigidBody(b);
        return b;
    }

    void step() {
        for (size_t i = 0; i < shots.size(); ++i) {
            btRigidBody& b = *shots[i];
            const btVector3& p = b.getWorldTransform().getOrigin();
            const btVector3& v = b.getLinearVelocity();
            // The same rule and the same counting of ages as in the engine's scene.
            if (!landed({p.x(), p.y(), p.z()}, {v.x(), v.y(), v.z()}, ages[i]++)) continue;
            Vec3 from, velocity;
            aim(random, from, velocity);
            btTransform t = b.getWorldTransform();
            t.setOrigin(btVector3(from.x, from.y, from.z));
            b.setWorldTransform(t);
            // Bullet keeps a second transform for interpolation; left alone it would still hold
            // the place where the shot landed.
            b.setInterpolationWorldTransform(t);
            b.setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
            b.setAngularVelocity(btVector3(0, 0, 0));
            // A shot may have fallen asleep where it landed, and a sleeping body would not move
            // despite its new velocity.
            b.activate(true);
            ages[i] = 0;
        }
        // Bullet's hooks are global: this program's own, whatever else set them.
        gContactAddedCallback = bare_edge_callback;
        // Cleared before every step, because the engine's world shares these globals in the same
        // process and the two scenes take turns.
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
        // With 0 substeps Bullet advances by exactly kDt in one step, without splitting or saving
        // up time.
        world.stepSimulation(kDt, 0);
        // A manifold can exist while two bodies are merely near each other, so only those with
        // contact points count.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    }
};

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// What one block of steps of one side cost.
struct Block {
    double ms = 0;
    size_t news = 0, bullet_allocs = 0;
};

template <class Scene>
Block run_block(Scene& scene) {
    // Both counters run for the whole process, so a block's share is the difference; this works
    // because the two sides never step at the same time.
    const size_t news = g_allocations.load(), bullet = g_bullet_allocs;
    const double start = thread_cpu_ms();
    for (int i = 0; i < kStepsPerBlock; ++i) scene.step();
    // Braces evaluate in order, so the clock is read before the counters.
    return {thread_cpu_ms() - start, g_allocations.load() - news, g_bullet_allocs - bullet};
}

// The value below which `share` of the samples lie (reorders them).
double quantile(std::vector<double> v, double share) {
    // Takes the sample at or below the exact rank: of 100 values, 0.5 picks index 49 and 0.9 index
    // 89. The vector is a copy, so the caller's order survives; it must hold at least one value.
    const auto k = static_cast<std::ptrdiff_t>(share * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<size_t>(k)];
}

struct Summary {
    double median = 0, p10 = 0, p90 = 0, low = 0, high = 0;
};
// Global so that main can print them after the benchmark has ended.
Summary g_ratio;
double g_touching_ours = 0, g_touching_bare = 0;  // pairs in contact a step

void BM_OursAgainstBare(benchmark::State& state) {
    auto bare = std::make_unique<BareScene>();
    auto ours = std::make_unique<OurScene>();
    // Lets the boxes settle and the shots spread out in time: 500 steps are 10 simulated seconds.
    for (int i = 0; i < kWarmSteps; ++i) {
        bare->step();
        ours->step();
    }
    std::vector<double> ratios, ours_ms, bare_ms;
    size_t news_ours = 0, news_bare = 0, bt_ours = 0, bt_bare = 0;
    // Drops what the warm-up counted, so the sums cover only the measured steps.
    ours->events = ours->touching = bare->touching = 0;
    bool ours_first = true;
    for (auto _ : state) {
        Block o, b;
        if (ours_first) {
            o = run_block(*ours);
            b = run_block(*bare);
        } else {
            b = run_block(*bare);
            o = run_block(*ours);
        }
        ours_first = !ours_first;
        // Taken within a pair, whose blocks run right after each other, so a slow spell of the
        // machine weighs on both sides and largely cancels out.
        ratios.push_back(o.ms / b.ms);
        ours_ms.push_back(o.ms / kStepsPerBlock);
        bare_ms.push_back(b.ms / kStepsPerBlock);
        news_ours += o.news;
        news_bare += b.news;
        bt_ours += o.bullet_allocs;
        bt_bare += b.bullet_allocs;
    }
    // 100 pairs of 10 steps make 1,000 steps for each side.
    const double steps = static_cast<double>(ratios.size()) * kStepsPerBlock;
    g_ratio = {quantile(ratios, 0.5), quantile(ratios, 0.1), quantile(ratios, 0.9),
               *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end())};
    state.counters["ratio_median"] = g_ratio.median;
    state.counters["ratio_p10"] = g_ratio.p10;
    state.counters["ratio_p90"] = g_ratio.p90;
    state.counters["ours_ms"] = quantile(ours_ms, 0.5);
    state.counters["bare_ms"] = quantile(bare_ms, 0.5);
    state.counters["ours_new/step"] = static_cast<double>(news_ours) / steps;
    state.counters["bare_new/step"] = static_cast<double>(news_bare) / steps;
    state.counters["ours_bt_alloc/step"] = static_cast<double>(bt_ours) / steps;
    state.counters["bare_bt_alloc/step"] = static_cast<double>(bt_bare) / steps;
    state.counters["ours_events/step"] = static_cast<double>(ours->events) / steps;
    // The number at the end of the run, not an average per step like its neighbours.
    state.counters["bare_manifolds"] = bare->dispatcher.getNumManifolds();
    g_touching_ours = static_cast<double>(ours->touching) / steps;
    g_touching_bare = static_cast<double>(bare->touching) / steps;
    state.counters["ours_touching/step"] = g_touching_ours;
    state.counters["bare_touching/step"] = g_touching_bare;
}
// One iteration is one pair, so the time that the library reports covers both sides together; the
// counters hold the separate figures.
BENCHMARK(BM_OursAgainstBare)->Iterations(kPairs)->Unit(benchmark::kMillisecond);

// Goes straight to malloc, past the replaced operator new, so Bullet's allocations are counted
// here and not in g_allocations as well.
void* bullet_alloc(size_t size) {
    ++g_bullet_allocs;
    return std::malloc(size);
}
void bullet_free(void* p) { std::free(p); }

}  // namespace

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(bullet_alloc, bullet_free);  // before any Bullet object exists
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Still 0 when a filter on the command line left the benchmark out; then there is nothing to
    // print.
    if (g_ratio.median > 0)
        std::printf("ours / bare Bullet over %d alternated pairs of %d steps: median %.3f (p10 %.3f, p90 %.3f, "
                    "min %.3f, max %.3f; goal <= 1.1); pairs in contact a step: ours %.0f, bare %.0f\n",
                    kPairs, kStepsPerBlock, g_ratio.median, g_ratio.p10, g_ratio.p90, g_ratio.low, g_ratio.high,
                    g_touching_ours, g_touching_bare);
    benchmark::Shutdown();
    return 0;
}
