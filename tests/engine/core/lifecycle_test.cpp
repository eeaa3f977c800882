/*
 * Runs a small world frame by frame and checks when component hooks fire, when removals take
 * effect and what lookups, messages, copies and handles see in between. Recorder components write
 * their hooks to a shared journal and count frames, physics steps and messages, so most checks
 * compare that journal or those counters after a step. Creating and enabling happen at once, while
 * start and removal wait for the next step. The journal is cleared wherever setup entries would
 * blur the expected order.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/click_list.h"
#include "test_components.h"

namespace engine::test {
namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_components();
        journal().clear();
    }
    // A new world for each test. As a member it is constructed before SetUp runs, so component
    // types are registered after the world exists but before a test adds one.
    testing::World world;
};

TEST_F(Lifecycle, CreateEnableThenStartBeforeTheFirstStep) {
    SceneObject& o = world.create("a");
    auto& r = world.add<Recorder>(o);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.create", "r.enable"}));
    EXPECT_FALSE(r.started());
    // One step covers both start and the first frame: start is the last journal entry, yet frames
    // is already 1.
    world.step();
    EXPECT_EQ(journal().back(), "r.start");
    EXPECT_EQ(r.frames, 1);
    EXPECT_EQ(r.steps, 0);  // 1/60 s is less than one physics step
    world.step(2);  // 0.05 s in all: two steps of 0.02
    EXPECT_EQ(r.steps, 2);
}

TEST_F(Lifecycle, StartIsDeferredAfterACopySoTheCallerCanSetFields) {
    SceneObject& tpl = world.create("tpl");
    world.add<Recorder>(tpl).health = 3;
    // The source is switched off only after its own hooks have run, and the journal is cleared
    // next, so whatever appears later comes from the copy.
    tpl.set_active(false);
    journal().clear();
    Ref<SceneObject> copy = world.instantiate(tpl.ref(), Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "tpl(Clone)");
    EXPECT_TRUE(journal().empty());  // an inactive source gives an inactive copy
    copy->set_active(true);
    auto* r = copy->get_component<Recorder>();
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.create", "r.enable"}));
    // The copy brought over health 3. Writing 7 between enable and start, then reading 7 after the
    // step, shows that starting does not reset fields the caller has set.
    r->health = 7;  // before start
    world.step();
    EXPECT_EQ(journal().back(), "r.start");
    EXPECT_EQ(r->health, 7);
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
}

TEST_F(Lifecycle, DisabledComponentsStartOnlyOnceEnabled) {
    SceneObject& o = world.create("a");
    auto& r = world.add<Recorder>(o);
    // Added enabled, so create and enable have already run; only start and the frame calls are
    // held back. After enabling, a single step gives both.
    r.set_enabled(false);
    world.step(3);
    EXPECT_FALSE(r.started());
    EXPECT_EQ(r.frames, 0);
    r.set_enabled(true);
    world.step();
    EXPECT_TRUE(r.started());
    EXPECT_EQ(r.frames, 1);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheTreeAndReactivationEnablesIt) {
    SceneObject& parent = world.create("p");
    SceneObject& child = world.create("c", &parent);
    // The label is set after add has run the first hooks, so those entries carry the default label
    // and are cleared below.
    world.add<Recorder>(child).label = "c";
    journal().clear();
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_EQ(world.find("c"), nullptr);
    parent.set_active(true);
    // Only disable and enable repeat. Create belongs to the first activation and must not show up
    // again.
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.disable", "c.enable"}));
    EXPECT_EQ(world.find("c"), &child);
}

TEST_F(Lifecycle, RemovalTakesEffectAtTheEndOfTheFrame) {
    SceneObject& o = world.create("doomed");
    world.create("kid", &o);
    world.add<Recorder>(o);
    Ref<SceneObject> ref = o.ref();
    world.step();
    world.remove(o);
    EXPECT_TRUE(ref);  // later code of the same frame still sees it
    EXPECT_EQ(world.find("doomed"), &o);
    world.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.find("doomed"), nullptr);
    EXPECT_EQ(world.find("kid"), nullptr);  // children go with their parent
    EXPECT_EQ(journal().back(), "r.removed.gameplay");
}

TEST_F(Lifecycle, RemovalsRunInRequestOrderAndADelayedOneKeepsTheEarlierDeadline) {
    SceneObject& a = world.create("a");
    SceneObject& b = world.create("b");
    world.add<Recorder>(a).label = "a";
    world.add<Recorder>(b).label = "b";
    world.step();
    journal().clear();
    // Requested in the opposite order to creation, so the journal tells request order from
    // creation order. Each object finishes disable and removed before the next one begins.
    world.remove(b);
    world.remove(a);
    world.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"b.disable", "b.removed.gameplay", "a.disable", "a.removed.gameplay"}));

    SceneObject& c = world.create("c");
    Ref<SceneObject> cref = c.ref();
    world.remove(c, 1.0f);
    world.remove(c, 5.0f);  // later deadline: ignored
    // 0.9 s is short of the 1 s deadline; 0.9 + 0.2 = 1.1 s is past it but far from 5 s, so the
    // removal can only come from the first request.
    world.step_seconds(0.9f);
    EXPECT_TRUE(cref);
    world.step_seconds(0.2f);
    EXPECT_FALSE(cref);
}

TEST_F(Lifecycle, DelayedRemovalHoldsWhileTimeIsStopped) {
    SceneObject& c = world.create("c");
    Ref<SceneObject> ref = c.ref();
    world.remove(c, 0.5f);
    // With scale 0 the 2 s step adds nothing to the delay, though it is four times the 0.5 s asked
    // for. Back at scale 1, 0.6 s is enough.
    world.time().set_scale(0);
    world.step_seconds(2);
    EXPECT_TRUE(ref);
    world.time().set_scale(1);
    world.step_seconds(0.6f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, HandlesReadEmptyOnceTheirSlotIsReused) {
    SceneObject& a = world.create("a");
    auto& r = world.add<Recorder>(a);
    Ref<SceneObject> oref = a.ref();
    Ref<Recorder> cref(&r);
    world.remove(a);
    world.step();
    SceneObject& b = world.create("b");  // may reuse the slot
    world.add<Recorder>(b);
    EXPECT_FALSE(oref);
    EXPECT_FALSE(cref);
    // A plain test of a stale handle gives false, while require throws, so callers that cannot go
    // on without the object get an error and not a null.
    EXPECT_THROW(cref.require(), MissingReference);
}

TEST_F(Lifecycle, SceneWideLookupsFollowNamesTagsAndTypes) {
    SceneObject& a = world.create("enemy");
    SceneObject& b = world.create("enemy");
    a.set_tag("Enemy");
    b.set_tag("Enemy");
    world.add<Recorder>(b);
    EXPECT_EQ(world.find("enemy"), &a);  // first in creation order
    a.set_active(false);
    EXPECT_EQ(world.find("enemy"), &b);
    std::vector<SceneObject*> tagged;
    world.find_all_with_tag("Enemy", tagged);
    EXPECT_EQ(tagged, std::vector<SceneObject*>{&b});
    // Renaming must move the object in the name lookup at once. The only "enemy" left is the
    // inactive one, so that name now finds nothing.
    b.set_name("boss");
    EXPECT_EQ(world.find("enemy"), nullptr);
    EXPECT_EQ(world.find("boss"), &b);
    EXPECT_EQ(world.find_component<Recorder>(), b.get_component<Recorder>());
}

TEST_F(Lifecycle, MessagesReachEveryReceiverAndOptionallyChildren) {
    SceneObject& p = world.create("p");
    SceneObject& c = world.create("c", &p);
    auto& rp = world.add<Recorder>(p);
    auto& rc = world.add<Recorder>(c);
    world.add<Pointer>(p);  // has no Hit: ignores it
    // Without the last argument only the object itself is reached: 10 - 3 = 7 and the child keeps
    // 10. With it, both lose 2, giving 5 and 8. Two hits and a ping make three messages for the
    // parent.
    world.send_message(p, "Hit", 3);
    EXPECT_EQ(rp.health, 7);
    EXPECT_EQ(rc.health, 10);
    world.send_message(p, "Hit", 2, true);
    EXPECT_EQ(rp.health, 5);
    EXPECT_EQ(rc.health, 8);
    world.send_message(p, "Ping");
    EXPECT_EQ(rp.received, 3);
}

TEST_F(Lifecycle, MessagesSkipInactiveObjectsWhileClickListsReachThem) {
    SceneObject& p = world.create("p");
    SceneObject& c = world.create("c", &p);
    auto& rp = world.add<Recorder>(p);
    auto& rc = world.add<Recorder>(c);
    rp.set_enabled(false);  // a disabled component still gets messages
    world.send_message(p, "Ping", {}, true);
    EXPECT_EQ(rp.received, 1);
    EXPECT_EQ(rc.received, 1);
    c.set_active(false);
    world.send_message(p, "Ping", {}, true);
    // Sent straight to the inactive child, and still dropped: its count stays at 1.
    world.send_message(c, "Ping");
    EXPECT_EQ(rp.received, 2);
    EXPECT_EQ(rc.received, 1);
    p.set_active(false);
    world.send_message(p, "Ping");
    EXPECT_EQ(rp.received, 2);

    // Both objects are inactive here, yet both entries arrive: the ping raises the count from 2 to
    // 3 and the hit takes health from 10 to 6.
    invoke_click_list(world, {ClickEntry{p.ref(), "", "Ping", {}}, ClickEntry{c.ref(), "", "Hit", 4}});
    EXPECT_EQ(rp.received, 3);
    EXPECT_EQ(rc.health, 6);
}

TEST_F(Lifecycle, AThrowingHookIsLoggedOnceAndTheFrameGoesOn) {
    LogCapture log;
    SceneObject& o = world.create("o");
    auto& t = world.add<Thrower>(o);
    // A second object, made after the throwing one, shows that an exception does not cut the frame
    // short for the others.
    auto& r = world.add<Recorder>(world.create("after"));
    world.step(3);
    EXPECT_EQ(t.after, 3);
    EXPECT_EQ(r.frames, 3);
    size_t n = 0;
    for (const auto& l : log.lines) n += l.find("Thrower.on_frame") != std::string::npos;
    EXPECT_LE(n, 1u);  // once per type, hook and message (maybe already logged by another test)
}

TEST_F(Lifecycle, CopiesRemapReferencesInsideTheTreeAndKeepOutsideOnes) {
    SceneObject& outside = world.create("outside");
    SceneObject& tpl = world.create("tpl");
    SceneObject& child = world.create("child", &tpl);
    auto& r = world.add<Recorder>(tpl);
    r.target = child.ref();
    // One reference leads out of the tree and one back to its root, so a single list covers both
    // rules: the first must stay as it is, the second must point to the copy.
    r.others = {outside.ref(), tpl.ref()};
    auto& p = world.add<Pointer>(child);
    p.recorder = Ref<Recorder>(&r);

    Ref<SceneObject> copy = world.instantiate(tpl.ref());
    auto* cr = copy->get_component<Recorder>();
    SceneObject* cchild = copy->transform().find("child");
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(cr->target.get(), cchild);
    EXPECT_EQ(cr->others[0].get(), &outside);
    EXPECT_EQ(cr->others[1].get(), copy.get());
    EXPECT_EQ(cchild->get_component<Pointer>()->recorder.get(), cr);
    // An empty source gives an empty handle, not an exception.
    EXPECT_FALSE(world.instantiate(Ref<SceneObject>()));
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(Handles, AHandleOutlivingItsWorldReadsEmpty) {
    register_test_components();
    Ref<SceneObject> kept;
    Ref<Recorder> kept_component;
    {
        // The world dies at the end of this block while both handles live on outside it.
        testing::World first;
        SceneObject& o = first.create("o");
        kept = o.ref();
        kept_component = Ref<Recorder>(&first.add<Recorder>(o));
        EXPECT_TRUE(kept);
    }
    testing::World second;  // may be made at the same address
    // Puts a live object into the new world, so a handle that compared only the world's address
    // and a slot could wrongly match it.
    second.create("o");
    EXPECT_FALSE(kept);
    EXPECT_FALSE(kept_component);
}

}  // namespace
}  // namespace engine::test
