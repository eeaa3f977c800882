// Dents in meshes: how far the three denters move vertices, and who else sees it.
#include "engine/physics/components/collider.h"
#include "engine/physics/components/rigidbody.h"
#include "terrain/MeshDeformer.h"
#include "terrain/PermanentMeshDeformer.h"
#include "terrain/RuntimeMeshDeformer.h"
#include "terrain_fixture.h"

namespace terrain::test {
namespace {

class Dents : public TerrainTest {};

// Vertices at 0, 0.25, 0.45 and 0.6 units from a hit at the origin.
constexpr std::initializer_list<float> kRow = {0.0f, 0.25f, 0.45f, 0.6f};

TEST_F(Dents, MissilePullsVerticesTowardTheHitByDepthTimesFalloff) {
    row_mesh("row", kRow);
    engine::SceneObject& hull = drawn("hull", "row");
    auto& d = world.add<PermanentMeshDeformer>(hull);  // radius 0.5, depth 0.2
    engine::SceneObject& missile = world.create("missile");
    missile.set_tag("Missile");
    d.on_contact_enter(contact_at(&missile, {0, 0, 0}));
    struct Row {
        size_t vertex;
        float x;
    } rows[] = {
        {0, 0.0f},    // at the hit: no direction, stays
        {1, 0.15f},   // 0.25 away: falloff 0.5, moves 0.1
        {2, 0.43f},   // 0.45 away: falloff 0.1, moves 0.02
        {3, 0.6f},    // outside the radius
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vertex);
        EXPECT_NEAR(drawn_mesh(hull).vertices[r.vertex].x, r.x, 1e-5f);
    }
}

TEST_F(Dents, OnlyMissilesDentAndTheDentNeverPassesTheHit) {
    row_mesh("row", kRow);
    engine::SceneObject& hull = drawn("hull", "row");
    auto& d = world.add<PermanentMeshDeformer>(hull);
    d.deformationDepth = 50;  // far more than any vertex's distance
    engine::SceneObject& rock = world.create("rock");
    rock.set_tag("Untagged");
    d.on_contact_enter(contact_at(&rock, {0, 0, 0}));
    EXPECT_FLOAT_EQ(drawn_mesh(hull).vertices[1].x, 0.25f);
    rock.set_tag("Missile");
    d.on_contact_enter(contact_at(&rock, {0, 0, 0}));
    EXPECT_NEAR(drawn_mesh(hull).vertices[1].x, 0.0f, 1e-6f);  // reaches the hit and stops
    EXPECT_NEAR(drawn_mesh(hull).vertices[2].x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(drawn_mesh(hull).vertices[3].x, 0.6f);
}

TEST_F(Dents, ADentedObjectHasItsOwnMeshAndItsColliderTakesIt) {
    row_mesh("row", kRow);
    engine::SceneObject& hull = drawn("hull", "row");
    engine::SceneObject& twin = drawn("twin", "row");
    auto& collider = world.add<engine::MeshCollider>(hull);
    auto& d = world.add<PermanentMeshDeformer>(hull);
    world.step();
    engine::SceneObject& missile = world.create("missile");
    missile.set_tag("Missile");
    d.on_contact_enter(contact_at(&missile, {0, 0, 0}));
    EXPECT_NEAR(drawn_mesh(hull).vertices[1].x, 0.15f, 1e-5f);
    EXPECT_FLOAT_EQ(drawn_mesh(twin).vertices[1].x, 0.25f);
    EXPECT_EQ(engine::render_assets(world).mesh("row")->vertices[1].x, 0.25f);
    EXPECT_EQ(collider.current_mesh(), &drawn_mesh(hull));
    // The copied bounds follow the dent: the vertex at 0.6 is the far end still, 0 the near.
    EXPECT_NEAR(drawn_mesh(hull).bounds.max().x, 0.6f, 1e-5f);
}

TEST_F(Dents, DentsWorkInTheObjectsOwnSpace) {
    row_mesh("row", kRow);
    engine::SceneObject& hull = drawn("hull", "row");
    hull.transform().set_position({10, 0, 0});
    hull.transform().set_local_scale(engine::Vec3(2.0f));
    auto& d = world.add<PermanentMeshDeformer>(hull);
    engine::SceneObject& missile = world.create("missile");
    missile.set_tag("Missile");
    d.on_contact_enter(contact_at(&missile, {10, 0, 0}));  // the world point of local vertex 0
    EXPECT_NEAR(drawn_mesh(hull).vertices[1].x, 0.15f, 1e-5f);  // 0.25 local units away
}

TEST_F(Dents, BulletDentsAreSmallAndReachNoFartherThanItsRadius) {
    row_mesh("wall", {0.0f, 0.2f, 0.39f, 0.41f, 1.0f});
    engine::SceneObject& wall = drawn("wall", "wall");
    wall.set_tag("Building");
    auto& d = world.add<MeshDeformer>(wall);
    d.DeformAtPoint({0, 0, 0}, 0.4f, 0.11f);  // the bullet's values
    const auto& v = drawn_mesh(wall).vertices;
    struct Row {
        size_t vertex;
        float x;
    } rows[] = {
        {0, 0.0f},
        {1, 0.2f - 0.5f * 0.11f / 100},       // falloff 0.5
        {2, 0.39f - 0.025f * 0.11f / 100},   // falloff 0.025
        {3, 0.41f},                           // beyond 0.4
        {4, 1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vertex);
        EXPECT_NEAR(v[r.vertex].x, r.x, 1e-7f);
    }
    // Hits add up, the next falloff taken from the dented vertex (0.19945 from the hit:
    // 0.501375); a building with a deformationSize of 0 takes none.
    d.DeformAtPoint({0, 0, 0}, 0.4f, 0.11f);
    EXPECT_NEAR(drawn_mesh(wall).vertices[1].x, 0.19945f - 0.501375f * 0.0011f, 1e-7f);
    d.deformationSize = 0;
    d.DeformAtPoint({0, 0, 0}, 0.4f, 0.11f);
    EXPECT_NEAR(drawn_mesh(wall).vertices[1].x, 0.19945f - 0.501375f * 0.0011f, 1e-7f);
}

TEST_F(Dents, ElasticDentPushesAwayAndSpringsBackToRest) {
    row_mesh("sign", kRow);
    engine::SceneObject& sign = drawn("sign", "sign");
    auto& d = world.add<RuntimeMeshDeformer>(sign);
    engine::SceneObject& stone = world.create("stone");
    d.on_contact_enter(contact_at(&stone, {0, 0, 0}));
    world.step(6);
    const float pushed = drawn_mesh(sign).vertices[1].x;
    EXPECT_GT(pushed, 0.26f);                                // away from the hit
    EXPECT_FLOAT_EQ(drawn_mesh(sign).vertices[0].x, 0.0f);  // no direction at the hit
    EXPECT_FLOAT_EQ(drawn_mesh(sign).vertices[3].x, 0.6f);
    world.step_seconds(6);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(drawn_mesh(sign).vertices[i].x, d.originalVertices[i].x, 1e-4f);
    // Paused, the spring holds its shape.
    d.on_contact_enter(contact_at(&stone, {0, 0, 0}));
    world.step(3);
    const float held = drawn_mesh(sign).vertices[1].x;
    world.time().set_scale(0);
    world.step(30);
    EXPECT_FLOAT_EQ(drawn_mesh(sign).vertices[1].x, held);
}

TEST_F(Dents, AnObjectWithoutARendererIsLeftAlone) {
    engine::SceneObject& bare = world.create("bare");
    auto& a = world.add<MeshDeformer>(bare);
    auto& b = world.add<PermanentMeshDeformer>(bare);
    auto& c = world.add<RuntimeMeshDeformer>(bare);
    engine::SceneObject& missile = world.create("missile");
    missile.set_tag("Missile");
    a.DeformAtPoint({0, 0, 0}, 1, 1);
    b.on_contact_enter(contact_at(&missile, {0, 0, 0}));
    c.on_contact_enter(contact_at(&missile, {0, 0, 0}));
    world.step(3);
    EXPECT_EQ(bare.get_component<engine::MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace terrain::test

namespace terrain::test {
namespace {

// The kit's buildings and vehicles as a stage places them.
class TemplateDents : public TerrainTest {
protected:
    engine::SceneObject& place(const char* tpl, engine::Vec3 at) {
        const auto source = world.load_template(tpl);
        auto made = world.instantiate(source, at, engine::Quat(1, 0, 0, 0));
        EXPECT_TRUE(made);
        return *made;
    }
    // The largest move of any drawn vertex below `o` from where `before` had it.
    static float moved(engine::SceneObject& o, const std::vector<std::vector<engine::Vec3>>& before) {
        std::vector<engine::MeshRenderer*> rs;
        o.get_components_in_children(rs);
        float most = 0;
        size_t k = 0;
        for (engine::MeshRenderer* r : rs) {
            if (!r->is_active_and_enabled()) continue;
            const auto& v = r->drawn_mesh()->vertices;
            for (size_t i = 0; i < v.size() && k < before.size() && i < before[k].size(); ++i)
                most = std::max(most, glm::length(v[i] - before[k][i]));
            ++k;
        }
        return most;
    }
    static std::vector<std::vector<engine::Vec3>> shape(engine::SceneObject& o) {
        std::vector<engine::MeshRenderer*> rs;
        o.get_components_in_children(rs);
        std::vector<std::vector<engine::Vec3>> out;
        for (engine::MeshRenderer* r : rs)
            if (r->is_active_and_enabled()) out.push_back(r->drawn_mesh()->vertices);
        return out;
    }
};

// A soldier's bullet dents a combined building where it strikes; its twin stays whole.
TEST_F(TemplateDents, ABulletDentsTheCombinedBarracksAndNotItsTwin) {
    engine::SceneObject& barracks = place("structures/Barracks", {0, 0, 0});
    engine::SceneObject& twin = place("structures/Barracks", {40, 0, 0});
    world.step();
    const auto before = shape(barracks), twin_before = shape(twin);
    auto* d = barracks.get_component<MeshDeformer>();
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(d->displacedVertices.empty());
    // A corner of the walls (12 x 3.5 x 6 from the ground): a vertex at the hit has no
    // direction, so strike just off it.
    for (int i = 0; i < 200; ++i) d->DeformAtPoint({6.0f - 0.1f, 3.5f - 0.1f, 3.0f - 0.1f}, 0.4f, 0.11f);
    const float dent = moved(barracks, before);
    EXPECT_GT(dent, 0.05f);  // 200 hits of at most 0.0011 each
    EXPECT_LE(dent, 0.22f + 1e-4f);
    EXPECT_EQ(moved(twin, twin_before), 0.0f);
}

// A tent is made a pyramid when placed and takes bullet dents like any building.
TEST_F(TemplateDents, ATentIsAPyramidThatBulletsDent) {
    engine::SceneObject& tent = place("structures/Tent", {0, 0, 0});
    world.step();
    const engine::Mesh& drawn = *tent.get_component<engine::MeshRenderer>()->drawn_mesh();
    ASSERT_EQ(drawn.vertices.size(), 5u);
    EXPECT_EQ(drawn.vertices[0], engine::Vec3(0, 1, 0));
    auto* d = tent.get_component<MeshDeformer>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->displacedVertices.size(), 5u);
    // Just below the apex (3 units up in the world, 1 in the tent's own units).
    for (int i = 0; i < 50; ++i) d->DeformAtPoint({0, 2.94f, 0}, 0.4f, 0.11f);
    const float y = tent.get_component<engine::MeshRenderer>()->drawn_mesh()->vertices[0].y;
    EXPECT_LT(y, 1.0f - 0.01f);
    EXPECT_NEAR(y, 0.98f, 1e-5f);  // drawn to the hit at 0.98, and never past it
}

// A missile's contact dents a tank's hull in the tank's own units; a bullet does not.
TEST_F(TemplateDents, AMissileDentsATanksHull) {
    engine::SceneObject& tank = place("armour/Tank", {0, 1, 0});
    world.step();
    const auto before = shape(tank);
    auto* d = tank.get_component<PermanentMeshDeformer>();
    ASSERT_NE(d, nullptr);
    engine::SceneObject& round = world.create("round");
    round.set_tag("Bullet");
    // Near the front top corner of the hull (2.4 x 0.6 x 4.2 at 0.05 below the origin).
    const engine::Vec3 hit(1.1f, 1 + 0.2f, 2.0f);
    d->on_contact_enter(contact_at(&round, hit));
    EXPECT_EQ(moved(tank, before), 0.0f);
    round.set_tag("Missile");
    d->on_contact_enter(contact_at(&round, hit));
    const float dent = moved(tank, before);
    EXPECT_GT(dent, 0.05f);
    EXPECT_LE(dent, 0.2f + 1e-4f);  // never past the depth
}

// A stone thrown at a sign shakes its board, which springs back to rest.
TEST_F(TemplateDents, ASignStruckThroughPhysicsShakesAndSettles) {
    engine::SceneObject& sign = place("structures/Sign", {0, 0, 0});
    world.step();
    const auto rest = shape(sign);
    engine::SceneObject& stone = world.create("stone");
    stone.transform().set_position({0, 2.2f, -3});
    world.add<engine::Rigidbody>(stone).set_velocity({0, 0, 15});
    world.add<engine::SphereCollider>(stone).radius = 0.2f;
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        world.step();
        most = std::max(most, moved(sign, rest));
    }
    EXPECT_GT(most, 0.01f);
    world.remove(stone);
    world.step_seconds(8);
    EXPECT_LT(moved(sign, rest), 1e-3f);
}

// After the turret has turned, a missile dents the turret where it is now.
TEST_F(TemplateDents, ADentLandsWhereATurnedTurretIsNow) {
    engine::SceneObject& tank = place("armour/Tank", {0, 1, 0});
    world.step();
    engine::SceneObject* body = tank.transform().find("Turret/TurretBody");
    ASSERT_NE(body, nullptr);
    tank.transform().find("Turret")->transform().set_local_rotation(glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 1, 0)));
    // The turret body's corner nearest a point off its turned side, and the hit just off it.
    const engine::Mesh& before = *body->get_component<engine::MeshRenderer>()->drawn_mesh();
    const engine::Vec3 aim = body->transform().transform_point({0.5f, 0.5f, 0.5f});
    size_t nearest = 0;
    for (size_t i = 0; i < before.vertices.size(); ++i)
        if (glm::distance(body->transform().transform_point(before.vertices[i]), aim) <
            glm::distance(body->transform().transform_point(before.vertices[nearest]), aim))
            nearest = i;
    const engine::Vec3 corner = body->transform().transform_point(before.vertices[nearest]);
    const engine::Vec3 hit = corner + (tank.transform().position() + engine::Vec3(0, 1.5f, 0) - corner) * 0.1f;
    engine::SceneObject& missile = world.create("missile");
    missile.set_tag("Missile");
    tank.get_component<PermanentMeshDeformer>()->on_contact_enter(contact_at(&missile, hit));
    const engine::Mesh& after = *body->get_component<engine::MeshRenderer>()->drawn_mesh();
    const float was = glm::distance(corner, hit);
    const float now = glm::distance(body->transform().transform_point(after.vertices[nearest]), hit);
    EXPECT_LT(now, was * 0.8f);  // pulled toward the hit
}

}  // namespace
}  // namespace terrain::test
