// A copy of a template removed in play is kept and the next copy is made in its memory:
// whatever its first life did, the new copy reads, runs and is ordered as a fresh one.
#include <gtest/gtest.h>

#include <functional>

#include "engine/math.h"
#include "test_components.h"

namespace engine::test {
namespace {

constexpr const char* kSpark = R"({"name": "Spark", "tag": "Fx", "layer": 3, "scale": [2, 2, 2],
    "components": [{"type": "Recorder", "label": "spark", "health": 7, "target": "Tip", "others": ["Tip", "."]}],
    "children": [{"name": "Tip", "position": [0, 1, 0],
                  "components": [{"type": "Recorder", "label": "tip"}, {"type": "Pointer", "recorder": "."}]}]})";

class CopyPool : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_components();
        journal().clear();
        assets.write("templates/fx/Spark.json", kSpark);
        assets.write("templates/fx/Flame.json", R"({"name": "Flame", "components": [{"type": "Recorder", "label": "flame"}]})");
    }
    // One life of a copy that changes all it can: fields, state, name, tag, pose, a child.
    static void wear(testing::World& world, SceneObject& copy) {
        auto* r = copy.get_component<Recorder>();
        r->health = 1;
        r->label = "worn";
        r->target = {};
        copy.set_name("Worn");
        copy.set_tag("Untagged");
        copy.set_layer(9);
        copy.transform().set_local_scale({5, 5, 5});
        copy.transform().find("Tip")->set_active(false);
        world.step(3);  // frames counted: state that is no field
    }
    Assets assets;
    const Quat turn = angle_axis(90, {0, 1, 0});
};

TEST_F(CopyPool, TheNextCopyIsMadeInARemovedOnesMemoryAndIsAFreshCopy) {
    testing::World world(options_for(assets));
    Ref<SceneObject> tpl = world.load_template("fx/Spark");
    Ref<SceneObject> first = world.instantiate(tpl, {5, 0, 0}, identity_rotation());
    const SceneObject* memory = first.get();
    Ref<Component> first_recorder(first->get_component<Recorder>());
    wear(world, *first);
    world.remove(*first);
    world.step();
    EXPECT_FALSE(first);  // handles to the removed copy stay empty
    EXPECT_FALSE(first_recorder);
    SceneObject& between = world.create("Between");
    journal().clear();

    Ref<SceneObject> again = world.instantiate(tpl, {0, 0, 9}, turn);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.get(), memory);
    EXPECT_FALSE(first);
    EXPECT_GT(again->creation_order(), between.creation_order());  // ordered as a new copy
    world.step();
    const std::vector<std::string> hooks = journal();
    auto* r = again->get_component<Recorder>();
    EXPECT_EQ(r->frames, 1);
    EXPECT_EQ(r->target.get(), again->transform().find("Tip"));  // pointed into the new copy
    ASSERT_EQ(r->others.size(), 2u);
    EXPECT_EQ(r->others[1].get(), again.get());
    EXPECT_EQ(again->transform().find("Tip")->get_component<Pointer>()->recorder.get(), r);
    EXPECT_EQ(world.find("Spark(Clone)"), again.get());
    EXPECT_EQ(world.find_with_tag("Fx"), again.get());
    EXPECT_EQ(world.find("Worn"), nullptr);

    // The same copy made fresh in a world that never had one.
    journal().clear();
    testing::World fresh(options_for(assets));
    fresh.create("Between");
    [[maybe_unused]] Ref<SceneObject> made = fresh.instantiate(fresh.load_template("fx/Spark"), {0, 0, 9}, turn);
    fresh.step();
    EXPECT_EQ(journal(), hooks);
    world.remove(between);
    fresh.remove(*fresh.find("Between"));
    world.step();
    fresh.step();
    EXPECT_EQ(world.dump(), fresh.dump());
}

// An object and a component that went in play leave their memory: the next ones are made
// there, fresh; a copy whose hooks added a component is kept without it.
TEST_F(CopyPool, WhatGoesInPlayLeavesItsMemoryForWhatComesNextFresh) {
    testing::World world(options_for(assets));
    SceneObject& a = world.create("A");
    Recorder& worn = world.add<Recorder>(a);
    worn.label = "a label too long to be kept inside the string itself";
    worn.health = 1;
    world.step(2);
    const void* object_memory = &a;
    const void* component_memory = &worn;
    Ref<Component> old(&worn);
    world.remove(a);
    world.step();
    SceneObject& b = world.create("B");
    Recorder& next = world.add<Recorder>(b);
    EXPECT_EQ(static_cast<const void*>(&b), object_memory);
    EXPECT_EQ(static_cast<const void*>(&next), component_memory);
    EXPECT_FALSE(old);
    EXPECT_EQ(next.label, "r");
    EXPECT_EQ(next.health, 10);
    EXPECT_EQ(next.frames, 0);
    EXPECT_EQ(b.name(), "B");
    EXPECT_EQ(b.components().size(), 1u);

    Ref<SceneObject> tpl = world.load_template("fx/Flame");
    Ref<SceneObject> first = world.instantiate(tpl);
    const SceneObject* copy_memory = first.get();
    world.add<Pointer>(*first);
    world.remove(*first);
    world.step();
    Ref<SceneObject> again = world.instantiate(tpl);
    EXPECT_EQ(again.get(), copy_memory);
    EXPECT_EQ(again->get_component<Pointer>(), nullptr);
    EXPECT_EQ(again->components().size(), tpl->components().size());
}

