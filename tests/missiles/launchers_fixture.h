/*
 * Builds a world without a display in which launcher tests can fire and then read the results. The
 * constructor fills the stock counters, adds the launcher and the weapon selector, gives the
 * selector its projectile templates and runs one step, so a test body starts on a stage already in
 * motion. Tests then set stock through the counter texts and judge a shot by those texts, their
 * colour and the number of cloned templates.
 */
#pragma once
// A headless stage with the head-up counters, the launcher and the weapon selector.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/testing/world.h"
#include "engine/ui/graphics.h"
#include "shared/counter_text.h"
#include "missiles/ChangeWeapon.h"
#include "missiles/TankRocketLauncher_Ov.h"
#include "platform/RtlText.h"

#include "game_assets.h"

namespace game {
// Declared by hand here; make() calls it to register the game's own component types.
void register_all();
}

namespace missiles::test {

class LauncherStage : public ::testing::Test {
public:
    explicit LauncherStage(bool dev_keys = false) : world_(make(dev_keys)), world(*world_) {
        engine::install_headless(world);
        // Every counter exists with a stock of 10 before the launcher and selector are added.
        for (const char* c : {"Bullet_number", "Rocket_number", "drone_number", "Scud_number", "Kheibar_number",
                              "Khordad_number"})
            counter(c, 10);
        world.store().set_string("FullOption", "False");
        engine::SceneObject& l = world.create("Launcher");
        l.set_tag("MohematTag");
        launcher = &world.add<TankRocketLauncher_Ov>(l);
        engine::SceneObject& h = world.create("ChangeWeaponHandler");
        selector = &world.add<ChangeWeapon>(h);
        selector->bullet = projectile("GunRound", "Bullet");
        selector->rocket = projectile("Rocket", "Missile");
        selector->joystickmissile = projectile("Drone", "MissileJoystickTag");
        world.step();
    }

    // Types are registered before the world is built. Being static, it can run in the
    // constructor's initialiser list, and fixtures not derived from this one can use it too.
    static std::unique_ptr<engine::testing::World> make(bool dev_keys) {
        engine::register_engine_components();
        game::register_all();
        return std::make_unique<engine::testing::World>(game_assets(dev_keys));
    }

    void counter(const std::string& name, int n) { set_counter(name, std::to_string(n)); }
    // Creates the counter on first use and afterwards only replaces its text, so a test can change
    // stock at any time, even to text that is no number.
    void set_counter(const std::string& name, const std::string& text) {
        engine::SceneObject* o = world.find(name);
        if (!o) world.add<platform::RtlText>(*(o = &world.create(name)));
        o->get_component<platform::RtlText>()->set_text(text);
    }
    std::string shown(const std::string& name) { return shared::text_of(world.find(name)); }
    // Needs an existing counter, as neither lookup is checked, and matches pure opaque red
    // exactly.
    bool red(const std::string& name) {
        return world.find(name)->get_component<engine::Text>()->color == engine::Color{1, 0, 0, 1};
    }

    // A template far off with a body that gravity leaves alone.
    engine::Ref<engine::SceneObject> projectile(const std::string& name, const std::string& tag) {
        engine::SceneObject& t = world.create(name);
        t.set_tag(tag);
        t.transform().set_position({0, -1000, 0});
        auto& body = world.add<engine::Rigidbody>(t);
        body.use_gravity = false;
        return t.ref();
    }
    // Counts root objects only, by the exact name a copy gets, such as Rocket(Clone); a copy
    // parented to something is missed.
    int copies(const std::string& tpl) const {
        int n = 0;
        for (engine::SceneObject* r : world.roots()) n += r->name() == tpl + "(Clone)";
        return n;
    }

    // Must stay declared before the reference below, which is bound to it during construction.
    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
    // Owned by the world, like the selector: the pointers are valid only while their objects live.
    TankRocketLauncher_Ov* launcher = nullptr;
    ChangeWeapon* selector = nullptr;
};

}  // namespace missiles::test
