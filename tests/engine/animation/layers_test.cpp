// Clip layers with priority, wrap modes changed at run time, clip and state lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animation.h"
#include "engine/animation/register.h"
#include "engine/animation/system.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AnimationLayers : public ::testing::Test {
protected:
    AnimationLayers() {
        register_engine_animation();
        fs::create_directories(dir_ / "animations");
        install_animation(world);
        // "legs" swings the Legs object's x from 0 to 2 over a second, looping; "aim" holds the
        // Arm's x at 5 and, for a quarter second, the Legs' y at 1.
        clip("legs", R"({"wrap": "loop", "curves": [{"path": "Legs", "property": "position.x", "keys": [[0, 0], [1, 2]]}]})");
        clip("stand", R"({"wrap": "loop", "curves": [{"path": "Legs", "property": "position.x", "keys": [[0, -1]]}]})");
        clip("aim", R"({"wrap": "once", "length": 0.5, "curves": [
            {"path": "Arm", "property": "position.x", "keys": [[0, 5]]},
            {"path": "Legs", "property": "position.y", "keys": [[0, 1], [0.25, 1]]}]})");
        SceneObject& o = world.create("Soldier");
        legs = &world.create("Legs", &o);
        arm = &world.create("Arm", &o);
        anim = &world.add<Animation>(o);
        anim->clips = {"legs", "stand", "aim"};
        anim->play_automatically = false;
    }
    ~AnimationLayers() override { fs::remove_all(dir_); }
    void clip(const std::string& name, const std::string& json) {
        std::ofstream(dir_ / "animations" / (name + ".json")) << json;
    }
    static WorldOptions at(const fs::path& dir) {
        WorldOptions o;
        o.assets = dir;
        return o;
    }

    fs::path dir_ = fs::temp_directory_path() / ("separ-anim-layers-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    testing::World world{at(dir_)};
    SceneObject* legs = nullptr;
    SceneObject* arm = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationLayers, AHigherLayerPlaysOverTheLegsAndItsFadeLeavesThemAlone) {
    anim->set_layer("legs", -1);
    anim->set_layer("stand", -1);
    anim->play("legs");
    world.step(15, 1.0f / 60);  // a quarter second
    anim->cross_fade("aim", 0.1f);
    world.step(15, 1.0f / 60);
    EXPECT_TRUE(anim->is_playing("legs"));  // the shot's fade did not stop the legs
    EXPECT_NEAR(legs->transform().local_position().x, 1.0f, 0.05f);  // still swinging
    EXPECT_NEAR(arm->transform().local_position().x, 5.0f, 1e-4f);
    // Within one layer a fade hands over: "stand" takes the legs from "legs".
    anim->cross_fade("stand", 0.1f);
    world.step(12, 1.0f / 60);
    EXPECT_FALSE(anim->is_playing("legs"));
    EXPECT_NEAR(legs->transform().local_position().x, -1.0f, 1e-4f);
}

TEST_F(AnimationLayers, OnOneLayerAFadeReplacesTheClipBelowIt) {
    anim->play("legs");
    world.step(15, 1.0f / 60);
    anim->cross_fade("aim", 0.1f);
    world.step(15, 1.0f / 60);
    EXPECT_FALSE(anim->is_playing("legs"));
}

TEST_F(AnimationLayers, WrapModeChangesAtRunTimeAndLengthsAreKnown) {
    EXPECT_FLOAT_EQ(anim->length("aim"), 0.5f);
    EXPECT_FLOAT_EQ(anim->length("legs"), 1.0f);
    EXPECT_EQ(anim->length("none"), 0.0f);
    EXPECT_TRUE(anim->set_wrap_mode("aim", WrapMode::Loop));
    anim->play("aim");
    world.step(60, 1.0f / 60);
    EXPECT_TRUE(anim->is_playing("aim"));  // a once clip made to loop goes on
    anim->set_wrap_mode(WrapMode::Once);
    anim->play("legs");
    world.step(70, 1.0f / 60);
    EXPECT_FALSE(anim->is_playing("legs"));
    EXPECT_FALSE(anim->set_wrap_mode("none", WrapMode::Loop));
}

}  // namespace
}  // namespace engine
