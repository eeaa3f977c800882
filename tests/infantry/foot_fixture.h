#pragma once
// A headless world over the game's assets with every component registered, and builders
// for the on-foot pieces: floor, walls, the player's body and rig, soldiers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/engine.h"
#include "engine/physics/components/character_controller_component.h"
#include "engine/physics/components/collider.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/registry.h"
#include "engine/render/scene/camera.h"
#include "engine/testing/world.h"
#include "infantry/AI.h"
#include "infantry/CameraKick.h"
#include "infantry/InputControl.h"
#include "platform/fps_kit/FPSWalker.h"
#include "platform/fps_kit/IronSights.h"
#include "platform/fps_kit/PlayerHitPoints.h"
#include "platform/fps_kit/PlayerWeapon.h"
#include "platform/virtual_input.h"

#include "game_assets.h"

namespace game {
void register_all();
}

namespace infantry::test {

class FootTest : public ::testing::Test {
public:
    FootTest() : world_(make()), world(*world_) { engine::install_headless(world); }
    static std::unique_ptr<engine::testing::World> make() {
        engine::register_engine_components();
        game::register_all();
        return std::make_unique<engine::testing::World>(game_assets());
    }

    engine::SceneObject& box(const std::string& name, engine::Vec3 at, engine::Vec3 size, int layer = 0) {
        engine::SceneObject& o = world.create(name);
        o.transform().set_position(at);
        o.set_layer(layer);
        world.add<engine::BoxCollider>(o).size = size;
        return o;
    }
    engine::SceneObject& floor() { return box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

    // The player's body (a capsule standing on y = 0) with the kit, and the camera rig.
    engine::SceneObject& player(engine::Vec3 at = {0, 0, 0}) {
        // The input is read before the kit acts on it in the same frame: it comes first.
        world.add<InputControl>(world.create("InputControl"));
        engine::SceneObject& body = world.create("ShooterTankPowerFire");
        body.set_tag("Player");
        body.set_layer(11);
        body.transform().set_position(at + engine::Vec3(0, 1.05f, 0));  // just clear of the ground
        world.add<engine::CharacterControllerComponent>(body);
        world.add<platform::PlayerHitPoints>(body);
        world.add<platform::FPSWalker>(body);
        world.add<platform::IronSights>(body);
        world.add<platform::WorldRecenter>(body);
        world.add<platform::PlayerWeapon>(body);
        engine::SceneObject& rig = world.create("Rig");
        auto& kick = world.add<CameraKick>(rig);
        kick.playerObj = body.ref();
        engine::SceneObject& cam = world.create("Camera", &rig);
        cam.set_tag("MainCamera");
        world.add<engine::Camera>(cam);
        return body;
    }

    platform::VirtualInput& input() { return platform::virtual_input(world); }
    engine::RecordingAudioOutput& audio() { return world.recorded_audio(); }

    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
};

}  // namespace infantry::test
