#pragma once
// A test world with the interface installed, and pointer scripting over its Input.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"

namespace engine::test {

// Records what the interface calls on it.
struct ClickProbe : Component {
    std::vector<std::string> calls;
    std::vector<PointerEvent> downs;
    void Note(std::string s) { calls.push_back("note " + s); }
    void Count(int n) { calls.push_back("count " + std::to_string(n)); }
    void Level(float v) { calls.push_back("level " + std::to_string(v)); }
    void Flag(bool on) { calls.push_back(on ? "flag on" : "flag off"); }
    void on_pointer_down(const PointerEvent& e) { downs.push_back(e); }
    static void describe(Describe<ClickProbe>& d) {
        d.op("Note", &ClickProbe::Note)
            .op("Count", &ClickProbe::Count)
            .op("Level", &ClickProbe::Level)
            .op("Flag", &ClickProbe::Flag);
    }
};

struct UiRegistered {
    UiRegistered() {
        register_engine_ui();
        registry().add<ClickProbe>("ClickProbe");
    }
};

class UiWorld : public UiRegistered, public testing::World {
public:
    UiWorld() { install_ui(*this); }
    Input& input() { return *service<Input>(); }
    EventSystem& events() { return *service<EventSystem>(); }
    // "Canvas/Panel/Button": the first segment names a root.
    SceneObject& at(std::string_view path) {
        const size_t slash = path.find('/');
        const std::string_view root = path.substr(0, slash);
        for (SceneObject* r : roots())
            if (r->name() == root) {
                SceneObject* o = slash == std::string_view::npos ? r : r->transform().find(path.substr(slash + 1));
                if (o) return *o;
            }
        throw std::runtime_error("no object at " + std::string(path));
    }
    Rect screen_rect(std::string_view path) { return at(path).get_component<RectTransform>()->world_rect(); }
};

// Mouse press and release at a point, a frame each.
inline void click_at(UiWorld& world, Vec2 at) {
    world.input().move_mouse(at);
    world.input().press_mouse(0);
    world.step();
    world.input().release_mouse(0);
    world.step();
}

// Presses and releases at the centre of the object's rect.
inline void click(UiWorld& world, std::string_view path) { click_at(world, world.screen_rect(path).center()); }

}  // namespace engine::test
