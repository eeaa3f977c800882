// Removal: every hook of a dying tree runs before anything is freed, what the hooks move
// out stays and what they put in goes, and removals asked for by hooks apply the same frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_components.h"

namespace engine::test {

// Its removal notes what it can still see: the Recorder beside it and its parent's.
struct Witness : Component {
    void on_removed(RemoveReason) {
        const SceneObject* parent = object().transform().parent();
        journal().push_back(std::string("witness.sibling.") + (get_component<Recorder>() ? "seen" : "gone"));
        if (parent) journal().push_back(std::string("witness.parent.") + (parent->get_component<Recorder>() ? "seen" : "gone"));
    }
};

// What a removal hook may do to the tree: take an object out, put one in, make a child.
struct Mover : Component {
    Ref<SceneObject> take_out, put_in;
    bool make_child = false;
    void on_removed(RemoveReason) {
        if (SceneObject* o = take_out.get()) o->transform().set_parent(nullptr);
        if (SceneObject* o = put_in.get()) o->transform().set_parent(&object());
        if (make_child) world().add<Recorder>(world().create("made", &object())).label = "made";
    }
    static void describe(Describe<Mover>& d) { d.field("take_out", &Mover::take_out); }
};

// Adds components to its own object while it is switched off or removed.
struct Adder : Component {
    int count = 8;  // enough to move the object's list of components
    void add_some() {
        for (int i = 0; i < count; ++i) world().add<Recorder>(object()).label = "added";
    }
    void on_disable() { add_some(); }
    void on_removed(RemoveReason) { add_some(); }
};

// Asks for more removals from its own removal: an object, a component.
struct Chain : Component {
    Ref<SceneObject> object_next;
    Ref<Recorder> component_next;
    void on_removed(RemoveReason) {
        if (SceneObject* o = object_next.get()) world().remove(*o);
        if (Recorder* c = component_next.get()) world().remove(*c);
    }
};

namespace {

class Removal : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_components();
        registry().add<Witness>("Witness");
        registry().add<Mover>("Mover");
        registry().add<Adder>("Adder");
        registry().add<Chain>("Chain");
        journal().clear();
    }
    size_t count(const std::string& entry) const { return std::count(journal().begin(), journal().end(), entry); }
    testing::World world;
};

TEST_F(Removal, HooksOfTheWholeTreeSeeEveryComponentOfIt) {
    SceneObject& parent = world.create("parent");
    world.add<Recorder>(parent).label = "parent";
    SceneObject& child = world.create("child", &parent);
    world.add<Recorder>(child).label = "child";  // listed before the witness
    world.add<Witness>(child);
    world.step();
    journal().clear();
    world.remove(parent);
    world.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"parent.disable", "parent.removed.gameplay", "child.disable",
                                                   "child.removed.gameplay", "witness.sibling.seen",
                                                   "witness.parent.seen"}));
}

TEST_F(Removal, AChildTakenOutByARemovalHookStaysAndStaysUsable) {
    SceneObject& missile = world.create("missile");
    SceneObject& smoke = world.create("smoke", &missile);
    auto& puff = world.add<Recorder>(smoke);
    puff.label = "smoke";
    world.add<Mover>(missile).take_out = smoke.ref();
    Ref<SceneObject> kept = smoke.ref();
    world.step();
    journal().clear();
    world.remove(missile);
    world.step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(world.find("missile"), nullptr);
    EXPECT_EQ(world.find("smoke"), &smoke);
    EXPECT_EQ(smoke.transform().parent(), nullptr);
    EXPECT_NE(std::find(world.roots().begin(), world.roots().end(), &smoke), world.roots().end());
    EXPECT_TRUE(journal().empty());  // the smoke was never told it goes
    const int frames = puff.frames;
    world.step();
    EXPECT_EQ(puff.frames, frames + 1);
    world.remove(smoke);  // and it can still be removed
    world.step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(journal(), (std::vector<std::string>{"smoke.disable", "smoke.removed.gameplay"}));
}

TEST_F(Removal, AChildTakingItselfOutInItsOwnHookStaysSwitchedOn) {
    SceneObject& parent = world.create("parent");
    SceneObject& kid = world.create("kid", &parent);
    world.add<Recorder>(kid).label = "kid";
    world.add<Mover>(kid).take_out = kid.ref();
    Ref<SceneObject> kept = kid.ref();
    world.step();
    journal().clear();
    world.remove(parent);
    world.step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(world.find("kid"), &kid);
    EXPECT_EQ(journal(), (std::vector<std::string>{"kid.disable", "kid.removed.gameplay", "kid.enable"}));
    journal().clear();
    world.remove(kid);
    world.step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(journal(), (std::vector<std::string>{"kid.disable", "kid.removed.gameplay"}));
}

TEST_F(Removal, ObjectsPutUnderADyingTreeByItsHooksGoWithIt) {
    SceneObject& dying = world.create("dying");
    SceneObject& stray = world.create("stray");
    world.add<Recorder>(stray).label = "stray";
    auto& mover = world.add<Mover>(dying);
    mover.put_in = stray.ref();
    mover.make_child = true;
    Ref<SceneObject> stray_ref = stray.ref();
    world.step();
    journal().clear();
    const size_t before = world.object_count();
    world.remove(dying);
    world.step();
    EXPECT_FALSE(stray_ref);
    EXPECT_EQ(world.find("made"), nullptr);
    EXPECT_EQ(world.object_count(), before - 2);
    EXPECT_EQ(count("stray.removed.gameplay"), 1u);
    EXPECT_EQ(count("made.removed.gameplay"), 1u);  // made by the hook, told it goes too
}

