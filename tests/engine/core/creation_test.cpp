// A loaded scene or a copied tree is present as a whole before any of its hooks run.
#include <gtest/gtest.h>

#include "test_components.h"

namespace engine::test {

// Looks an object up by name (and a Recorder by type) from its creation and enable hooks.
struct Finder : Component {
    // Both hooks look this name up. The lookup skips inactive objects, so what they find depends
    // on who is active when the hook runs.
    std::string wanted;
    std::string switch_off;  // an object of the batch this one's creation switches off
    Ref<SceneObject> at_create, at_enable;
    Ref<Recorder> recorder_at_create;
    // The lookups come before the switch-off on purpose: at_create must hold the object that this
    // same hook may then deactivate, and afterwards find would no longer return it.
    void on_create() {
        at_create = world().find(wanted);
        recorder_at_create = world().find_component<Recorder>();
        if (SceneObject* o = switch_off.empty() ? nullptr : world().find(switch_off)) o->set_active(false);
    }
    void on_enable() { at_enable = world().find(wanted); }
    static void describe(Describe<Finder>& d) {
        d.field("wanted", &Finder::wanted).field("switch_off", &Finder::switch_off);
    }
};

namespace {

// No world is held here: each test builds its own once SetUp has registered Finder beside the
// shared components. The journal outlives a single test, so it is emptied first.
class Creation : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_components();
        registry().add<Finder>("Finder");
        journal().clear();
    }
};

struct BatchCase {
    const char* name;
    const char* objects;  // the finder looks for "Radar", which holds a Recorder
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class CreationInALoad : public Creation, public ::testing::WithParamInterface<BatchCase> {};

// No step is taken, so whatever the finder holds was found inside load_objects itself. If hooks
// ran as each object was built, Radar would not exist yet and at_create would be empty.
TEST_P(CreationInALoad, HooksSeeObjectsLaterInTheSameLoad) {
    testing::World world;
    world.load_objects(GetParam().objects);
    SceneObject& radar = world.object("Radar");
    auto* finder = world.find_component<Finder>();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->at_create.get(), &radar);
    EXPECT_EQ(finder->at_enable.get(), &radar);
    EXPECT_EQ(finder->recorder_at_create.get(), radar.get_component<Recorder>());
}

// In each case Radar comes after the finder in the text: as a later root, below a later root, in a
// later branch, or as the finder's own child. The case name becomes the test's suffix, so it must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, CreationInALoad,
    ::testing::Values(
        BatchCase{"LaterRoot", R"([{"name": "Button", "components": [{"type": "Finder", "wanted": "Radar"}]},
                                   {"name": "Radar", "components": [{"type": "Recorder"}]}])"},
        BatchCase{"ChildOfALaterRoot", R"([{"name": "Button", "components": [{"type": "Finder", "wanted": "Radar"}]},
                                           {"name": "Hud", "children": [{"name": "Radar", "components": [{"type": "Recorder"}]}]}])"},
        BatchCase{"LaterBranch", R"([{"name": "Frame", "children": [
                                        {"name": "Buttons", "children": [{"name": "Button", "components": [{"type": "Finder", "wanted": "Radar"}]}]},
                                        {"name": "Radar", "components": [{"type": "Recorder"}]}]}])"},
        BatchCase{"OwnChild", R"([{"name": "Button", "components": [{"type": "Finder", "wanted": "Radar"}],
                                   "children": [{"name": "Radar", "components": [{"type": "Recorder"}]}]}])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Creation, HooksOfACopySeeTheWholeCopy) {
    Assets assets;
    assets.write("templates/fx/Frame.json", R"({"name": "Frame", "components": [{"type": "Finder", "wanted": "Radar"}],
        "children": [{"name": "Buttons", "children": [{"name": "Button", "components": [{"type": "Finder", "wanted": "Radar"}]}]},
                     {"name": "Radar", "components": [{"type": "Recorder"}]}]})");
    testing::World world(options_for(assets));
    Ref<SceneObject> copy = world.instantiate(world.load_template("fx/Frame"));
    ASSERT_TRUE(copy);
    // Looked up through the copy's own transform, so the comparison fails if a hook found an
    // object outside the copy.
    SceneObject* radar = copy->transform().find("Radar");
    for (SceneObject* o : {copy.get(), copy->transform().find("Buttons/Button")}) {
        auto* f = o->get_component<Finder>();
        EXPECT_EQ(f->at_create.get(), radar) << o->name();
        EXPECT_EQ(f->at_enable.get(), radar) << o->name();
        EXPECT_EQ(f->recorder_at_create.get(), radar->get_component<Recorder>()) << o->name();
    }
}

// The Switch comes first in the batch, so its create hook runs while Lamp is present but still
// without hooks. Bulb is never switched off itself; it stays silent because its parent is
// inactive.
TEST_F(Creation, AnObjectSwitchedOffByAnEarlierHookOfTheBatchIsNotCreated) {
    testing::World world;
    world.load_objects(R"([{"name": "Switch", "components": [{"type": "Finder", "wanted": "Lamp", "switch_off": "Lamp"}]},
                           {"name": "Lamp", "components": [{"type": "Recorder", "label": "lamp"}],
                            "children": [{"name": "Bulb", "components": [{"type": "Recorder", "label": "bulb"}]}]}])");
    EXPECT_EQ(world.find("Lamp"), nullptr);
    EXPECT_EQ(world.find("Bulb"), nullptr);
    EXPECT_TRUE(journal().empty());  // no hook of the lamp or its bulb ran
    world.step();
    // The handle taken in the create hook is the way back to Lamp, since a lookup by name passes
    // over it while it is inactive.
    SceneObject* lamp = world.object("Switch").get_component<Finder>()->at_create.get();
    ASSERT_NE(lamp, nullptr);
    lamp->set_active(true);
    // This also covers the step above: had it run a hook, extra entries would come first. Parent
    // goes before child, each with create then enable, and no start appears because no step
    // follows.
    EXPECT_EQ(journal(), (std::vector<std::string>{"lamp.create", "lamp.enable", "bulb.create", "bulb.enable"}));
}

}  // namespace
}  // namespace engine::test
