// The route movers: arrival, height modes, start points, reverse routes, speeds, the
// helicopter's shot, and routes whose objects are gone.
#include <algorithm>

#include "engine/input/input.h"
#include "engine/terrain/terrain_component.h"
#include "vehicles/CarMoverOv.h"
#include "vehicles/MoveToWaypontHeli.h"
#include "vehicles/MoveToWaypoint.h"
#include "vehicles/RoadEndLess.h"
#include "vehicles/RoadWaypoints.h"
#include "vehicles/ShooterPathArray.h"
#include "vehicles/TankPathArray.h"
#include "vehicles/WaypointDrawer.h"
#include "vehicles/heliPathArray.h"
#include "vehicles/route_steps.h"
#include "vehicles/shooter.h"
#include "vehicles_fixture.h"

namespace vehicles::test {
namespace {

using engine::Vec3;

// Drives each kind of route mover through a headless world and checks where it goes, which route
// point it heads for and when it stops. A test places objects, adds a mover, sets its route and
// fields, and only then steps the world, so the mover's first step sees the finished setup. Plane
// and helicopter-shot tests mostly advance by physics_steps, one physics step a frame, because the
// plane counts steps between arrival tests. The others use ordinary frames or whole seconds.
// Expected values follow from the speeds, distances and step counts that each test sets up.
class RouteTest : public MoverTest {
protected:
    // Points are passed as raw pointers but stored as references, so a test can remove a point's
    // object later and see how the mover copes with the gap.
    MoveToWaypoint& plane(Vec3 p, std::vector<engine::SceneObject*> points, const std::string& name = "Plane") {
        engine::SceneObject& o = at(name, p);
        auto& m = world.add<MoveToWaypoint>(o);
        for (engine::SceneObject* w : points) m.waypoints.emplace_back(w);
        return m;
    }
};

TEST_F(RouteTest, MissingEntryGivesRandomFourPointRoute) {
    engine::SceneObject& gone = at("Gone", {0, 0, 0});
    const engine::Ref<engine::SceneObject> kept = at("Kept", {0, 0, 0}).ref();
    MoveToWaypoint& m = plane({0, 0, 0}, {kept.get(), &gone});
    m.HeightForPlane = 300;
    // The mover stays disabled through the removal and the step after it, so the first step it
    // runs already finds an entry whose object is gone.
    m.set_enabled(false);
    world.remove(gone);
    world.step();
    m.set_enabled(true);
    physics_steps();
    ASSERT_EQ(m.waypoints.size(), 4u);
    EXPECT_FALSE(m.path);
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* w = world.find("WayGame" + std::to_string(i));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(m.waypoints[static_cast<size_t>(i)].get(), w);
        const Vec3 p = w->transform().position();
        EXPECT_EQ(m.v3[static_cast<size_t>(i)], p);
        // The z band of 300 to 400 starts at the HeightForPlane given above. Only ranges can be
        // checked, since the points are random.
        EXPECT_TRUE(p.x >= 1000 && p.x <= 2000 && p.y >= 700 && p.y <= 1700 && p.z >= 300 && p.z <= 400);
    }
}

TEST_F(RouteTest, PlaneArrivesOnlyOnEveryFortyFirstStepAndTestsHorizontally) {
    // Point 0 is 50 units overhead (horizontally reached at once); point 1 is far away.
    engine::SceneObject& a = at("A", {0, 50, 1});
    engine::SceneObject& b = at("B", {500, 0, 0});
    MoveToWaypoint& m = plane({0, 0, 0}, {&a, &b});
    m.moveSpeed = 10;
    physics_steps(40);
    EXPECT_EQ(m.currentIndex, 0);
    EXPECT_NEAR(glm::length(m.moveVector), 10.0f, 1e-4f);
    EXPECT_EQ(m.currentWaypoint, Vec3(0, 50, 1));
    // Step 41 makes the arrival test. The index and the target change together here, while the new
    // heading is checked one step later.
    physics_steps();
    EXPECT_EQ(m.currentIndex, 1);
    EXPECT_EQ(m.currentWaypoint, Vec3(500, 0, 0));
    physics_steps();
    // A tolerance of 0.01 on a speed of 10 lets the heading lie about 2.5 degrees off +x, or some
    // 22 units sideways over the 500 to B, so the little climb toward A does not matter.
    EXPECT_NEAR(m.moveVector.x, 10.0f, 1e-2f);  // now heading for B
}

TEST_F(RouteTest, PlaneOnItsPointStepsToAndFroUntilTheNextTest) {
    engine::SceneObject& a = at("A", {0, 0, 0.1f});
    engine::SceneObject& b = at("B", {0, 0, 500});
    MoveToWaypoint& m = plane({0, 0, 0}, {&a, &b});
    m.ps = 1;  // the test is 40 steps away
    physics_steps(20);
    EXPECT_EQ(m.currentIndex, 0);
    // The plane passes its point and turns back again and again, so the bound allows about one
    // step of overshoot rather than an exact stop.
    EXPECT_LT(engine::distance(m.transform().position(), a.transform().position()), 1.1f);
}

TEST_F(RouteTest, PlayerVehicleMovesWithoutTurning) {
    // The point lies off to +x, so turning toward it would show up in the rotation.
    engine::SceneObject& a = at("A", {100, 0, 0});
    MoveToWaypoint& m = plane({0, 0, 0}, {&a}, "ShooterTankPowerFire");
    physics_steps(10);
    EXPECT_GT(m.transform().position().x, 9.0f);
    EXPECT_NEAR(engine::angle(m.transform().rotation(), engine::identity_rotation()), 0.0f, 1e-4f);
}

TEST_F(RouteTest, PlaneSkipsDestroyedPointAndHoldsStillWhenAllAreGone) {
    engine::SceneObject& a = at("A", {0, 0, 300});
    engine::SceneObject& b = at("B", {0, 0, 600});
    engine::SceneObject& c = at("C", {300, 0, 0});
    MoveToWaypoint& m = plane({0, 0, 0}, {&a, &b, &c});
    physics_steps();
    world.remove(a);
    world.remove(b);
    // With the step before the removals this makes 42, enough to include an arrival test. The
    // index must pass over both missing entries, from 0 to 2, and not stop at 1.
    physics_steps(41);
    EXPECT_EQ(m.currentIndex, 2);
    world.remove(c);
    physics_steps(42);
    const Vec3 held = m.transform().position();
    physics_steps(50);  // no endless search, no motion
    EXPECT_EQ(m.transform().position(), held);
    EXPECT_EQ(m.moveVector, Vec3(0.0f));
}

// Each mover stands at its own place away from the origin and is compared exactly, so one that
// drifted or fell back to zero would be noticed.
TEST_F(RouteTest, EmptyRoutesHoldEveryMoverStill) {
    MoveToWaypoint& m = plane({1, 2, 3}, {});
    engine::SceneObject& h = at("Heli", {4, 5, 6});
    world.add<MoveToWaypontHeli>(h);
    engine::SceneObject& t = at("Tank", {7, 8, 9});
    world.add<TankPathArray>(t);
    engine::SceneObject& s = at("Carrier", {1, 1, 1});
    world.add<ShooterPathArray>(s);
    physics_steps(30);
    EXPECT_EQ(m.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(h.transform().position(), Vec3(4, 5, 6));
    EXPECT_EQ(t.transform().position(), Vec3(7, 8, 9));
    EXPECT_EQ(s.transform().position(), Vec3(1, 1, 1));
}

TEST_F(RouteTest, PausedPlaneKeepsItsPlaceAndCarriesOn) {
    engine::SceneObject& a = at("A", {0, 0, 1000});
    MoveToWaypoint& m = plane({0, 0, 0}, {&a});
    physics_steps(5);
    m.Allow_Move = false;
    const Vec3 held = m.transform().position();
    const int ps = m.ps;
    physics_steps(5);
    EXPECT_EQ(m.transform().position(), held);
    // The step counter freezes along with the motion, so a pause does not use up steps toward the
    // next arrival test.
    EXPECT_EQ(m.ps, ps);
    m.Allow_Move = true;
    physics_steps();
    EXPECT_GT(m.transform().position().z, held.z);
}

TEST_F(RouteTest, HelicopterOnObjectRouteSkipsDestroyedPoint) {
    engine::SceneObject& a = at("A", {0, 0, 5});
    engine::SceneObject& b = at("B", {0, 0, 100});
    engine::SceneObject& c = at("C", {100, 0, 100});
    engine::SceneObject& o = at("Heli", {0, 0, 0});
    auto& h = world.add<MoveToWaypontHeli>(o);
    h.waypoints = {a.ref(), b.ref(), c.ref()};
    world.step();
    EXPECT_EQ(h.currentIndex, 1);  // within minDistance + 10 of A at once
    // B is the point being flown to when it goes, so this covers losing the current target and not
    // just a later one.
    world.remove(b);
    world.step(2);
    EXPECT_EQ(h.currentIndex, 2);
    EXPECT_EQ(h.currentWaypoint, Vec3(100, 0, 100));
}

// One way of choosing a route point's height. Type 0 adds the offset to the ground, or uses the
// offset alone without terrain; type 1 uses the offset even over terrain; type 2 keeps the height
// as laid out.
struct HeightCase {
    const char* name;
    int type;
    bool terrain;
    float expected_y;
};
// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// HeightCase.
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }  // the case's name, not its bytes

class RouteHeights : public RouteTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(RouteHeights, TankRouteHeightFollowsItsType) {
    const HeightCase& c = GetParam();
    if (c.terrain) {
        engine::SceneObject& ground = at("Terrain", {-50, 2, -50});
        auto& tr = world.add<engine::Terrain>(ground);
        tr.size = {100, 20, 100};
        tr.resolution = 5;
        // A resolution of 5 needs 5 x 5 = 25 samples. Each is half of the height 20, so the ground
        // lies at 2 + 10 = 12, and the offset of 3 makes 15.
        tr.heights.assign(25, 0.5f);
    }
    engine::SceneObject& o = at("Tank", {0, 0, 0});
    // The laid-out height 7 differs from both 3 and 15, so the result shows which source was used.
    world.add<WaypointDrawer>(o).waypoints = {{10, 7, 10}};
    auto& t = world.add<TankPathArray>(o);
    t.type = c.type;
    t.heightOffset = 3;
    world.step();
    ASSERT_EQ(t.path.size(), 1u);
    EXPECT_NEAR(t.path[0].y, c.expected_y, 1e-3f);
    EXPECT_EQ(t.path[0].x, 10);
    EXPECT_EQ(t.path[0].z, 10);
}

INSTANTIATE_TEST_SUITE_P(RouteModes, RouteHeights,
                         ::testing::Values(HeightCase{"NoTerrain", 0, false, 3}, HeightCase{"OverTerrain", 0, true, 2 + 10 + 3},
                                           HeightCase{"Fixed", 1, true, 3}, HeightCase{"AsLaidOut", 2, true, 7}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(RouteTest, NearestPointStartsTheRouteLowerIndexOnTies) {
    const std::vector<Vec3> road = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}};
    const struct {
        Vec3 from;
        int expected;
    } cases[] = {{{0, 0, 190}, 2}, {{0, 0, 150}, 1}, {{5, 0, -40}, 0}, {{0, 0, 1000}, 3}};
    for (const auto& c : cases) EXPECT_EQ(nearest_index(road, c.from), c.expected) << c.from.z;
    // An empty road also gives 0, so the result is a usable index only once the road is known to
    // have points.
    EXPECT_EQ(nearest_index({}, {0, 0, 0}), 0);

    // A shared road: the vehicle placed halfway along starts there, not at point 0.
    engine::SceneObject& r = at("Road", {0, 0, 0});
    world.add<RoadWaypoints>(r).waypoints = road;
    engine::SceneObject& o = at("Truck", {0, 0, 210});
    auto& t = world.add<TankPathArray>(o);
    t.RoadForMove = r.ref();
    t.findNearRoad = true;
    t.type = 2;
    world.step();
    EXPECT_EQ(t.currentIndex, 2);
}

TEST_F(RouteTest, ReverseRouteRunsLastToOneAndNeverBackToZero) {
    engine::SceneObject& o = at("Carrier", {0, 0, 350});
    world.add<WaypointDrawer>(o).waypoints = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}};
    auto& s = world.add<ShooterPathArray>(o);
    s.Istank = false;
    s.reversePath = true;
    s.findNearRoad = true;  // starts at point 3
    s.moveSpeed = 600;      // 10 units a frame
    s.stopDistance = 1;
    std::vector<int> seen;
    // Starting at 350, the sixth entry is reached after about 50 + 100 + 100 + 200 + 100 = 550
    // units, or 55 frames at 10 units each, so 120 frames leave ample room.
    for (int i = 0; i < 120; ++i) {
        world.step();
        if (seen.empty() || seen.back() != s.currentIndex) seen.push_back(s.currentIndex);
    }
    // This count must come before the resize, which fills a list that is too short with zeros.
    // Such a list then fails the comparison below.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0);
    seen.resize(6);
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 3, 2, 1}));
    EXPECT_NEAR(engine::angle(o.transform().rotation(), engine::identity_rotation()), 0.0f, 1e-4f);
}

