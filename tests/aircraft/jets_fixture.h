#pragma once
// A headless world with every game component registered, and the pieces the jet, bomber
// and spawner tests build on: objects at a place, templates, flat ground, copies counted.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/physics/components/collider.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/registry.h"
#include "engine/terrain/terrain_component.h"
#include "engine/testing/world.h"
#include "game_assets.h"

namespace game {
void register_all();
}

namespace aircraft::test {

struct Registered {
    Registered() {
        engine::register_engine_components();
        game::register_all();
    }
};

class JetsTest : public ::testing::Test {
protected:
    explicit JetsTest(bool dev_keys = false) : world(game_assets(dev_keys)) { engine::install_headless(world); }

    engine::SceneObject& at(const std::string& name, engine::Vec3 p, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.create(name, parent);
        o.transform().set_position(p);
        return o;
    }
    // A template: an active object far below everything, which nothing looks for.
    engine::SceneObject& template_object(const std::string& name, bool body = false) {
        engine::SceneObject& t = at(name, {0, -5000, 0});
        if (body) world.add<engine::Rigidbody>(t).use_gravity = false;
        return t;
    }
    int copies_of(const std::string& name) const {
        int n = 0;
        for (engine::SceneObject* r : world.roots()) n += r->name() == name + "(Clone)";
        return n;
    }
    // Flat ground 400 units square around the origin, `height` up, with its collider.
    engine::SceneObject& ground(float height = 0) {
        engine::SceneObject& o = at("Terrain", {-200, 0, -200});
        auto& t = world.add<engine::Terrain>(o);
        t.size = {400, 100, 400};
        t.resolution = 33;
        t.heights.assign(33 * 33, height / 100);
        world.add<engine::TerrainCollider>(o);
        return o;
    }
    // A flat slab standing in for the sea or a building (no terrain in it).
    engine::SceneObject& slab(const std::string& name, const std::string& tag, engine::Vec3 centre) {
        engine::SceneObject& o = at(name, centre);
        o.set_tag(tag);
        world.add<engine::BoxCollider>(o).size = {400, 2, 400};
        return o;
    }

    Registered registered_;
    engine::testing::World world;
};

}  // namespace aircraft::test
