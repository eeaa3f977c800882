#pragma once
// A headless world with the game registered, and the pieces the gunnery tests build: the
// player's camera and vehicle, tanks with turret, barrel and muzzle, launchers with a rack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "armour/EnemyRocketLauncher.h"
#include "armour/TankShootController.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/testing/world.h"
#include "game_assets.h"

namespace game {
void register_all();
}

namespace armour::test {

inline bool register_game() {
    engine::register_engine_components();
    game::register_all();
    return true;
}

class GunneryTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GunneryTest(bool dev_keys = false) : world(game_assets(dev_keys)) { engine::install_headless(world); }
    void seconds(float s) { world.step_seconds(s, kFrame); }

    engine::SceneObject& at(const std::string& name, engine::Vec3 p, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.create(name, parent);
        o.transform().set_position(p);
        return o;
    }
    // A shell template: tagged, with a gravity-free body unless `body` is false.
    engine::SceneObject& round(const std::string& name, const std::string& tag, bool body = true) {
        engine::SceneObject& o = at(name, {0, -1000, 0});  // out of the way: only its copies count
        o.set_tag(tag);
        if (body) {
            auto& rb = world.add<engine::Rigidbody>(o);
            rb.use_gravity = false;
            rb.drag = 0;
        }
        return o;
    }
    std::vector<engine::SceneObject*> copies(const std::string& tag) {
        std::vector<engine::SceneObject*> all, out;
        world.find_all_with_tag(tag, all);
        for (engine::SceneObject* o : all)
            if (o->name().ends_with("(Clone)")) out.push_back(o);
        return out;
    }
    // A tank at `p` facing +z: turret 2 units up, barrel 1 ahead of it, muzzle 3 ahead.
    TankShootController& tank(engine::Vec3 p, engine::SceneObject* shell) {
        engine::SceneObject& hull = at("Tank", p);
        engine::SceneObject& turret = at("Turret", p + engine::Vec3(0, 2, 0), &hull);
        engine::SceneObject& barrel = at("Barrel", p + engine::Vec3(0, 2, 1), &turret);
        engine::SceneObject& muzzle = at("FirePosition", p + engine::Vec3(0, 2, 4), &barrel);
        auto& gun = world.add<TankShootController>(hull);
        gun.turret = turret.ref();
        gun.barrel = barrel.ref();
        gun.FirePosition = muzzle.ref();
        if (shell) gun.rocket = shell->ref();
        return gun;
    }
    // A launcher at the origin facing +z with its rack, commanded at once by nothing.
    EnemyRocketLauncher& launcher(std::vector<engine::SceneObject*> rounds, bool rack = true) {
        engine::SceneObject& truck = at("Launcher", {0, 0, 0});
        if (rack) at("Borjak", {0, 1, -1}, &truck);
        auto& l = world.add<EnemyRocketLauncher>(truck);
        for (engine::SceneObject* r : rounds) l.missileBullet.push_back(engine::Ref<engine::SceneObject>(r));
        return l;
    }

    bool registered_ = register_game();
    engine::testing::World world;
};

}  // namespace armour::test
