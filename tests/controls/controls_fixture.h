/*
 * Gives each controls test its own world with input and GUI but no window. Registration runs
 * first, then the world is built, then the constructor installs the headless services, which
 * input() and gui() dereference unchecked. Tests add components, feed input, step the world and
 * read back angles or draws.
 */
#pragma once
// A headless world with the game registered, a 1280x720 screen and helpers for the
// carriers, the main camera and the GUI's draw list.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/render/scene/camera.h"
#include "engine/testing/world.h"

#include "game_assets.h"

namespace game {
void register_all();
}

namespace controls::test {

inline bool register_game() {
    engine::register_engine_components();
    game::register_all();
    return true;
}

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        engine::install_headless(world);
        input().set_screen_size(1280, 720);
    }
    engine::Input& input() { return *world.service<engine::Input>(); }
    engine::GuiSystem& gui() { return *world.service<engine::GuiSystem>(); }
    const std::vector<engine::GuiDrawCommand>& draws() { return gui().draw_list(); }
    engine::Camera& main_camera(float fov = 60) {
        engine::SceneObject& o = world.create("Camera");
        o.set_tag("MainCamera");
        auto& cam = world.add<engine::Camera>(o);
        cam.field_of_view = fov;
        return cam;
    }
    static float yaw(const engine::SceneObject& o) { return signed_deg(o.transform().local_euler_angles().y); }
    static float pitch(const engine::SceneObject& o) { return signed_deg(o.transform().local_euler_angles().x); }
    // Maps angles to the signed range, so 350 reads as -10 and small turns either way compare
    // directly.
    static float signed_deg(float a) { return engine::delta_angle(0, a); }

    // Must stay above world: members initialise in declaration order, and the types have to be
    // registered first.
    bool registered_ = register_game();
    engine::testing::World world{game_assets()};
};

}  // namespace controls::test
