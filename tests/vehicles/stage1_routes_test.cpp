// Stage 1 as laid out: the movers keep going round their routes, the helicopters' single
// shots cost the player life without overwhelming him, and fuel barrels set each other
// off and burn what drives past.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "damage/EnemyHealth.h"
#include "damage/ExplosiveObject.h"
#include "engine/render/scene/particle_system.h"
#include "engine/terrain/terrain_component.h"
#include "shared/counter_text.h"
#include "vehicles/MoveToWaypoint.h"
#include "vehicles/TankPathArray.h"
#include "vehicles/heliPathArray.h"
#include "vehicles_fixture.h"

namespace vehicles::test {
namespace {

using engine::Vec3;

class StageOne : public MoverTest {
protected:
    StageOne() {
        // Life is taken only from a player who has not bought it unlimited.
        world.store().set_string("FullLife", "False");
        world.store().set_string("FullOption", "False");
        world.load_scene_now("stage1");
    }

    // The stage stands on relief: heights count from the ground below.
    float ground_height(Vec3 at) {
        const auto* terrain = world.find_component<engine::Terrain>();
        return terrain->transform().position().y + terrain->sample_height(at);
    }

    int life() { return shared::read_counter_in_children(world.find("Life")).value_or(-1); }

    template <class Mover>
    std::vector<Mover*> movers() {
        std::vector<Mover*> out;
        world.find_components(out);
        return out;
    }
};

// How far a mover got, how many route points it passed and how far off its road it
// strayed over a stretch of play.
struct Progress {
    Vec3 start{0.0f};
    float travelled = 0;
    int advances = 0;
    int last_index = -1;
    float lowest = engine::kInfinity, highest = -engine::kInfinity;
    float off_road = 0;
};

// Horizontal distance from p to the closed route through `points`.
float off_route(const std::vector<Vec3>& points, Vec3 p) {
    float best = engine::kInfinity;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 a = points[i], b = points[(i + 1) % points.size()];
        const engine::Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? engine::clamp01(glm::dot(ap, ab) / len2) : 0.0f;
        best = std::min(best, glm::length(ap - ab * t));
    }
    return best;
}

TEST_F(StageOne, EveryRouteMoverKeepsGoingRound) {
    struct Kind {
        std::string prefix;
        float min_travel;  // units in the time watched
        int min_advances;  // route points passed
        float low, high;   // the band of heights above the ground it keeps to
        float off_road;    // the farthest it may stray from its road's middle
    };
    const float off_road = 3;  // half a road's width
    const float anywhere = engine::kInfinity;
    // Road movers ride 1 unit above the ground; the road bed is levelled on the terrain's grid
    // of a few units and a vehicle pitches into a slope gradually, so a little more or less.
    const std::vector<Kind> kinds = {{"landrover_Orvel", 200, 10, 0.7f, 1.3f, off_road},
                                     {"Abrams", 120, 5, 0.7f, 1.3f, off_road},
                                     {"uh60", 600, 12, 15, 60, anywhere},
                                     {"Jet", 1000, 3, 40, 95, anywhere}};
    std::map<std::string, Progress> seen;
    auto sample = [&](engine::SceneObject& o, int index, const std::vector<Vec3>* road = nullptr) {
        Progress& p = seen[o.name()];
        const Vec3 at = o.transform().position();
        if (road) p.off_road = std::max(p.off_road, off_route(*road, at));
        if (p.last_index < 0) p.start = at;
        else p.travelled += engine::distance(at, p.start);
        p.start = at;
        if (p.last_index >= 0 && index != p.last_index) ++p.advances;
        p.last_index = index;
        const float above = at.y - ground_height(at);
        p.lowest = std::min(p.lowest, above);
        p.highest = std::max(p.highest, above);
    };
    world.step();
    for (int second = 0; second < 40; ++second) {
        for (auto* m : movers<TankPathArray>()) sample(m->object(), m->currentIndex, &m->path);
        for (auto* m : movers<heliPathArray>()) sample(m->object(), m->currentIndex);
        for (auto* m : movers<MoveToWaypoint>()) sample(m->object(), m->currentIndex);
        world.step_seconds(1.0f);
    }
    int counted = 0;
    for (const auto& [name, p] : seen) {
        SCOPED_TRACE(name);
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (name.rfind(k.prefix, 0) == 0) kind = &k;
        ASSERT_NE(kind, nullptr) << "a mover of no known kind";
        ++counted;
        EXPECT_GE(p.travelled, kind->min_travel);
        EXPECT_GE(p.advances, kind->min_advances);
        EXPECT_GE(p.lowest, kind->low);
        EXPECT_LE(p.highest, kind->high);
        EXPECT_LE(p.off_road, kind->off_road);
    }
    EXPECT_EQ(counted, 7 + 4 + 5 + 2);
}

TEST_F(StageOne, AHelicopterShotOnTheLauncherCostsItsDamage) {
    heliPathArray& heli = *world.object("uh60_1").get_component<heliPathArray>();
    world.step();
    heli.errorPosition = 0;
    heli.allowShoot = true;
    world.step_seconds(1.0f);  // the squadron's own first shots come later
    EXPECT_EQ(life(), 1000 - 25);
}

TEST_F(StageOne, HelicoptersThreatenWithoutOverwhelming) {
    // Nobody shoots back for a minute: the launcher is hit now and then, not destroyed.
    world.step_seconds(60.0f);
    const int lost = 1000 - life();
    EXPECT_GE(lost, 100);
    EXPECT_LE(lost, 500);
}

damage::EnemyHealth* health_of(const engine::Ref<engine::SceneObject>& o) {
    return o ? o->get_component<damage::EnemyHealth>() : nullptr;
}

TEST_F(StageOne, BarrelBlastChainsAlongItsRowAndBurnsAPassingTruck) {
    auto barrel = [&](int i) -> damage::ExplosiveObject& {
        return *world.object("FuelBarrel" + std::to_string(i)).get_component<damage::ExplosiveObject>();
    };
    // Wait for a truck to come alongside the middle barrel of the first row.
    const Vec3 middle = world.object("FuelBarrel2").transform().position();
    engine::Ref<engine::SceneObject> truck;
    for (int frame = 0; frame < 60 * 60 && !truck; ++frame) {
        world.step();
        for (auto* m : movers<TankPathArray>())
            if (m->object().name().rfind("landrover_Orvel", 0) == 0 && engine::distance(m->transform().position(), middle) < 6)
                truck = m->object().ref();
    }
    ASSERT_TRUE(truck) << "no truck drove past the barrels";
    const int before = health_of(truck)->health;

    barrel(1).ApplyDamage(1);
    world.step_seconds(0.3f);
    engine::SceneObject* fireball = world.object("FuelBarrel1_Blast").transform().find("Fireball");
    ASSERT_NE(fireball, nullptr);
    EXPECT_GT(fireball->get_component<engine::ParticleSystem>()->particle_count(), 0);
    EXPECT_TRUE(barrel(2).detonated);
    world.step_seconds(0.3f);
    EXPECT_TRUE(barrel(3).detonated);
    for (int other = 4; other <= 8; ++other) EXPECT_FALSE(barrel(other).detonated) << other;

    world.step_seconds(2.5f);  // the barrels go when their sound ends, and burn what is near
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(world.find("FuelBarrel" + std::to_string(i)), nullptr) << i;
    const damage::EnemyHealth* after = health_of(truck);
    EXPECT_TRUE(!after || after->dead() || after->health < before);
}

}  // namespace
}  // namespace vehicles::test
