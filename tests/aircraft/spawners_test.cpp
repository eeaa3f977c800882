// The spawners: limits, names, tags, routes, wraps and the carrier's parked jets.
#include <string>

#include "aircraft/EnemyMaker.h"
#include "aircraft/HeliMaker.h"
#include "aircraft/JetMaker.h"
#include "aircraft/PlaneMaker.h"
#include "engine/math.h"
#include "jets_fixture.h"
#include "vehicles/MoveToWaypoint.h"

namespace aircraft::test {
namespace {

using engine::Vec3;

// Gives each spawner a template, lets it run and checks how many objects appear, where they stand
// and what they carry over. The enemy, helicopter and jet makers number their copies from 1 after
// the template's name, so a missing next number shows that the limit held. The plane maker's
// copies are counted under "(Clone)" names instead. Enemy and helicopter makers are driven by
// stepping time just short of or past their intervals, while the jet maker acts on direct calls.
class Spawners : public JetsTest {
protected:
    void enemies(int n) {
        // Numbered names let a test remove one of them later to make room.
        for (int i = 0; i < n; ++i) at("Present" + std::to_string(i), {float(i) * 10, 0, 300}).set_tag("Enemy");
    }
    EnemyMaker& maker(engine::SceneObject& tpl) {
        auto& m = world.add<EnemyMaker>(at("Maker", {5, 0, 7}));
        m.EnemyType = &tpl;
        return m;
    }
};

TEST_F(Spawners, EnemyMakerMakesAnEleventhWithTenPresentAndWaitsWithEleven) {
    enemies(10);
    engine::SceneObject& tank = template_object("Tank");
    EnemyMaker& m = maker(tank);
    world.step_seconds(1.9f);
    EXPECT_EQ(m.enemy_ctr, 0);
    // 1.9 s and then 2.1 s bracket the two-second build time.
    world.step_seconds(0.2f);
    ASSERT_EQ(m.enemy_ctr, 1);  // ten present: the eleventh comes
    engine::SceneObject* made = world.find("Tank1");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->compare_tag("Enemy"));
    EXPECT_EQ(made->transform().position(), Vec3(5, 0, 7));
    world.step_seconds(2.1f);
    EXPECT_EQ(m.enemy_ctr, 1);  // eleven: it waits another build time
    // Back to ten present, nine placed here and Tank1, so the next build time makes Tank2.
    world.remove(*world.find("Present0"));
    world.step_seconds(2.1f);
    EXPECT_EQ(m.enemy_ctr, 2);
    EXPECT_NE(world.find("Tank2"), nullptr);
}

TEST_F(Spawners, EnemyMakerStopsAtItsCountAndHandsItsRouteOn) {
    engine::SceneObject& a = at("A", {0, 50, 100});
    engine::SceneObject& b = at("B", {0, 50, 200});
    engine::SceneObject& jet = template_object("Jet");
    // This speed differs from the route's 70, so finding 70 on a copy proves the route's value
    // replaced it.
    world.add<vehicles::MoveToWaypoint>(jet).moveSpeed = 1;
    EnemyMaker& m = maker(jet);
    m.NumberOfEnemy = 3;
    auto& route = world.add<vehicles::MoveToWaypoint>(m.object());
    route.set_enabled(false);  // the spawner's own mover only holds the route
    route.waypoints = {&a, &b};
    route.moveSpeed = 70;
    route.minDistance = 9;
    route.distanceFromTerrain = 12;
    // Ten seconds would hold more than three two-second builds, so the missing Jet4 is due to the
    // limit, not to time.
    world.step_seconds(10);
    EXPECT_EQ(m.enemy_ctr, 3);
    EXPECT_EQ(world.find("Jet4"), nullptr);
    for (const char* name : {"Jet1", "Jet2", "Jet3"}) {
        SCOPED_TRACE(name);
        const auto* mover = world.object(name).get_component<vehicles::MoveToWaypoint>();
        ASSERT_EQ(mover->waypoints.size(), 2u);
        // Compares addresses: the route handed on refers to the same waypoint objects, not to
        // copies of them.
        EXPECT_EQ(mover->waypoints[1].get(), &b);
        EXPECT_EQ(mover->moveSpeed, 70);
        EXPECT_EQ(mover->minDistance, 9);
        EXPECT_EQ(mover->distanceFromTerrain, 12);
    }
}

TEST_F(Spawners, ScudLaunchersMadeAreUntaggedAndGoneAfterTenSeconds) {
    engine::SceneObject& scud = template_object("ScudLauncherA");
    // The template carries the tag on purpose, so its absence on the copy is the spawner's doing.
    scud.set_tag("Enemy");
    EnemyMaker& m = maker(scud);
    m.NumberOfEnemy = 1;
    world.step_seconds(2.1f);
    engine::SceneObject* made = world.find("ScudLauncherA1");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->compare_tag("Enemy"));
    // Made at about 2 s, the launcher is due to go at about 12 s: it is still there at 11.8 s and
    // gone by 12.3 s.
    world.step_seconds(9.7f);
    EXPECT_NE(world.find("ScudLauncherA1"), nullptr);
    world.step_seconds(0.5f);
    EXPECT_EQ(world.find("ScudLauncherA1"), nullptr);
}