class RouteHeliShot : public RouteTest {
protected:
    RouteHeliShot() {
        player = &at("ShooterTankPowerFire", {100, 0, 0});
        // An active stand-in for a template file, parked out of the way, so that its
        // copies fly.
        shot = at("Shot", {0, -1000, 0}).ref();
        // Without gravity or drag a copy keeps its launch velocity, which lets the test read the
        // speed some frames after the shot.
        free_body(*shot);
        heli = &at("Heli", {0, 20, 0});
        auto& rb = free_body(*heli);
        rb.is_kinematic = true;
        world.add<WaypointDrawer>(*heli).waypoints = {{0, 0, 500}, {500, 0, 500}};
        h = &world.add<heliPathArray>(*heli);
        h->bullet = shot;
        h->moveSpeed = 80;
        h->heightOffset = 20;
        h->errorPosition = 0;
    }
    // Raw pointers, good only while the objects exist: a test that removes the player must not use
    // this one afterwards.
    engine::SceneObject* player = nullptr;
    engine::SceneObject* heli = nullptr;
    engine::Ref<engine::SceneObject> shot;
    heliPathArray* h = nullptr;
};

TEST_F(RouteHeliShot, FirstShotAimsFiresAndFliesOnAtFifty) {
    physics_steps();
    EXPECT_EQ(h->target.get(), player);
    EXPECT_EQ(h->moveSpeed, 0);
    EXPECT_EQ(h->path[0].y, 20);  // the height is absolute
    world.step_seconds(0.5f);     // aiming: t grows by dt x 5 a frame
    ASSERT_EQ(copies_of("Shot"), 1);
    for (engine::SceneObject* r : world.roots())
        if (r->name() == "Shot(Clone)") {
            const Vec3 v = r->get_component<engine::Rigidbody>()->velocity();
            EXPECT_NEAR(glm::length(v), 1000.0f, 1.0f);
            // The line from the helicopter at height 20 to the player is (100, -20, 0); a dot
            // product above 0.99 means within about 8 degrees of it.
            EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(Vec3(100, -20, 0))), 0.99f);
        }
    EXPECT_EQ(h->moveSpeed, 0);  // shootDelay after a shot with a body
    world.step_seconds(1.1f);
    // The helicopter flies on at the fixed speed after a shot, not at the 80 it was given.
    EXPECT_EQ(h->moveSpeed, heliPathArray::kSpeedAfterShot);
    world.step_seconds(2);
    EXPECT_EQ(copies_of("Shot"), 1);  // one shot until ordered again
    h->HeliShoot();
    world.step_seconds(2);
    EXPECT_EQ(copies_of("Shot"), 2);
}

