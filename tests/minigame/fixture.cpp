/*
 * Reads the scene file and loads its objects into the test world; a failed assertion leaves only
 * load_scene, and the calling test runs on.
 */
#include "fixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace minigame::test {

void MinigameTest::load_scene() {
    std::ifstream file(std::string(SEPAR_ASSET_DIR) + "/scenes/BrickBall.json");
    ASSERT_TRUE(file) << "no BrickBall scene";
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json scene = nlohmann::json::parse(text.str());
    ASSERT_EQ(scene.at("name"), "BrickBall");
    world.load_objects(scene.at("objects").dump(), "BrickBall.json");
}

}  // namespace minigame::test
