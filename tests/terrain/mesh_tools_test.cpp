// The mesh utilities: combined building clusters, the pyramid, the breakable chain, and
// template copies of dented meshes.
#include <map>

#include "terrain/CombineChildren.h"
#include "terrain/PyramidGenerator.h"
#include "terrain/RopeRootSystem.h"
#include "terrain/MeshDeformer.h"
#include "terrain_fixture.h"

namespace terrain::test {
namespace {

// Checks components that build, join or reshape meshes, and one that drops children, by reading
// back the drawn mesh or the child list. Each test makes its own objects, adds the component and
// compares the result with sizes or positions worked out by hand. Combining and chain breaking are
// read after a world step, while the pyramid is read as soon as its component is added and dents
// as soon as DeformAtPoint returns.
class MeshTools : public TerrainTest {};

TEST_F(MeshTools, CombineChildrenMergesByMaterialAndHidesTheParts) {
    engine::SceneObject& cluster = world.create("cluster");
    cluster.transform().set_position({100, 0, 0});
    struct Part {
        const char* name;
        const char* mesh;
        const char* material;  // null: none
        engine::Vec3 at;
    } parts[] = {
        {"wall1", "box", "default", {1, 0, 0}},
        {"wall2", "box", "default", {-1, 0, 0}},
        {"roof", "cone", "unlit", {0, 1, 0}},
        {"bare", "sphere", nullptr, {0, 2, 0}},
    };
    for (const Part& p : parts) {
        engine::SceneObject& o = world.create(p.name, &cluster);
        o.transform().set_local_position(p.at);
        auto& r = world.add<engine::MeshRenderer>(o);
        r.mesh = engine::MeshRef(p.mesh);
        if (p.material) r.set_material(engine::MaterialRef(p.material));
    }
    world.add<CombineChildren>(cluster);
    world.step();

    std::vector<engine::MeshRenderer*> drawn;
    cluster.get_components_in_children(drawn);
    const size_t box = engine::render_assets(world).mesh("box")->vertices.size();
    const size_t cone = engine::render_assets(world).mesh("cone")->vertices.size();
    std::map<std::string, size_t> combined;  // material -> vertices
    int bare = 0;
    // The walls and roof are still children, so a bare count of 1 also proves that the search no
    // longer returns their renderers.
    for (engine::MeshRenderer* r : drawn) {
        if (r->name() == "Combined mesh") combined[r->material_ref().name()] = r->drawn_mesh()->vertices.size();
        else ++bare;
        if (r->name() == "Combined mesh") {
            EXPECT_EQ(r->transform().parent(), &cluster);
        }
    }
    EXPECT_EQ(combined, (std::map<std::string, size_t>{{"default", 2 * box}, {"unlit", cone}}));
    EXPECT_EQ(bare, 1);  // the part without a material keeps its own renderer
    // Four parts plus one combined child for each of the two materials. This also catches two
    // meshes for one material, which would overwrite each other in the map.
    EXPECT_EQ(cluster.transform().children().size(), 6u);  // the parts stay, unseen
    // The walls sit where they stood, in the cluster's own space.
    for (engine::MeshRenderer* r : drawn)
        if (r->name() == "Combined mesh" && r->material_ref().name() == "default") {
            // Wall centres at 1 and -1 plus half a box width of 0.5. With the cluster at x = 100,
            // vertices left in world space would give 101.5 here.
            EXPECT_NEAR(r->drawn_mesh()->bounds.max().x, 1.5f, 1e-5f);
            EXPECT_NEAR(r->drawn_mesh()->bounds.min().x, -1.5f, 1e-5f);
        }
}

TEST_F(MeshTools, PyramidFacesPointOutward) {
    engine::SceneObject& tent = world.create("tent");
    world.add<engine::MeshRenderer>(tent);
    world.add<PyramidGenerator>(tent);
    const engine::Mesh& m = drawn_mesh(tent);
    ASSERT_EQ(m.vertices.size(), 5u);
    ASSERT_EQ(m.triangles.size(), 18u);
    // Each face's outward side, by hand: four sides, then the base twice.
    const engine::Vec3 outward[] = {{0, 0.5f, -1}, {1, 0.5f, 0}, {0, 0.5f, 1}, {-1, 0.5f, 0}, {0, -1, 0}, {0, -1, 0}};
    for (size_t t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        const engine::Vec3 a = m.vertices[m.triangles[3 * t]], b = m.vertices[m.triangles[3 * t + 1]],
                           c = m.vertices[m.triangles[3 * t + 2]];
        // The sign depends on the index order: swapping two corners of a triangle turns the vector
        // round and the dot product below goes negative.
        const engine::Vec3 front = glm::normalize(glm::cross(b - a, c - a));  // the engine's front face
        EXPECT_GT(glm::dot(front, glm::normalize(outward[t])), 0.99f);
    }
    EXPECT_GT(m.normals[0].y, 0.99f);  // the apex's smooth normal points up
    // Compares addresses: the tent draws the very mesh registered under this name, not a copy of
    // it.
    EXPECT_EQ(engine::render_assets(world).mesh("Pyramid").get(), &m);
}

TEST_F(MeshTools, ChainsBreakAsTheGameAlwaysBrokeThem) {
    struct Row {
        int links;
        // The rows lose 2, 3 and 6 links, which is links / 2 + 1 in whole numbers, counted from
        // link 2 on. With 10 links, 2 to 7 go.
        std::vector<int> stay;  // link numbers still under the root
    } rows[] = {{3, {1}}, {5, {1, 5}}, {10, {1, 8, 9, 10}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.links);
        engine::SceneObject& root = world.create("chain");
        for (int i = 1; i <= r.links; ++i) world.create("link" + std::to_string(i), &root);
        auto& rope = world.add<RopeRootSystem>(root);
        world.step();
        EXPECT_EQ(root.transform().children().size(), static_cast<size_t>(r.links));  // not before it is told
        rope.isNeedTobreak = true;
        world.step();
        std::vector<int> stay;
        // Skips the four letters of "link", so "link10" gives 10. The numbers are gathered in
        // child order, so the comparison checks order too.
        for (engine::SceneObject* c : root.transform().children()) stay.push_back(std::stoi(c->name().substr(4)));
        EXPECT_EQ(stay, r.stay);
        // The request is used up by the step that breaks the chain.
        EXPECT_FALSE(rope.isNeedTobreak);
        world.remove(root);
        world.step();
    }
}

TEST_F(MeshTools, ACopyOfADentedObjectLooksLikeItAndDentsApart) {
    row_mesh("row", {0.0f, 0.2f, 1.0f});
    engine::SceneObject& wall = drawn("wall", "row");
    auto& d = world.add<MeshDeformer>(wall);
    d.DeformAtPoint({0, 0, 0}, 0.4f, 11);  // 0.055 a hit
    // The source is a live object, dented with no step since, so the copy must take the shape as
    // drawn at this moment.
    const engine::Ref<engine::SceneObject> copy = world.instantiate(engine::Ref<engine::SceneObject>(&wall));
    ASSERT_TRUE(copy);
    EXPECT_NEAR(drawn_mesh(*copy).vertices[1].x, 0.145f, 1e-5f);
    copy->get_component<MeshDeformer>()->DeformAtPoint({0, 0, 0}, 0.4f, 11);
    EXPECT_NEAR(drawn_mesh(wall).vertices[1].x, 0.145f, 1e-5f);
    const float copy_dent = drawn_mesh(*copy).vertices[1].x;
    // The copy's hit starts from 0.145: falloff 1 - 0.145 / 0.4 = 0.6375, a move of about 0.070,
    // ending near 0.075. Had it started from the undented row, it would stop at 0.145 and fail.
    EXPECT_LT(copy_dent, 0.145f - 0.01f);
    d.DeformAtPoint({0, 0, 0}, 0.4f, 11);  // the source again: the copy keeps its own shape
    EXPECT_FLOAT_EQ(drawn_mesh(*copy).vertices[1].x, copy_dent);
}

}  // namespace
}  // namespace terrain::test