// The helicopter stands at speed 0 while it aims, so losing its target must still lead to the shot
// and the delay that set it moving again.
TEST_F(RouteHeliShot, TargetDestroyedMidAimStillEndsInAShot) {
    physics_steps(2);
    world.remove(*player);
    world.step_seconds(0.5f);
    EXPECT_EQ(copies_of("Shot"), 1);
    world.step_seconds(1.1f);
    EXPECT_EQ(h->moveSpeed, 50);
}

TEST_F(RouteTest, CarButtonsSetOneMotionEach) {
    engine::SceneObject& car = at("Car", {0, 0, 0});
    auto& c = world.add<CarMoverOv>(at("Buttons", {0, 0, 0}));
    c.object_to_move = car.ref();
    world.send_message(c.object(), "go_forward");
    world.step(6, 0.1f);
    // Six frames of 0.1 s cover 12 units, which is 20 units a second. The nine frames of turning
    // below make 90 degrees in 0.9 s, or 100 degrees a second.
    EXPECT_NEAR(car.transform().position().z, 12.0f, 1e-3f);
    world.send_message(c.object(), "rotate_right");
    EXPECT_FALSE(c.forward);
    world.step(9, 0.1f);
    EXPECT_NEAR(car.transform().euler_angles().y, 90.0f, 1e-2f);
    world.send_message(c.object(), "stop_move");
    world.step(3, 0.1f);
    EXPECT_NEAR(car.transform().position().z, 12.0f, 1e-3f);
}