TEST_F(Spawners, HeliMakerSpacesAlongXAndWrapsWithinMaxDistance) {
    struct Row {
        int max_distance;
        float xs[4];
    } rows[] = {{250, {10, 110, 210, 60}}, {0, {10, 110, 210, 310}}, {-5, {10, 110, 210, 310}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.max_distance);
        engine::testing::World& w = world;
        // Earlier rows' helicopters stay in the world, so each row's names carry its own distance
        // to keep the lookups apart.
        engine::SceneObject& heli = template_object("heliWave" + std::to_string(r.max_distance));
        heli.transform().set_rotation(engine::euler(0, 90, 0));
        auto& maker = w.add<HeliMaker>(at("Spawner", {10, 80, -30}));
        maker.Go = &heli;
        maker.Number = 4;
        maker.distanceBetween = 100;
        maker.maxDistance = r.max_distance;
        maker.rate = 1;
        // Six seconds at one a second leave room for a fifth, which the limit of four must
        // prevent.
        w.step_seconds(6);
        EXPECT_EQ(maker.ctr, 4);
        for (int i = 0; i < 4; ++i) {
            const engine::SceneObject& made = w.object(heli.name() + std::to_string(i + 1));
            EXPECT_NEAR(made.transform().position().x, r.xs[i], 1e-3f);
            EXPECT_EQ(made.transform().position().y, 80.0f);
            EXPECT_NEAR(engine::angle(made.transform().rotation(), heli.transform().rotation()), 0.0f, 0.01f);
        }
        EXPECT_EQ(w.find(heli.name() + "5"), nullptr);
    }
}

TEST_F(Spawners, JetMakerWithFourMakesThreeAndReleasesTheLastOntoItsParent) {
    engine::SceneObject& jet = template_object("CarrierJet");
    world.add<vehicles::MoveToWaypoint>(jet).set_enabled(false);
    engine::SceneObject& sky = at("Sky", {0, 0, 0});
    auto& maker = world.add<JetMaker>(at("Deck", {0, 20, 0}));
    maker.MakeJetFreeToFly();  // nothing made yet: nothing happens
    maker.EnemyType = &jet;
    maker.ParentJet = &sky;
    maker.Number = 4;
    // Five calls against a Number of 4 give three jets: making stops one short of Number.
    for (int i = 0; i < 5; ++i) maker.MakeNewJet();
    world.step();
    int made = 0;
    for (int i = 1; i <= 5; ++i) made += world.find("CarrierJet" + std::to_string(i)) != nullptr;
    EXPECT_EQ(made, 3);
    engine::SceneObject& last = world.object("CarrierJet3");
    EXPECT_TRUE(last.compare_tag("Enemy"));
    EXPECT_EQ(last.transform().parent(), &maker.object());
    // The deck is at height 20 and the jet stands 5 above it.
    EXPECT_EQ(last.transform().position(), Vec3(0, 25, 0));
    EXPECT_EQ(maker.enemyGO.get(), &last);
    maker.MakeJetFreeToFly();
    EXPECT_EQ(last.transform().parent(), &sky);
    // The world position survives the change of parent. Keeping the local offset of 5 under Sky,
    // which is at the origin, would have given a height of 5.
    EXPECT_EQ(last.transform().position(), Vec3(0, 25, 0));
    // The template's mover is switched off, so release is what turns it on.
    EXPECT_TRUE(last.get_component<vehicles::MoveToWaypoint>()->enabled());
}

TEST_F(Spawners, PlaneMakerLaysAlternatingColumnsAndRemovesThePlane) {
    engine::SceneObject& plane = at("Plane", {100, 0, 50});
    plane.transform().set_local_scale({2, 1, 2});
    engine::SceneObject& small = template_object("SmallTerrain");
    auto& maker = world.add<PlaneMaker>(at("Tiler", {0, 0, 0}));
    maker.smallTerrain = &small;
    maker.ScaleX = 3;
    maker.ScaleY = 2;
    world.step(2);
    // The tile width follows the plane's scale: a scale of 2 gives 20, or ten units for each unit
    // of scale.
    EXPECT_FLOAT_EQ(maker.w, 20.0f);
    EXPECT_EQ(world.find("Plane"), nullptr);
    // Three columns of two rows make six tiles: 2 x 2 in the even columns and 1 x 2 in the odd
    // one.
    EXPECT_EQ(copies_of("Plane"), 4);         // columns 0 and 2
    EXPECT_EQ(copies_of("SmallTerrain"), 2);  // column 1
    bool seen = false;
    for (engine::SceneObject* r : world.roots())
        if (r->name() == "SmallTerrain(Clone)" && r->transform().position() == Vec3(120, 0, 70)) seen = true;
    // Column 1, row 1 lies one width from the plane on both axes: 100 + 20 and 50 + 20.
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace aircraft::test
