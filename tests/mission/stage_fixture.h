/*
 * Sets up the world that stage tests run in and gives them short ways to fill and read it.
 * StageTest owns the world and makes it over the real assets folder or over one handed in, which
 * may be a TempAssets tree. Component types are registered first, then the world is made, then the
 * headless services are installed. The frame is not loaded until a test calls load_frame(), and
 * helpers that look up objects by name, such as life(), need those objects to be there.
 */
#pragma once
// A headless world with the stage frame template loaded, plus builders for targets and
// projectiles. Shared by the mission and damage tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "damage/EnemyHealth.h"
#include "damage/LifeBar.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/registry.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "mission/TotalWeaponeFired.h"
#include "shared/counter_text.h"
#include "platform/RtlText.h"
#include "state/PauseManagerOrvel.h"

namespace game {
void register_all();
}

namespace mission::test {

// The stage frame holds the head-up display, so every folder's components are needed.
inline void register_all() {
    // The engine's own components are registered before the game's, and both must be known before
    // a template that names them is loaded.
    engine::register_engine_components();
    game::register_all();
}

// An assets folder whose build list holds the given scenes (each an empty scene unless
// written), with the real templates and clips.
class TempAssets {
public:
    explicit TempAssets(std::initializer_list<std::string> scenes) {
        // The process id keeps test programs that run side by side apart, and the object's address
        // does the same for two folders alive in one process.
        root_ = std::filesystem::temp_directory_path() /
                ("separ-stage-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(root_ / "scenes");
        const std::filesystem::path real(SEPAR_ASSET_DIR);
        // Templates and clips are linked, not copied, so tests read the real ones. The clips link
        // is made only if the real folder has clips.
        std::filesystem::create_directory_symlink(real / "templates", root_ / "templates");
        if (std::filesystem::exists(real / "clips")) std::filesystem::create_directory_symlink(real / "clips", root_ / "clips");
        std::string list;
        for (const std::string& s : scenes) {
            // Builds the inside of a JSON array: the scenes a and b give "a", "b", with a comma
            // before each name but the first.
            list += (list.empty() ? "\"" : ", \"") + s + "\"";
            write_scene(s, "[]");
        }
        std::ofstream(root_ / "build.json") << "{\"scenes\": [" << list << "], \"layers\": " << real_layers() << "}";
    }
    ~TempAssets() {
        std::error_code ec;
        // remove_all deletes the links themselves and does not follow them, so the real templates
        // and clips stay. The error_code form keeps a file system error from throwing out of the
        // destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // The name and the objects go into the JSON as they are, so objects must be a JSON array and
    // the name must need no escaping. Writing a scene again replaces its file.
    void write_scene(const std::string& name, const std::string& objects) const {
        std::ofstream(root_ / "scenes" / (name + ".json")) << "{\"name\": \"" << name << "\", \"objects\": " << objects
                                                           << "}";
    }
    const std::filesystem::path& path() const { return root_; }

private:
    // The real build's named layers, which the templates may use.
    static std::string real_layers() {
        std::ifstream in(std::filesystem::path(SEPAR_ASSET_DIR) / "build.json");
        const nlohmann::json build = nlohmann::json::parse(in);
        // at() throws if the build file has no layers, so a broken assets folder shows up here and
        // not as a puzzling template error later.
        return build.at("layers").dump();
    }
    std::filesystem::path root_;
};

class StageTest : public ::testing::Test {
protected:
    StageTest() : StageTest(SEPAR_ASSET_DIR) {}
    explicit StageTest(const std::filesystem::path& assets, bool dev_keys = false)
        : world_(make(assets, dev_keys)), world(*world_) {
        engine::install_headless(world);
    }

    static std::unique_ptr<engine::testing::World> make(const std::filesystem::path& assets, bool dev_keys) {
        // Runs from the constructor's initialiser list, which is why make() is static: it may not
        // rely on members of a fixture that is still being built.
        register_all();
        engine::WorldOptions o;
        o.assets = assets;
        o.dev_keys = dev_keys;
        return std::make_unique<engine::testing::World>(std::move(o));
    }

    // The stage frame: head-up canvas, results, pause menu, stage set-up and watchers.
    void load_frame(const std::string& overrides = "{}") {
        // The overrides are spliced in as JSON text, so they must form a complete object; the
        // default is an empty one.
        world.load_objects(R"({"instance": "stage/StageFrame", "overrides": )" + overrides + "}");
    }

    // A box target with hit points and a health bar.
    engine::SceneObject& target(const std::string& name, int health = 100, const std::string& tag = "Enemy",
                                engine::Vec3 at = {0, 0, 0}) {
        engine::SceneObject& o = world.create(name);
        o.set_tag(tag);
        o.transform().set_position(at);
        world.add<damage::EnemyHealth>(o).health = health;
        world.add<damage::LifeBar>(o);
        return o;
    }
    void targets(int n) {
        // Names run from Target0 to Target(n-1), so tests can pick out a single target by name.
        for (int i = 0; i < n; ++i) target("Target" + std::to_string(i));
    }
    // An inactive template object to spawn effects from.
    engine::Ref<engine::SceneObject> effect_template(const std::string& name) {
        engine::SceneObject& t = world.create(name);
        t.set_active(false);
        return t.ref();
    }
    int copies_of(const std::string& tpl_name) const {
        int n = 0;
        // Walks the whole tree from each root and counts exact matches of the template's name
        // followed by (Clone); the template itself is therefore left out.
        for (engine::SceneObject* r : world.roots()) count(r, tpl_name + "(Clone)", n);
        return n;
    }
    static void count(engine::SceneObject* o, const std::string& name, int& n) {
        if (o->name() == name) ++n;
        for (engine::SceneObject* c : o->transform().children()) count(c, name, n);
    }

    std::string text(const std::string& object) { return shared::text_of(&world.object(object)); }
    // If no number can be read below Life, the result is "-999", so a comparison fails with a
    // visible value instead of an exception.
    std::string life() { return std::to_string(shared::read_counter_in_children(&world.object("Life")).value_or(-999)); }
    bool canvas_on(const std::string& o) { return world.object(o).get_component<engine::Canvas>()->enabled(); }
    bool image_on(const std::string& o) { return world.object(o).get_component<engine::Image>()->enabled(); }
    engine::Input& input() { return *world.service<engine::Input>(); }
    engine::RecordingAudioOutput& audio_out() { return world.recorded_audio(); }
    void add_clip(const std::string& name, float seconds = 0.5f) { world.add_clip(name, seconds); }

    // Must stay declared before the reference below: members are initialised in this order, and
    // world is bound to what world_ points to.
    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
};

}  // namespace mission::test