// A copy whose component went in play (an enemy's hit points leave before its object does)
// is kept too: the next copy is made in its memory, with that component made anew.
TEST_F(CopyPool, ACopyThatLostAComponentInPlayIsKeptAndMadeWhole) {
    testing::World world(options_for(assets));
    Ref<SceneObject> tpl = world.load_template("fx/Spark");
    Ref<SceneObject> first = world.instantiate(tpl);
    const SceneObject* memory = first.get();
    world.step();
    world.remove(*first->get_component<Recorder>());
    world.step();
    ASSERT_EQ(first->get_component<Recorder>(), nullptr);
    world.remove(*first);
    world.step();

    Ref<SceneObject> again = world.instantiate(tpl);
    EXPECT_EQ(again.get(), memory);
    ASSERT_EQ(again->components().size(), 1u);
    auto* r = again->get_component<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->health, 7);
    EXPECT_EQ(r->label, "spark");
    EXPECT_EQ(r->target.get(), again->transform().find("Tip"));
    EXPECT_EQ(again->transform().find("Tip")->get_component<Pointer>()->recorder.get(), r);
}

struct Change {
    const char* name;
    std::function<void(testing::World&, SceneObject& copy)> on_copy;  // in its first life
    std::function<void(SceneObject& tpl)> on_template;                // before the next copy
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class CopyPoolChanges : public CopyPool, public ::testing::WithParamInterface<Change> {
protected:
    // The next copy, alone in its world once everything else is gone.
    Ref<SceneObject> next_copy(testing::World& world, bool after_a_first_life) {
        Ref<SceneObject> tpl = world.load_template("fx/Spark");
        if (after_a_first_life) {
            Ref<SceneObject> first = world.instantiate(tpl, {5, 0, 0}, identity_rotation());
            wear(world, *first);
            if (GetParam().on_copy) GetParam().on_copy(world, *first);
            world.remove(*first);
            world.step();
        }
        if (GetParam().on_template) GetParam().on_template(*tpl);
        Ref<SceneObject> copy = world.instantiate(tpl, {1, 2, 3}, turn);
        for (SceneObject* root : std::vector<SceneObject*>(world.roots()))
            if (root != copy.get()) world.remove(*root);
        world.step();
        return copy;
    }
};

// Whatever happened to the first copy or to the template, the next copy is what the
// template makes now.
TEST_P(CopyPoolChanges, TheNextCopyIsWhatTheTemplateMakesNow) {
    testing::World world(options_for(assets));
    Ref<SceneObject> copy = next_copy(world, true);
    testing::World fresh(options_for(assets));
    Ref<SceneObject> made = next_copy(fresh, false);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(made);
    EXPECT_EQ(world.dump(), fresh.dump());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyPoolChanges,
    ::testing::Values(
        Change{"ComponentAdded", [](testing::World& w, SceneObject& c) { w.add<Pointer>(c); }, {}},
        Change{"ComponentRemoved",
               [](testing::World& w, SceneObject& c) {
                   w.remove(*c.transform().find("Tip")->get_component<Pointer>());
                   w.step();
               },
               {}},
        Change{"ChildTakenOut",
               [](testing::World&, SceneObject& c) { c.transform().find("Tip")->transform().set_parent(nullptr); }, {}},
        Change{"ChildAdded", [](testing::World& w, SceneObject& c) { w.create("Extra", &c); }, {}},
        Change{"FlameOfAnotherTemplateParented",
               [](testing::World& w, SceneObject& c) {
                   w.instantiate(w.load_template("fx/Flame"), &c);
               },
               {}},
        Change{"TemplateFieldChanged", {}, [](SceneObject& t) { t.get_component<Recorder>()->health = 99; }},
        Change{"TemplateComponentAdded", {}, [](SceneObject& t) { t.add_component<Pointer>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy parented to another copy that goes is kept on its own, and so is the other once
// the stray child has left it.
TEST_F(CopyPool, ACopyInsideAnotherCopyIsKeptOnItsOwn) {
    testing::World world(options_for(assets));
    Ref<SceneObject> spark = world.instantiate(world.load_template("fx/Spark"));
    Ref<SceneObject> flame = world.instantiate(world.load_template("fx/Flame"), spark.get());
    const SceneObject* flame_memory = flame.get();
    world.step();
    world.remove(*spark);
    world.step();
    EXPECT_FALSE(flame);
    Ref<SceneObject> again = world.instantiate(world.load_template("fx/Flame"));
    EXPECT_EQ(again.get(), flame_memory);
    EXPECT_EQ(again->transform().parent(), nullptr);
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.object_count(), 1u);
}

}  // namespace
}  // namespace engine::test
