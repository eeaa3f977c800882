/*
 * Builds a fresh world for each HUD test while the fixture is being constructed. make() registers
 * the component types and creates the world on the given assets folder, then the constructor body
 * installs the headless parts. Tests act through the world reference, and the small helpers place
 * tagged enemies or read back what was drawn and played.
 */
#pragma once
// A headless world with every game component, and the class-wide values of the HUD
// reset, so no test sees another's enemies or sound player.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/engine.h"
#include "engine/gui/gui.h"
#include "engine/testing/world.h"
#include "hud/AudioManager.h"
#include "hud/EnemyIndicator.h"

namespace game {
void register_all();
}

namespace hud::test {

class HudTest : public ::testing::Test {
protected:
    explicit HudTest(const std::filesystem::path& assets = SEPAR_ASSET_DIR) : world_(make(assets)), world(*world_) {
        engine::install_headless(world);
    }

    // Runs again for each test's fixture, so both registrations have to tolerate being repeated
    // within one process.
    static std::unique_ptr<engine::testing::World> make(const std::filesystem::path& assets) {
        engine::register_engine_components();
        game::register_all();
        engine::WorldOptions o;
        o.assets = assets;
        return std::make_unique<engine::testing::World>(std::move(o));
    }

    engine::SceneObject& enemy(const std::string& name, engine::Vec3 at) {
        engine::SceneObject& o = world.create(name);
        o.set_tag("Enemy");
        o.transform().set_position(at);
        return o;
    }
    const std::vector<engine::GuiDrawCommand>& drawn() { return world.service<engine::GuiSystem>()->draw_list(); }
    engine::RecordingAudioOutput& audio_out() { return world.recorded_audio(); }
    void add_clip(const std::string& name, float seconds = 0.1f) { world.add_clip(name, seconds); }

    // Must stay declared before world, which is bound to *world_ during construction.
    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
};

}  // namespace hud::test
