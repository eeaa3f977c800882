// Particle systems simulated headless: emission counts, stopping, time scale, capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/scene/rendering.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Steps a world without drawing anything and checks how many particles live, and in what state,
// after known stretches of time. The fixture's members initialise in the order they stand:
// component types first, then the world, then the rendering installed into it. A test builds a
// ParticleSystem from a JSON fragment with system(), advances the world, and reads counts, ages
// and positions back from the component. Emission, ageing and movement all show up through those
// steps, so each expected number follows from the rates, lifetimes and seconds given in the test.
class Particles : public ::testing::Test {
protected:
    bool registered = (register_engine_rendering(), true);  // before the world is built
    testing::World world;
    RenderSystem& rendering = install_rendering(world);

    // The fields are pasted in after the type and a comma, so the string needs at least one field
    // and no comma at either end. Two systems in the world at once need different names, because
    // the component is looked up by object name. The reference is good until that object is
    // removed.
    ParticleSystem& system(const std::string& fields, const std::string& name = "ps") {
        world.load_objects(R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", )" + fields +
                           "}]}");
        return *world.object(name).get_component<ParticleSystem>();
    }
};

TEST_F(Particles, BurstsAndRateEmitTheExpectedCounts) {
    struct Case {
        const char* fields;
        float seconds;  // stepped at 60 frames a second
        int count;
    };
    // Where the lifetime is longer than the run, the count is simply the total emitted. The first
    // three cases share one setup: a single frame passes just the burst at 0 (30), 0.6 s also
    // passes the one at 0.5 (30 + 20 = 50), and 3 s adds nothing because the cycle does not loop.
    const Case cases[] = {
        // Bursts fire once as the cycle's clock passes them; none after a one-shot cycle.
        {R"("rate_over_time": 0, "start_lifetime": 10, "duration": 1, "looping": false,
            "bursts": [{"time": 0, "count": 30}, {"time": 0.5, "count": 20}])", 1.0f / 60.0f, 30},
        {R"("rate_over_time": 0, "start_lifetime": 10, "duration": 1, "looping": false,
            "bursts": [{"time": 0, "count": 30}, {"time": 0.5, "count": 20}])", 0.6f, 50},
        {R"("rate_over_time": 0, "start_lifetime": 10, "duration": 1, "looping": false,
            "bursts": [{"time": 0, "count": 30}, {"time": 0.5, "count": 20}])", 3.0f, 50},
        // A looping cycle fires its bursts again each time round (0, 1 and 2 s).
        {R"("rate_over_time": 0, "start_lifetime": 10, "duration": 1, "bursts": [{"time": 0, "count": 5}])",
         2.5f, 15},
        // The rate spreads evenly: 10 a second.
        {R"("rate_over_time": 10, "start_lifetime": 100, "duration": 10)", 1.0f, 10},
        {R"("rate_over_time": 10, "start_lifetime": 100, "duration": 10)", 2.0f, 20},
        {R"("rate_over_time": 90, "start_lifetime": 100, "duration": 10)", 0.5f, 45},
        // Particles die at the end of their lifetime: 10 a second living 0.45 s.
        {R"("rate_over_time": 10, "start_lifetime": 0.45, "duration": 10)", 3.0f, 5},
        // A non-looping rate stops with its cycle.
        {R"("rate_over_time": 10, "start_lifetime": 100, "duration": 1, "looping": false)", 3.0f, 10},
        // Emission switched off: nothing but emit().
        {R"("rate_over_time": 10, "emission_enabled": false, "bursts": [{"time": 0, "count": 5}])", 1.0f, 0},
        // Not playing on awake: nothing until play().
        {R"("rate_over_time": 10, "play_on_awake": false)", 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " after " + std::to_string(c.seconds) + " s");
        ParticleSystem& ps = system(c.fields);
        world.step_seconds(c.seconds);
        EXPECT_EQ(ps.particle_count(), c.count);
        // The next case loads another object under the same name, so this one is removed and a
        // frame run before that lookup.
        world.remove(ps.object());
        world.step();
    }
}

