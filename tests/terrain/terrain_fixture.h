#pragma once
// A headless world with the game registered, and the meshes and terrains the tests dent.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/components/contact.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/terrain/terrain_component.h"
#include "engine/testing/world.h"
#include "game_assets.h"

namespace game {
void register_all();
}

namespace terrain::test {

inline bool register_game() {
    engine::register_engine_components();
    game::register_all();
    return true;
}

class TerrainTest : public ::testing::Test {
protected:
    TerrainTest() {
        [[maybe_unused]] static const bool registered = register_game();
        engine::install_headless(world);
    }

    // A mesh named `name` whose vertices lie along +x at the given distances from the origin.
    std::shared_ptr<engine::Mesh> row_mesh(const std::string& name, std::initializer_list<float> xs) {
        auto m = engine::render_assets(world).create_mesh(name);
        for (float x : xs) m->vertices.push_back({x, 0, 0});
        for (uint32_t i = 0; i + 2 < m->vertices.size(); ++i) m->triangles.insert(m->triangles.end(), {i, i + 1, i + 2});
        m->recalculate_normals();
        m->recalculate_bounds();
        return m;
    }
    engine::SceneObject& drawn(const std::string& name, const std::string& mesh) {
        engine::SceneObject& o = world.create(name);
        world.add<engine::MeshRenderer>(o).mesh = engine::MeshRef(mesh);
        return o;
    }
    static const engine::Mesh& drawn_mesh(engine::SceneObject& o) {
        return *o.get_component<engine::MeshRenderer>()->drawn_mesh();
    }
    // A flat terrain named "Terrain" at `corner`, its samples all at `height`.
    engine::Terrain& flat_terrain(engine::Vec3 corner, engine::Vec3 size, int resolution, float height) {
        engine::SceneObject& o = world.create("Terrain");
        o.transform().set_position(corner);
        auto& t = world.add<engine::Terrain>(o);
        t.size = size;
        t.resolution = resolution;
        t.heights.assign(static_cast<size_t>(resolution) * resolution, height);
        return t;
    }
    static engine::Contact contact_at(engine::SceneObject* other, engine::Vec3 point) {
        engine::Contact c;
        c.other = other;
        c.point = point;
        c.point_count = 1;
        c.points[0] = point;
        return c;
    }

    engine::testing::World world{game_assets()};
};

}  // namespace terrain::test