TEST_F(Removal, ASceneUnloadTakesWhatItsHooksTookOut) {
    Assets assets;
    assets.write("build.json", R"({"scenes": ["One", "Two"]})");
    assets.write("scenes/One.json", R"({"name": "One", "objects": [{"name": "missile",
        "components": [{"type": "Mover", "take_out": "missile/smoke"}],
        "children": [{"name": "smoke", "components": [{"type": "Recorder", "label": "smoke"}]}]}]})");
    assets.write("scenes/Two.json", R"({"name": "Two", "objects": [{"name": "menu"}]})");
    testing::World world(options_for(assets));
    world.load_scene_now("One");
    Ref<SceneObject> smoke = world.object("smoke").ref();
    world.load_scene("Two");
    world.step();
    EXPECT_FALSE(smoke);
    EXPECT_EQ(world.object_count(), 1u);
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(count("smoke.removed.unload"), 1u);
    world.step();
}

TEST_F(Removal, RootsAndSameNamedObjectsKeepTheirOrderAsOthersGo) {
    // Roots in the order they became roots, a bucket of one name in creation order, whatever
    // leaves from the middle, the ends, or becomes a child and a root again.
    std::vector<SceneObject*> made;
    for (int i = 0; i < 12; ++i) made.push_back(&world.create("shot"));
    SceneObject& keeper = world.create("keeper");
    made[3]->transform().set_parent(&keeper);
    made[3]->transform().set_parent(nullptr);  // a root again: now the last
    for (const int gone : {0, 5, 6, 11}) world.remove(*made[static_cast<size_t>(gone)]);
    world.step();
    const std::vector<SceneObject*> roots(world.roots().begin(), world.roots().end());
    const std::vector<SceneObject*> expected{made[1], made[2], made[4], made[7], made[8],
                                             made[9], made[10], &keeper, made[3]};
    EXPECT_EQ(roots, expected);
    EXPECT_EQ(world.find("shot"), made[1]);
    made[1]->set_active(false);
    made[2]->set_name("renamed");
    made[2]->set_name("shot");  // back in its place by creation, before 4
    EXPECT_EQ(world.find("shot"), made[2]);
    made[2]->set_active(false);
    EXPECT_EQ(world.find("shot"), made[3]);
    for (SceneObject* o : roots) world.remove(*o);
    world.step();
    EXPECT_TRUE(world.roots().empty());
    EXPECT_EQ(world.find("shot"), nullptr);
}

TEST_F(Removal, ComponentsAddedWhileSwitchingOffOrRemovingAreHandled) {
    SceneObject& o = world.create("o");
    world.add<Adder>(o);
    world.step();
    o.set_active(false);  // on_disable adds eight
    EXPECT_EQ(o.components().size(), 9u);
    EXPECT_TRUE(journal().empty());  // added to a switched-off object: nothing runs yet
    o.set_active(true);
    EXPECT_EQ(count("added.enable"), 8u);
    journal().clear();
    world.remove(o);  // on_disable and on_removed add sixteen more, which go with it
    world.step();
    EXPECT_EQ(count("added.removed.gameplay"), 24u);
}

struct ChainCase {
    const char* name;
    bool first_is_component;  // else an object
    bool first_delayed;       // the first removal is a delayed one that falls due
    bool next_is_component;   // else an object
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class RemovalChain : public Removal, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(RemovalChain, ARemovalAskedForByARemovalHookAppliesTheSameFrame) {
    const ChainCase& c = GetParam();
    SceneObject& first = world.create("first");
    auto& chain = world.add<Chain>(first);
    SceneObject& next = world.create("next");
    auto& next_recorder = world.add<Recorder>(next);
    next_recorder.label = "next";
    if (c.next_is_component) chain.component_next = Ref<Recorder>(&next_recorder);
    else chain.object_next = next.ref();
    Ref<SceneObject> next_ref = next.ref();
    Ref<Recorder> next_component(&next_recorder);
    world.step();
    if (c.first_is_component) world.remove(chain);
    else if (c.first_delayed) world.remove(first, 0.01f);
    else world.remove(first);
    world.step();
    EXPECT_EQ(count("next.removed.gameplay"), 1u);
    EXPECT_FALSE(next_component);
    EXPECT_EQ(static_cast<bool>(next_ref), c.next_is_component);
}

INSTANTIATE_TEST_SUITE_P(Table, RemovalChain,
                         ::testing::Values(ChainCase{"ObjectAsksForAComponent", false, false, true},
                                           ChainCase{"ObjectAsksForAnObject", false, false, false},
                                           ChainCase{"ComponentAsksForAComponent", true, false, true},
                                           ChainCase{"ComponentAsksForAnObject", true, false, false},
                                           ChainCase{"DelayedObjectAsksForAComponent", false, true, true},
                                           ChainCase{"DelayedObjectAsksForAnObject", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