TEST_F(Particles, StopLetsLiveParticlesFinish) {
    // Sixty a second, each living 1 s, reaches about 60 live particles after one second.
    ParticleSystem& ps = system(R"("rate_over_time": 60, "start_lifetime": 1, "duration": 5)");
    world.step_seconds(1.0f);
    const int live = ps.particle_count();
    EXPECT_NEAR(live, 60, 1);
    EXPECT_TRUE(ps.is_emitting());

    ps.stop();
    EXPECT_FALSE(ps.is_emitting());
    EXPECT_TRUE(ps.is_alive());
    EXPECT_EQ(ps.particle_count(), live);  // nothing vanishes at once
    // Half a second without births leaves the younger half, about 30, so the count must lie
    // strictly between none and all.
    world.step_seconds(0.5f);
    EXPECT_GT(ps.particle_count(), 0);
    EXPECT_LT(ps.particle_count(), live);
    // A stopped system still counts as playing while particles remain; is_emitting() is the one
    // that turns false at stop().
    EXPECT_TRUE(ps.is_playing());
    // That makes 1.1 s since stop(), longer than the 1 s lifetime, so even a particle born on the
    // last emitting frame is gone.
    world.step_seconds(0.6f);
    EXPECT_EQ(ps.particle_count(), 0);
    EXPECT_FALSE(ps.is_alive());
    EXPECT_FALSE(ps.is_playing());

    ps.play();  // a new cycle from the start
    world.step_seconds(0.5f);
    EXPECT_NEAR(ps.particle_count(), 30, 1);
    // Clearing removes the particles but leaves the cycle running, unlike stop(), which does the
    // reverse.
    ps.clear();
    EXPECT_EQ(ps.particle_count(), 0);
    EXPECT_TRUE(ps.is_emitting());
}

// A muzzle flash: each shot stops and restarts the flash in one frame, so its burst fires
// again whether the last cycle is still running or has ended.
TEST_F(Particles, StopAndPlayInOneFrameRestartsTheCycle) {
    // Particles live 10 s and the whole test takes under 3 s, so none dies and the count grows by
    // 8 a shot: 8, 16, 24. A cycle that did not restart would leave it short.
    ParticleSystem& ps = system(R"("rate_over_time": 0, "start_lifetime": 10, "duration": 1, "looping": false,
                                   "play_on_awake": false, "bursts": [{"time": 0, "count": 8}])");
    const auto shot = [&] {
        ps.stop();
        ps.play();
        world.step();
    };
    shot();
    EXPECT_EQ(ps.particle_count(), 8);
    world.step_seconds(0.3f);  // mid-cycle
    shot();
    EXPECT_EQ(ps.particle_count(), 16);
    world.step_seconds(2.0f);  // the cycle is over
    EXPECT_FALSE(ps.is_emitting());
    shot();
    EXPECT_EQ(ps.particle_count(), 24);
}

TEST_F(Particles, TimeScaleZeroFreezesThem) {
    // Speed and gravity keep the particles moving, so any time that leaked through the freeze
    // would change their positions.
    ParticleSystem& ps = system(R"("rate_over_time": 20, "start_lifetime": 2, "start_speed": 3,
                                    "gravity_modifier": 1, "shape": "sphere")");
    world.step_seconds(0.5f);
    const int count = ps.particle_count();
    ASSERT_GT(count, 0);
    // Copied by value, because later steps change the system's own particles.
    const std::vector<ParticleSystem::Particle> before(ps.particles().begin(), ps.particles().end());
    const float cycle = ps.time();
    world.time().set_scale(0.0f);
    // Longer than the 2 s lifetime: if ageing went on, the particles would die and the count would
    // change too.
    world.step_seconds(3.0f);
    EXPECT_EQ(ps.particle_count(), count);
    EXPECT_FLOAT_EQ(ps.time(), cycle);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps.particles()[i].position, before[i].position);
        EXPECT_EQ(ps.particles()[i].age, before[i].age);
    }
    world.time().set_scale(1.0f);
    world.step();
    EXPECT_NE(ps.particles()[0].position, before[0].position);
}

