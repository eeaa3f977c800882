/*
 * Loads scenes, templates and loose objects from JSON and checks what the world then holds. The
 * SceneFiles tests share a small project that SetUp() writes to a temporary folder, and each
 * builds its own world from it. They cover the contents of a load, the frame in which a requested
 * load takes effect, and what stays when one fails. BadSnippets needs no folder: it passes one
 * faulty snippet per case straight to load_objects() and checks the error text and that no object
 * remains.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "test_components.h"

namespace engine::test {
namespace {

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_components();
        journal().clear();
        // The order of this list gives the build indices: Start is 0 and MY_UI is 1, the number
        // the async test loads by. Radar gives the name used for Canvas's layer the value 20.
        assets.write("build.json", R"({"scenes": ["Start", "MY_UI", "Broken"], "layers": {"Radar": 20}})");
        // Gun refers to a scene object by path and to a template by name. BigBoom is an instance
        // whose overrides are keyed by child name, then by property or component type.
        assets.write("scenes/Start.json", R"({"name": "Start", "objects": [
            {"name": "Keeper", "components": [{"type": "Recorder", "label": "keeper"}]},
            {"name": "Canvas", "layer": "Radar", "children": [{"name": "HUD", "children": [{"name": "EnemyNumber"}]}]},
            {"name": "Gun", "components": [{"type": "Recorder", "label": "gun", "health": 3, "speed": 2,
                                            "target": "Canvas/HUD/EnemyNumber", "others": [{"template": "fx/Boom"}]}]},
            {"instance": "fx/Boom", "name": "BigBoom", "position": [1, 0, 0],
             "overrides": {"Spark": {"active": false, "Recorder": {"health": 99}}}}
        ]})");
        assets.write("scenes/MY_UI.json", R"({"name": "MY_UI", "objects": [{"name": "Menu"}]})");
        // Well-formed JSON in a listed scene, so the request for it is accepted; the load fails at
        // the unregistered type Nope.
        assets.write("scenes/Broken.json", R"({"name": "Broken", "objects": [{"name": "x", "components": [{"type": "Nope"}]}]})");
        // Root and child point at each other, so a copy whose references still led to the
        // template, or to another copy, would show.
        assets.write("templates/fx/Boom.json", R"({"name": "Boom", "components": [{"type": "Recorder", "label": "boom", "target": "Spark"}],
            "children": [{"name": "Spark", "components": [{"type": "Recorder", "label": "spark", "target": "."}]}]})");
    }
    Assets assets;
};

TEST_F(SceneFiles, LoadsObjectsReferencesTemplatesAndInstances) {
    testing::World world(options_for(assets));
    world.load_scene_now("start");  // letter case ignored
    EXPECT_EQ(world.scene_name(), "Start");
    EXPECT_EQ(world.scene_build_index(), 0);
    auto* gun = world.object("Gun").get_component<Recorder>();
    EXPECT_EQ(gun->health, 3);
    EXPECT_FLOAT_EQ(gun->speed, 2.0f);
    EXPECT_EQ(gun->target.get(), world.find("EnemyNumber"));
    ASSERT_EQ(gun->others.size(), 1u);
    ASSERT_TRUE(gun->others[0]);
    EXPECT_TRUE(gun->others[0]->is_template());
    EXPECT_EQ(world.find("Boom"), nullptr);  // templates stay out of lookups
    EXPECT_EQ(world.object("Canvas").layer(), 20);

    SceneObject& big = world.object("BigBoom");
    EXPECT_EQ(big.transform().position(), Vec3(1, 0, 0));
    SceneObject* spark = big.transform().find("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_FALSE(spark->active_self());
    // Comes from the override: the template sets no health for Spark, which would leave the
    // default of 10.
    EXPECT_EQ(spark->get_component<Recorder>()->health, 99);
    EXPECT_EQ(spark->get_component<Recorder>()->target.get(), &big);  // "." in a template is its root
    EXPECT_EQ(big.get_component<Recorder>()->target.get(), spark);

    // A copy of the template made at run time points at its own child.
    Ref<SceneObject> copy = world.instantiate(gun->others[0], Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_EQ(copy->get_component<Recorder>()->target.get(), copy->transform().find("Spark"));
}

// An instance's overrides may add objects under its children; their references resolve
// against the scene, so they may name objects that come later in it.
TEST_F(SceneFiles, OverridesAddChildrenUnderAnInstance) {
    testing::World world(options_for(assets));
    // The instance has no name of its own and goes by the template's, Boom, which is why the path
    // in Ash's target starts with it.
    world.load_objects(R"([
        {"instance": "fx/Boom", "overrides": {"Spark": {"children": [
            {"name": "Ember", "layer": "Radar", "components": [{"type": "Recorder", "target": "Player/Eye"}],
             "children": [{"name": "Ash", "components": [{"type": "Recorder", "target": "Boom/Spark/Ember"}]}]}]}}},
        {"name": "Player", "children": [{"name": "Eye"}]}
    ])");
    SceneObject* ember = world.object("Boom").transform().find("Spark/Ember");
    ASSERT_NE(ember, nullptr);
    EXPECT_EQ(ember->layer(), 20);
    EXPECT_FALSE(ember->is_template());
    EXPECT_EQ(ember->get_component<Recorder>()->target.get(), world.object("Player").transform().find("Eye"));
    EXPECT_EQ(world.object("Ash").get_component<Recorder>()->target.get(), ember);
    EXPECT_EQ(world.find("Ember"), ember);  // a live object like the instance's own

    const size_t before = world.object_count();
    try {
        // A single object instead of an array is still reported as element 0, hence the path
        // /0/overrides in the expected message.
        world.load_objects(R"({"instance": "fx/Boom", "overrides": {"Spark": {"children": [{"name": "Ember", "hp": 1}]}}})",
                           "stage.json");
        // FAIL() returns from the test, so a load that wrongly succeeds ends here and skips the
        // count check below.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("stage.json: /0/overrides/Spark/children/0/hp: unknown key"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(world.object_count(), before);
}

TEST_F(SceneFiles, LoadsApplyAtTheEndOfTheFrameAndTheLastRequestWins) {
    testing::World world(options_for(assets));
    world.load_scene_now("Start");
    SceneObject& keeper = world.object("Keeper");
    world.keep_across_loads(keeper);
    journal().clear();
    // True although this scene cannot be built: the answer comes before its objects are loaded.
    // The next request replaces it within the same frame, so its error never arises.
    EXPECT_TRUE(world.load_scene("Broken"));
    EXPECT_TRUE(world.load_scene("my_ui"));
    EXPECT_EQ(world.scene_name(), "Start");
    world.step();
    EXPECT_EQ(world.scene_name(), "MY_UI");
    EXPECT_NE(world.find("Menu"), nullptr);
    EXPECT_EQ(world.find("Gun"), nullptr);
    EXPECT_EQ(world.find("Keeper"), &keeper);  // survives the load
    // Searched rather than compared whole, as other Recorders of the old scene leave in the same
    // load and write to the journal too.
    bool gun_unloaded = false;
    for (const auto& j : journal()) gun_unloaded = gun_unloaded || j == "gun.removed.unload";
    EXPECT_TRUE(gun_unloaded);
}

TEST_F(SceneFiles, UnknownOrBrokenScenesAreLoggedAndTheGameStays) {
    testing::World world(options_for(assets));
    world.load_scene_now("Start");
    LogCapture log;
    // A name outside the build list is refused at the request itself, while Broken below fails
    // only when the step applies it.
    EXPECT_FALSE(world.load_scene("Stage99"));
    EXPECT_TRUE(log.contains("Stage99"));
    world.load_scene("Broken");
    world.step();
    EXPECT_EQ(world.scene_name(), "Start");
    EXPECT_TRUE(log.contains("unknown component type \"Nope\""));
    // Gun still being there shows that the failed load did not cost the running scene its objects.
    EXPECT_NE(world.find("Gun"), nullptr);
}

TEST_F(SceneFiles, AsyncLoadsReportProgressAndDone) {
    testing::World world(options_for(assets));
    world.load_scene_now("Start");
    auto load = world.load_scene_async(1);
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->done);
    // The first step brings progress to 0.9 with the old scene still current; the second makes the
    // switch and sets done.
    world.step();
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_EQ(world.scene_name(), "Start");
    world.step();
    EXPECT_TRUE(load->done);
    EXPECT_EQ(world.scene_name(), "MY_UI");
}

struct BadCase {
    const char* json;
    // A part of the error text, not the whole: the test searches for it and checks the source name
    // separately.
    const char* message;
};
// Shown as the message it expects (quotes as ', so the test's name stays plain).
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const char* m = c.message; *m; ++m) *os << (*m == '"' ? '\'' : *m);
}

class BadSnippets : public ::testing::TestWithParam<BadCase> {
protected:
    // Recorder and Pointer must be known, or the cases about their fields would fail earlier, on
    // an unknown component type.
    void SetUp() override { register_test_components(); }
};

TEST_P(BadSnippets, FailWithOneMessageNamingThePathAndWhatWasExpected) {
    testing::World world;
    try {
        world.load_objects(GetParam().json, "snippet.json");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("snippet.json"), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.object_count(), 0u);  // nothing half-built is left behind
}

// Paths in the messages count from zero: /0/components/0/hp is key hp in the first component of
// the first object. In the Pointer case the path "a" does find an object, which lacks the wanted
// component; "nowhere" finds none.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSnippets,
    ::testing::Values(
        BadCase{R"({"name": "a", "components": [{"type": "Missing"}]})", "/0/components/0/type: unknown component type \"Missing\""},
        BadCase{R"({"name": "a", "components": [{"type": "Recorder", "hp": 1}]})", "/0/components/0/hp: unknown field \"hp\" of Recorder"},
        BadCase{R"({"name": "a", "components": [{"type": "Recorder", "health": "ten"}]})", "/0/components/0/health: expected an integer, got string"},
        BadCase{R"({"name": "a", "components": [{"type": "Recorder", "health": 1.5}]})", "expected an integer"},
        BadCase{R"({"name": "a", "components": [{"type": "Recorder", "target": "nowhere"}]})", "/0/components/0/target: no object at path \"nowhere\""},
        BadCase{R"({"name": "a", "components": [{"type": "Pointer", "recorder": "a"}]})", "has no component Recorder"},
        BadCase{R"({"name": "a", "position": [1, 2]})", "/0/position: expected [x, y, z]"},
        BadCase{R"({"name": "a", "colour": 1})", "/0/colour: unknown key"},
        BadCase{R"({"name": "a", "layer": "Nope"})", "unknown layer name"},
        BadCase{R"({"name": "a", "components": [{"type": "Recorder", "target": {"template": "no/such"}}]})", "template could not be loaded"},
        BadCase{R"({"name": "a", )", "malformed JSON"}));

}  // namespace
}  // namespace engine::test
