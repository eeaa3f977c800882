// The stage kit: the checked-in scenes and templates are what their generators write, the
// builder refuses a faulty description naming its file and field, builds 28 stages in under
// 2 s, and the built stages stand their targets on the terrain.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "damage/LifeBar.h"
#include "environment/motion.h"
#include "engine/engine.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/terrain/terrain_component.h"
#include "engine/testing/world.h"
#include "game_assets.h"

namespace game {
// Declared by hand. The tests that load a scene call it after register_engine_components() and
// before building a World, so that scene files can name the game's component types. Some call both
// again for each scene, so repeated registration must stay harmless.
void register_all();
}

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The folder above the assets, from which tools/ and assets/stages/ are reached. SEPAR_ASSET_DIR
// must come without a trailing slash, because parent_path() would then strip only the slash.
const fs::path kRoot = fs::path(SEPAR_ASSET_DIR).parent_path();

// A status of -1 means that the command could not be started or did not exit by itself, for
// example when a signal ended it. It equals neither 0 nor 1, so tests expecting either fail.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Goes through the shell, with the error stream folded into the output so that a failed
// expectation can print the tool's own message. pclose() also waits for the child, and the
// build-time test depends on that: RUSAGE_CHILDREN counts only children that have been waited for.
ToolRun run(const std::string& command) {
    ToolRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int s = pclose(p);
    // pclose() returns a wait status, not the exit code: an exit with 1 typically arrives as 256
    // and is decoded to 1 here.
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

class TempDir {
public:
    // The process id keeps parallel test runs apart, and the object's address keeps apart two
    // folders alive at once, such as `stages` and `out` in one test.
    TempDir() : path_(fs::temp_directory_path() / ("separ-kit-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(reinterpret_cast<uintptr_t>(this)))) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads the checked-in description afresh on each call, so a test can alter its copy freely. A
// missing or malformed file makes the parser throw, which fails the test.
Json description(int stage) {
    return Json::parse(std::ifstream(kRoot / "assets" / "stages" / ("stage" + std::to_string(stage) + ".json")));
}

// The stream is a temporary, closed and flushed at the end of the statement, so the file is
// complete before the builder starts.
void write(const fs::path& file, const Json& j) { std::ofstream(file) << j.dump(1); }

// Runs the real builder on descriptions from one folder and writes under another, which keeps the
// tests' altered stages away from the checked-in scenes.
ToolRun build(const TempDir& stages, const TempDir& out) {
    return run("python3 " + (kRoot / "tools" / "build_stages.py").string() + " --stages " + stages.path().string() +
               " --out " + out.path().string());
}

TEST(StageKit, CheckedInScenesAndTemplatesAreWhatTheirGeneratorsWrite) {
    const ToolRun r = run("python3 " + (kRoot / "tools" / "check_generated.py").string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(StageKit, TheBuilderRefusesAFaultyDescriptionNamingItsFileAndField) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything. Each one
        // edits the description it is handed, in place.
        void (*spoil)(Json&);
        const char* message;
    };
    // The cases index into the checked-in stage 1, so reordering its lists changes what they
    // spoil. In braces, a list made up of pairs that start with a string becomes a JSON object,
    // other lists an array. Some messages follow from numbers: a minefield of 2000 x 10 centred on
    // (0, 0) has its corner at (-1000, -5), and 33 samples over 400 units lie 12.5 apart, too far
    // for a pit of 5. Messages that stop at a colon or bracket leave the computed rest unchecked.
    const Case cases[] = {
        {"unknown template", [](Json& d) { d["targets"][1]["template"] = "armour/Tonk"; },
         "stage1.json: targets[1].template: unknown template 'armour/Tonk'"},
        {"building off the terrain", [](Json& d) { d["buildings"][2]["at"] = {900, 0}; },
         "stage1.json: buildings[2].at: [900, 0] is off the terrain"},
        {"barrel off the terrain", [](Json& d) { d["barrels"][3] = {0, -300}; },
         "stage1.json: barrels[3]: [0, -300] is off the terrain"},
        {"road off the terrain", [](Json& d) { d["roads"]["TruckRoad"]["loop"]["centre"] = {0, 320}; },
         "stage1.json: roads.TruckRoad.points[0]: "},
        {"ten targets", [](Json& d) { d["targets"] = Json::array({d["targets"][0]}); d["targets"][0]["count"] = 10; },
         "stage1.json: targets: 10 targets; a stage needs more than ten"},
        {"route of one point", [](Json& d) { d["routes"]["HeliRouteWest"] = {{"points", {{0, 100}}}}; },
         "stage1.json: routes.HeliRouteWest.points: a route needs two points at least, has 1"},
        {"unknown field", [](Json& d) { d["targets"][0]["colour"] = "red"; },
         "stage1.json: targets[0].colour: unknown field"},
        {"ground too coarse for a shell's pit", [](Json& d) { d["terrain"]["resolution"] = 33; },
         "stage1.json: terrain.resolution: a shell's pit of 5 units spans 0 sample(s) of 33 over 400 units"},
        {"minefield over the edge", [](Json& d) { d["minefield"] = {{{"centre", {0, 0}}, {"size", {2000, 10}}}}; },
         "stage1.json: minefield[0].size: [-1000.0, -5.0] is off the terrain"},
        {"destinations for a player who does not drive", [](Json& d) { d["destinations"] = {{0, 40}, {0, 80}}; },
         "stage1.json: destinations: this player kind does not drive to destinations"},
        {"trees off the terrain",
         [](Json& d) { d["trees"] = Json::parse(R"([{"area": {"centre": [0, 900], "size": [10, 10]}, "count": 2}])"); },
         "stage1.json: trees[0].area.size: ["},
        {"a rock planted as a tree",
         [](Json& d) { d["trees"] = Json::parse(R"([{"template": "structures/Rock", "at": [[0, 40]]}])"); },
         "stage1.json: trees[0].template: 'structures/Rock' is not a tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir stages, out;
        // A fresh copy for each case, so that it holds one fault and the message can come from no
        // earlier case.
        Json d = description(1);
        c.spoil(d);
        write(stages.path() / "stage1.json", d);
        const ToolRun r = build(stages, out);
        // An uncaught Python exception also exits with 1, so the status alone does not show a
        // deliberate refusal. The message check below tells the two apart.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(out.path() / "assets" / "scenes" / "stage1.json")) << "nothing is written";
    }
}

// A flying stage's faults: its flight names a route it does not have, flies outside its own
// climb band, or puts the floor into the hills; helicopters holding a zone below the ground.
TEST(StageKit, TheBuilderRefusesAFaultyFlightNamingItsField) {
    struct Case {
        const char* what;
        void (*spoil)(Json&);
        const char* message;
    };
    // Each fault should leave the other rules satisfied, so that the expected check is the one to
    // speak. Lowering the floor to 15, for instance, keeps the flight height inside its band and
    // leaves only the clearance above the ground to fail.
    const Case cases[] = {
        {"unknown route", [](Json& d) { d["player"]["flight"]["route"] = "Nowhere"; },
         "stage12.json: player.flight.route: no flight route named 'Nowhere'"},
        {"height above the ceiling", [](Json& d) { d["player"]["flight"]["height"] = 200; },
         "stage12.json: player.flight.height: the height 200 must lie between the floor 90 and the ceiling 150"},
        {"floor in the hills", [](Json& d) { d["player"]["flight"]["floor"] = 15; },
         "stage12.json: player.flight.floor: the floor 15 is not 10 above the ground"},
        {"zone in the ground", [](Json& d) { d["targets"][3]["height"] = 2; },
         "stage12.json: targets[3].height: flies at 2, into the ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir stages, out;
        Json d = description(12);
        c.spoil(d);
        write(stages.path() / "stage12.json", d);
        const ToolRun r = build(stages, out);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// The builder's own time (its processor time, so a loaded machine does not fail it), for
// 28 stages the size of the largest, stage 16.
TEST(StageKit, TwentyEightStagesBuildInUnderTwoSeconds) {
    TempDir stages, out;
    Json d = description(16);
    for (int n = 1; n <= 28; ++n) {
        // The number inside the description is changed along with the file name, so the copies
        // stand for 28 different stages.
        d["stage"] = n;
        write(stages.path() / ("stage" + std::to_string(n) + ".json"), d);
    }
    // RUSAGE_CHILDREN adds up all children waited for so far, including those of earlier tests, so
    // only the difference between the two readings belongs to this build. It includes Python's own
    // start.
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const ToolRun r = build(stages, out);
    getrusage(RUSAGE_CHILDREN, &after);
    ASSERT_EQ(r.status, 0) << r.output;
    // User and system time together: 1 s plus 700000 and 500000 microseconds gives 2.2, which is
    // over the limit.
    auto seconds = [](const rusage& u) {
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    EXPECT_LT(seconds(after) - seconds(before), 2.0);
    EXPECT_TRUE(fs::exists(out.path() / "assets" / "scenes" / "stage28.json"));
}

// Trees scattered by a description stand on the ground inside their area, each turned and
// sized at random as it grows, except in a group that says not to.
TEST(StageKit, TreesStandOnTheGroundAndTurnAtRandomUnlessTheirGroupSaysNot) {
    TempDir stages, out;
    Json d = description(1);
    // Replaces the stage's own trees, so the counts below depend on these two groups. The first
    // area, centred on (60, 20) and 40 x 20 in size, covers x 40 to 80 and z 10 to 30, the bounds
    // tested in the loop. Change both together.
    d["trees"] = Json::parse(R"([{"area": {"centre": [60, 20], "size": [40, 20]}, "count": 6, "seed": 4},
                                 {"at": [[-60, 30], [-64, 36]], "turn": false}])");
    write(stages.path() / "stage1.json", d);
    const ToolRun r = build(stages, out);
    ASSERT_EQ(r.status, 0) << r.output;
    engine::register_engine_components();
    game::register_all();
    engine::testing::World world(game_assets());
    engine::install_headless(world);
    world.load_scene_file(out.path() / "assets" / "scenes" / "stage1.json");
    world.step();
    const auto* terrain = world.find_component<engine::Terrain>();
    ASSERT_NE(terrain, nullptr);
    std::vector<environment::rotateRandomTree*> trees;
    world.find_components(trees);
    int scattered = 0, upright = 0;
    for (const environment::rotateRandomTree* tree : trees) {
        const engine::Vec3 at = tree->transform().position();
        SCOPED_TRACE(tree->object().name());
        // sample_height() is measured from the terrain's own origin, so the terrain's y is added
        // to get a world height.
        EXPECT_NEAR(at.y, terrain->transform().position().y + terrain->sample_height(at), 0.05f);
        const bool grown = tree->transform().local_scale().x >= tree->Scale;  // scale + [0, 1]
        if (at.x >= 40 && at.x <= 80 && at.z >= 10 && at.z <= 30) {
            ++scattered;
            EXPECT_TRUE(tree->enabled());
            EXPECT_TRUE(grown);
        } else if (at.x < -55 && at.z > 25) {
            ++upright;
            EXPECT_FALSE(tree->enabled());
            EXPECT_EQ(tree->transform().local_scale(), engine::Vec3(1.0f));  // as planted
        }
    }
    // The loop passes over trees outside both regions, and checks nothing if there are none. These
    // counts catch a tree that is missing or misplaced.
    EXPECT_EQ(scattered, 6);
    EXPECT_EQ(upright, 2);
}

// The sangar's sandbag walls flank the launcher just outside the gunner's view: seen from the
// seat at rest, no part of them stands in the picture (a solid block once filled the lower
// corners of the screen).
TEST(StageScenes, TheSangarsWallsStayOutOfTheGunnersViewAtRest) {
    engine::register_engine_components();
    game::register_all();
    for (const char* scene : {"stage1", "stage2", "stage16"}) {
        SCOPED_TRACE(scene);
        engine::testing::World world(game_assets());
        engine::install_headless(world);
        world.load_scene_now(scene);
        world.step(2);
        const engine::Camera* camera = engine::Camera::main(world);
        ASSERT_NE(camera, nullptr);
        int walls = 0, seen = 0;
        for (const char* name : {"Sandbags1", "Sandbags2"}) {
            engine::SceneObject* wall = world.find(name);
            ASSERT_NE(wall, nullptr) << name;
            ++walls;
            std::vector<engine::MeshRenderer*> parts;
            world.find_components(parts);
            for (const engine::MeshRenderer* part : parts) {
                // All mesh renderers in the scene are gathered, then narrowed to the enabled ones
                // beneath this wall.
                if (!part->enabled() || !part->transform().is_child_of(wall)) continue;
                const engine::Mesh* mesh = part->drawn_mesh();
                if (!mesh) continue;
                for (const engine::Vec3& v : mesh->vertices) {
                    // Viewport coordinates run from 0 to 1 across the picture. The depth test is
                    // needed because a point behind the camera can also project into that range.
                    const engine::Vec3 p = camera->world_to_viewport_point(part->transform().transform_point(v));
                    seen += p.z > 0 && p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1;
                }
            }
        }
        EXPECT_EQ(walls, 2);
        EXPECT_EQ(seen, 0);
    }
}

// Every built stage loads, counts its targets as the stage list promises, shows the drive pad
// only where the player drives, and stands each ground target 1 unit above the terrain, inside it.
TEST(StageScenes, EachStageLoadsWithItsTargetsOnTheTerrain) {
    struct Case {
        const char* scene;
        int targets;
        bool drives;  // a vehicle stage: the frame shows the drive pad
    };
    for (const Case& c : {Case{"stage1", 18, false}, Case{"stage2", 19, false}, Case{"stage3", 14, false},
                          Case{"stage11", 18, true}, Case{"stage12", 15, false}, Case{"stage16", 140, false},
                          Case{"stage23", 16, false}}) {
        SCOPED_TRACE(c.scene);
        engine::register_engine_components();
        game::register_all();
        engine::testing::World world(game_assets());
        engine::install_headless(world);
        world.load_scene_now(c.scene);
        world.step();
        // Targets are counted by their life bars, so a LifeBar on anything else in a stage would
        // change the count and be held to the placement checks below.
        std::vector<damage::LifeBar*> bars;
        world.find_components(bars);
        EXPECT_EQ(static_cast<int>(bars.size()), c.targets);
        EXPECT_EQ(world.find("DrivePad") != nullptr, c.drives);
        const auto* terrain = world.find_component<engine::Terrain>();
        ASSERT_NE(terrain, nullptr);
        // The terrain's position is its corner with the smallest x and z, not its centre: from a
        // corner at -200, a size of 400 reaches to 200.
        const engine::Vec3 corner = terrain->transform().position(), size = terrain->size;
        for (const damage::LifeBar* bar : bars) {
            const engine::Vec3 at = bar->transform().position();
            SCOPED_TRACE(bar->object().name());
            EXPECT_GE(at.x, corner.x);
            EXPECT_LE(at.x, corner.x + size.x);
            EXPECT_GE(at.z, corner.z);
            EXPECT_LE(at.z, corner.z + size.z);
            const float above = at.y - (corner.y + terrain->sample_height(at));
            const std::string& name = bar->object().name();
            // Flying targets are recognised by name prefix alone, case included. One with another
            // prefix would be held to the ground rule, 0.65 to 1.35 units above the terrain.
            if (name.starts_with("uh60") || name.starts_with("heli") || name.starts_with("Jet"))
                EXPECT_GT(above, 15.0f);
            else
                EXPECT_NEAR(above, 1.0f, 0.35f);
        }
    }
}

}  // namespace
