/*
 * Gives the core tests components that leave traces and a temporary folder to load assets from.
 * Recorder writes its lifecycle hooks to one shared journal, so their order across objects can be
 * compared, and counts frames, physics steps and ops in its own fields. Call
 * register_test_components() before loading JSON that names these types.
 */
#pragma once
// Small components that record what happens to them, shared by the core tests.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/registry.h"
#include "engine/testing/world.h"

namespace engine::test {

// One vector for the whole test program, so entries carry over from test to test until someone
// clears it.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Recorder : Component {
    std::string label = "r";
    int health = 10;
    float speed = 1.5f;
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> others;
    int frames = 0;
    int steps = 0;
    int received = 0;

    // Hooks use the label as it stands when they run; one assigned after add() returns comes too
    // late for hooks run inside add().
    void on_create() { journal().push_back(label + ".create"); }
    void on_enable() { journal().push_back(label + ".enable"); }
    void on_disable() { journal().push_back(label + ".disable"); }
    void on_start() { journal().push_back(label + ".start"); }
    void on_frame() { ++frames; }
    void on_physics_step() { ++steps; }
    void on_removed(RemoveReason r) {
        journal().push_back(label + ".removed." +
                            (r == RemoveReason::Gameplay ? "gameplay" : r == RemoveReason::SceneUnload ? "unload" : "quit"));
    }
    void Hit(int amount) { health -= amount; ++received; }
    void Ping() { ++received; }

    static void describe(Describe<Recorder>& d) {
        d.field("label", &Recorder::label)
            .field("health", &Recorder::health)
            .field("speed", &Recorder::speed)
            .field("target", &Recorder::target)
            .field("others", &Recorder::others)
            .op("Hit", &Recorder::Hit)
            .op("Ping", &Recorder::Ping);
    }
};

struct Pointer : Component {
    Ref<Recorder> recorder;
    // JSON gives the path of an object, and the reference resolves to the Recorder on it.
    static void describe(Describe<Pointer>& d) { d.field("recorder", &Pointer::recorder); }
};

struct Thrower : Component {
    int after = 0;
    void on_frame() {
        // Counted before the throw, so the number shows how many frames reached this hook.
        ++after;
        throw MissingReference("nothing there");
    }
};

// A throw-away assets folder with a build list, scenes and templates.
class Assets {
public:
    // Process id and counter keep parallel test runs, and several folders within one run, apart.
    Assets()
        : dir_(std::filesystem::temp_directory_path() /
               ("separ-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates" / "fx");
    }
    ~Assets() { std::filesystem::remove_all(dir_); }
    // Creates no folders: rel must lie in the root, scenes, templates or templates/fx.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
};

inline WorldOptions options_for(const Assets& a) {
    WorldOptions o;
    o.assets = a.dir();
    return o;
}

inline void register_test_components() {
    registry().add<Recorder>("Recorder");
    registry().add<Pointer>("Pointer");
    registry().add<Thrower>("Thrower");
}

}  // namespace engine::test
