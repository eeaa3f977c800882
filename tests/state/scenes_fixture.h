#pragma once
// The menu scenes as a player meets them: loaded from assets, clicked through the event
// system at the centre of each button.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "fixture.h"

namespace state::test {

namespace fs = std::filesystem;

// Written by another part of the game; until it exists its button only logs.
constexpr const char* kMiniGame = "BrickBall";
inline bool mini_game_exists() { return fs::exists(fs::path(SEPAR_ASSET_DIR) / "scenes" / "BrickBall.json"); }

inline bool has_error(const engine::LogCapture& log) {
    for (const std::string& line : log.lines)
        if (line.find("error") != std::string::npos) return true;
    return false;
}

class StateScenes : public StateTest {
protected:
    StateScenes() {
        engine::install_headless(world);
    }

    // "Canvas/EquipmentPanel/Row_Rockets": a path from the scene's roots.
    engine::SceneObject& at(std::string_view path) {
        const size_t slash = path.find('/');
        engine::SceneObject& root = world.object(path.substr(0, slash));
        if (slash == std::string_view::npos) return root;
        engine::SceneObject* o = root.transform().find(path.substr(slash + 1));
        if (!o) throw std::runtime_error("no object at " + std::string(path));
        return *o;
    }
    void click(std::string_view path) {
        auto* rt = at(path).get_component<engine::RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        engine::Input& input = *world.service<engine::Input>();
        input.move_mouse(rt->world_rect().center());
        input.press_mouse(0);
        world.step();
        input.release_mouse(0);
        world.step();
    }
    std::string shown(std::string_view path) { return text_of(at(path)); }
    void open(std::string_view scene) {
        world.load_scene_now(scene);
        world.step();
    }
};

}  // namespace state::test