TEST_F(RouteTest, EndlessRoadPiecesScrollAndWrapToTheFront) {
    engine::SceneObject& a = at("Road0", {0, 0, -45});
    engine::SceneObject& b = at("Road1", {0, 0, 55});
    auto& r = world.add<RoadEndLess>(at("Road", {0, 0, 0}));
    r.RoadPieces = {a.ref(), b.ref()};
    world.step(10, 0.2f);  // 10 units
    // Ten frames of 0.2 s move both pieces by -10. Road0 would reach -55 but is shifted by 200,
    // two pieces of 100, to 145, exactly one piece beyond Road1 at 45.
    EXPECT_NEAR(a.transform().position().z, 145.0f, 1e-3f);
    EXPECT_NEAR(b.transform().position().z, 45.0f, 1e-3f);
}

class VehiclesDevKeys : public MoverTest, public ::testing::WithParamInterface<bool> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so it can be read here. It
    // has to be passed on now, because the base class builds the world from it.
    VehiclesDevKeys() : MoverTest(GetParam()) {}
};

TEST_P(VehiclesDevKeys, TestShooterFiresOnlyWithDevKeys) {
    const engine::Ref<engine::SceneObject> bullet = template_object("Round");
    auto& s = world.add<shooter>(at("Gun", {0, 0, 0}));
    s.bulletPrefab = bullet;
    world.service<engine::Input>()->press_key("w");
    world.step(3);
    // Only whether shots were fired is compared, not how many, since the key stays pressed over
    // several frames.
    EXPECT_EQ(copies_of("Round") > 0, GetParam());
}

INSTANTIATE_TEST_SUITE_P(VehiclesKeys, VehiclesDevKeys, ::testing::Bool());

}  // namespace
}  // namespace vehicles::test
