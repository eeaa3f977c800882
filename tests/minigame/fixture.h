/*
 * Each test gets its own world: make() registers the component types and builds it, then the
 * constructor installs the headless services that input() and audio() fetch. The builders create
 * an object with the name and tag that tests look up, add its components and return the main one
 * by reference, so a test can still change fields before the first step. Such a reference is good
 * only until its object is removed. load_scene() fills the world from the scene file instead.
 */
#pragma once
// A headless world with the mini-game's components and small builders for its pieces.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/graphics.h"
#include "minigame/AjorMakerScript.h"
#include "minigame/BallMaker.h"
#include "minigame/BallMove.h"
#include "minigame/DrawLine.h"
#include "minigame/LifeOfAjor.h"
#include "minigame/UpDownWallTrigger.h"

namespace platform {
// These three are declared by hand, so a changed signature in a module shows up only when linking.
void register_components();
}
namespace state {
void register_components();
}
namespace minigame {
void register_components();
}

namespace minigame::test {

class MinigameTest : public ::testing::Test {
protected:
    MinigameTest() : world_(make()), world(*world_) { engine::install_headless(world); }

    // Static because it runs while the members are still being initialised. Registration comes
    // first so that the types are known before the world loads anything.
    static std::unique_ptr<engine::testing::World> make() {
        engine::register_engine_components();
        platform::register_components();
        state::register_components();
        minigame::register_components();
        engine::WorldOptions options;
        options.assets = SEPAR_ASSET_DIR;
        return std::make_unique<engine::testing::World>(std::move(options));
    }

    engine::Input& input() { return *world.service<engine::Input>(); }
    engine::RecordingAudioOutput& audio() {
        // The cast to a reference throws std::bad_cast if the world's output is not the recording
        // one.
        return dynamic_cast<engine::RecordingAudioOutput&>(engine::audio(world).output());
    }

    engine::Text& text(const std::string& name, const std::string& value, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.create(name, parent);
        auto& t = world.add<engine::Text>(o);
        t.text = value;
        return t;
    }
    static std::string text_of(engine::SceneObject& o) { return o.get_component<engine::Text>()->text; }

    // A ball as the scene has it: a frictionless trigger circle that ignores gravity.
    BallMove& ball(const std::string& name, engine::Vec2 at, engine::Vec3 direction = engine::Vec3(0.0f)) {
        engine::SceneObject& o = world.create(name);
        o.set_tag("BallTag");
        o.transform().set_position({at, 0.0f});
        world.add<engine::Rigidbody2D>(o).gravity_scale = 0;
        auto& c = world.add<engine::CircleCollider2D>(o);
        c.is_trigger = true;
        c.radius = 0.4f;
        auto& move = world.add<BallMove>(o);
        // The default zero direction makes a resting ball; any other sends it flying.
        move.direction = direction;
        return move;
    }

    BallMaker& maker(int balls_number, engine::SceneObject* resting, float delay = 0.25f) {
        auto& m = world.add<BallMaker>(world.create("BallMaker"));
        // This is the size of the previous volley: the next launch adds one, so 2 here means that
        // three balls come out.
        m.ballsNumber = balls_number;
        m.delay = delay;
        m.ball = resting;
        return m;
    }

    // A brick with its look, its life text, a trigger and the score text.
    LifeOfAjor& brick(const std::string& life, engine::Vec2 at = {0, 10}, engine::Vec2 size = {4, 2}) {
        engine::SceneObject& o = world.create("Ajor");
        o.set_tag("AjorTag");
        o.transform().set_position({at, 0.0f});
        auto& box = world.add<engine::BoxCollider2D>(o);
        box.is_trigger = true;
        box.size = size;
        // The renderer sits on a child, so code that tints a brick must search its children. Red
        // starts low to leave room for reddening.
        world.add<engine::MeshRenderer>(world.create("Look", &o)).tint = {0.1f, 0.5f, 0.9f, 1};
        auto& b = world.add<LifeOfAjor>(o);
        b.lifeStr = &text("Life", life, &o);
        // All bricks share one score text, so a second brick must not create another or reset the
        // count.
        if (!world.find("score")) text("score", "0");
        return b;
    }

    AjorMakerScript& row_maker(engine::Vec2 at = {-9, 13}) {
        if (!world.find("level")) text("level", "1");
        engine::SceneObject& o = world.create("AjorMaker");
        // New rows start here: column 0 takes this x, and their bricks this y.
        o.transform().set_position({at, 0.0f});
        auto& m = world.add<AjorMakerScript>(o);
        m.Ajor = world.load_template("minigame/Ajor");
        return m;
    }

    // The mini-game scene's objects, as the scene file holds them.
    void load_scene();

    // Must stay declared before world: members are initialised in declaration order, and world
    // binds to what this one owns.
    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
};

}  // namespace minigame::test
