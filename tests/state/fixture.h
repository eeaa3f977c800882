/*
 * Builds a new world for the test that runs and offers helpers to fill and read it. The
 * constructor hands its options to make(), which registers the component types before it creates
 * the world, and the helpers then work on that one world. The text and coin builders add objects
 * by name, and coins_shown() finds its text again by the same name.
 */
#pragma once
// A headless world with the state components and small builders for menu screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/engine.h"
#include "engine/testing/world.h"
#include "engine/ui/graphics.h"
#include "platform/RtlText.h"
#include "state/CoinHolder.h"
#include "state/PauseManagerOrvel.h"

#include "game_assets.h"

namespace game {
void register_all();
}

namespace state::test {

inline void register_all() {
    engine::register_engine_components();
    game::register_all();  // every scene's components, the mini-game's too
}

class StateTest : public ::testing::Test {
protected:
    StateTest() : StateTest(game_assets()) {}
    explicit StateTest(engine::WorldOptions options) : world_(make(std::move(options))), world(*world_) {}

    // Static because it runs in the initializer list, before there is a world. It runs for each
    // test, so registration has to bear being repeated.
    static std::unique_ptr<engine::testing::World> make(engine::WorldOptions options) {
        register_all();
        return std::make_unique<engine::testing::World>(std::move(options));
    }

    engine::Store& store() { return world.store(); }
    // What the headless audio was asked to play.
    engine::RecordingAudioOutput& audio() {
        // The cast is unchecked: it relies on the world's audio output being the recording one.
        return static_cast<engine::RecordingAudioOutput&>(engine::audio(world).output());
    }

    engine::SceneObject& text_object(const std::string& name, const std::string& text = "",
                                     engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.create(name, parent);
        world.add<platform::RtlText>(o).set_text(text);
        return o;
    }
    static std::string text_of(engine::SceneObject& o) { return o.get_component<platform::RtlText>()->text(); }

    // "CoinHolderObject" with its balance text.
    CoinHolder& coin_holder() {
        engine::SceneObject& o = world.create("CoinHolderObject");
        auto& holder = world.add<CoinHolder>(o);
        holder.CoinTextObj = &text_object("CoinText");
        return holder;
    }
    // Needs coin_holder() to have run, or a scene with an object named "CoinText".
    std::string coins_shown() { return text_of(world.object("CoinText")); }

    // Declared before the reference below, because members are initialized in this order and the
    // reference binds to *world_.
    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
};

}  // namespace state::test
