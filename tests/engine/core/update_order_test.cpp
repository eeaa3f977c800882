// The order in which one frame's hooks run, which the game's components rely on (a
// helicopter's fight zone orders its gun, which sits below it, within the same frame):
// a parent's components before its children's, an object's components in the order they
// were attached, and copies made at run time after everything loaded with the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/testing/world.h"

namespace engine::test {
namespace {

struct OrderProbe : Component {
    std::string label;
    std::vector<std::string>* log = nullptr;  // the test's, set once the probe exists
    void on_frame() {
        if (log) log->push_back("frame " + label);
    }
    void on_physics_step() {
        if (log) log->push_back("step " + label);
    }
    template <class T>
    static void describe(Describe<T>& d) {
        d.field("label", &OrderProbe::label);
    }
};

struct OtherProbe : OrderProbe {};

TEST(UpdateOrder, ParentsBeforeChildrenAttachOrderAndCopiesLast) {
    registry().add<OrderProbe>("OrderProbe");
    registry().add<OtherProbe>("OtherProbe");
    testing::World world;
    const std::vector<SceneObject*> loaded = world.load_objects(R"([
      {"name": "Heli", "components": [{"type": "OrderProbe", "label": "zone"}, {"type": "OtherProbe", "label": "rotor"}],
       "children": [{"name": "Gun", "components": [{"type": "OrderProbe", "label": "gun"}],
                     "children": [{"name": "Barrel", "components": [{"type": "OtherProbe", "label": "barrel"}]}]}]},
      {"name": "Tpl", "active": false, "components": [{"type": "OrderProbe", "label": "copy"}],
       "children": [{"name": "CopyGun", "components": [{"type": "OtherProbe", "label": "copy gun"}]}]},
      {"name": "Later", "components": [{"type": "OtherProbe", "label": "later"}]}
    ])");
    std::vector<std::string> log;
    std::vector<OrderProbe*> probes;
    std::vector<OtherProbe*> others;
    const auto hand_out = [&] {
        world.find_components(probes, true);
        world.find_components(others, true);
        for (OrderProbe* p : probes) p->log = &log;
        for (OtherProbe* p : others) p->log = &log;
    };
    ASSERT_EQ(loaded.size(), 3u);
    const Ref<SceneObject> copy = world.instantiate(loaded[1]->ref(), nullptr);
    ASSERT_TRUE(copy);
    copy->set_active(true);
    hand_out();
    world.step(1, Time::physics_step);
    const std::vector<std::string> order{"zone", "rotor", "gun", "barrel", "later", "copy", "copy gun"};
    std::vector<std::string> steps, frames;
    for (const std::string& l : log) (l.starts_with("step ") ? steps : frames).push_back(l.substr(l.find(' ') + 1));
    EXPECT_EQ(steps, order);
    EXPECT_EQ(frames, order);
}

}  // namespace
}  // namespace engine::test