TEST_F(Particles, MaxParticlesCapsEveryWayOfEmitting) {
    // The burst alone asks for five times the limit, and the rate offers about 16 more a frame.
    // With a 100 s lifetime nothing dies to make room, so the count has to stay at exactly 100.
    ParticleSystem& ps = system(R"("rate_over_time": 1000, "start_lifetime": 100, "max_particles": 100,
                                    "bursts": [{"time": 0, "count": 500}])");
    world.step();
    EXPECT_EQ(ps.particle_count(), 100);
    world.step_seconds(1.0f);
    EXPECT_EQ(ps.particle_count(), 100);
    ps.emit(50);
    EXPECT_EQ(ps.particle_count(), 100);
    ps.clear();
    ps.stop();
    ps.emit(7);  // emits whether or not it plays
    EXPECT_EQ(ps.particle_count(), 7);
    ps.max_particles = 5;  // a smaller pool keeps the first five
    world.step();
    EXPECT_EQ(ps.particle_count(), 5);
}

TEST_F(Particles, WorldSpaceParticlesStayBehindLocalOnesFollow) {
    // No speed and a box of zero size put the particle exactly on the system's origin, so its
    // drawn position depends on nothing but the simulation space.
    ParticleSystem& local = system(R"("rate_over_time": 0, "start_speed": 0, "start_lifetime": 10,
                                       "shape": "box", "shape_box_size": [0, 0, 0], "bursts": [{"time": 0, "count": 1}])",
                                   "local");
    ParticleSystem& fixed = system(R"("rate_over_time": 0, "start_speed": 0, "start_lifetime": 10,
                                       "simulation_space": "world", "shape": "box", "shape_box_size": [0, 0, 0],
                                       "bursts": [{"time": 0, "count": 1}])",
                                   "fixed");
    // Both bursts must fire before the objects move. Moved first, the world-space particle would
    // be born at (5, 0, 0) too, and the two could not be told apart.
    world.step();
    local.transform().set_position(Vec3(5, 0, 0));
    fixed.transform().set_position(Vec3(5, 0, 0));
    world.step();
    ASSERT_EQ(local.particle_count(), 1);
    ASSERT_EQ(fixed.particle_count(), 1);
    EXPECT_EQ(local.draw(local.particles()[0], local.to_world()).position, Vec3(5, 0, 0));
    EXPECT_EQ(fixed.draw(fixed.particles()[0], fixed.to_world()).position, Vec3(0, 0, 0));
}

TEST_F(Particles, SizeAndColourOverLifetimeAndRepeatableRandomness) {
    ParticleSystem& ps = system(R"("rate_over_time": 0, "start_lifetime": 1, "start_size": 2,
                                    "start_color": [1, 0.5, 0, 1], "size_over_lifetime": [1, 0],
                                    "color_over_lifetime": [[1, 1, 1, 1], [1, 1, 1, 0]],
                                    "bursts": [{"time": 0, "count": 3}])");
    world.step();
    world.step_seconds(0.5f);  // about half way through their lives
    ASSERT_EQ(ps.particle_count(), 3);
    const render::ParticleDraw d = ps.draw(ps.particles()[0], ps.to_world());
    // Taken from the particle's own age, so the checks do not depend on how many frames have run.
    // At t = 0.5 the size is 2 x 0.5 = 1 and the alpha 0.5, while green stays at 0.5 x 1.
    const float t = ps.particles()[0].age / ps.particles()[0].lifetime;
    EXPECT_NEAR(d.size, 2.0f * (1.0f - t), 1e-5f);
    EXPECT_NEAR(d.color.a, 1.0f - t, 1e-5f);
    EXPECT_FLOAT_EQ(d.color.g, 0.5f);

    // The same seed gives the same particles.
    const auto positions_with_seed = [this](uint64_t seed) {
        // Each call builds its own world, so random numbers used earlier in the test cannot shift
        // the result.
        WorldOptions o;
        o.seed = seed;
        testing::World w{std::move(o)};
        install_rendering(w);
        w.load_objects(R"({"name": "ps", "components": [{"type": "ParticleSystem", "shape": "sphere",
                           "bursts": [{"time": 0, "count": 4}], "rate_over_time": 0}]})");
        w.step(3);
        const ParticleSystem& p = *w.object("ps").get_component<ParticleSystem>();
        // The first and last of the burst's four particles; reading index 3 relies on all four
        // still living after three frames.
        return std::vector<Vec3>{p.particles()[0].position, p.particles()[3].position};
    };
    EXPECT_EQ(positions_with_seed(7), positions_with_seed(7));
    EXPECT_NE(positions_with_seed(7), positions_with_seed(8));
}

}  // namespace
}  // namespace engine
