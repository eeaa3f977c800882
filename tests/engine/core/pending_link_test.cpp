// Links to pieces not built yet: they reach a registered piece by its names, do nothing
// when it is missing, and log each missing type, field or operation once.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/log.h"
#include "engine/pending_link.h"
#include "test_components.h"

namespace engine::test {
namespace {

using Kind = PendingLink::Kind;

class PendingLinks : public ::testing::Test {
protected:
    void SetUp() override { register_test_components(); }
    // Counts lines, not occurrences: a line holding the text twice still adds one.
    size_t lines_with(std::string_view text) const {
        size_t n = 0;
        for (const std::string& l : log.lines) n += l.find(text) != std::string::npos;
        return n;
    }
    testing::World world;
    // Declared after the world, so it is constructed after it and destroyed before it.
    LogCapture log;
};

TEST_F(PendingLinks, ARegisteredPieceIsReachedByItsNames) {
    // A link names the component type, its member, the kind of member and the source folder the
    // piece is due with; the folder ends up in the log line.
    static constexpr PendingLink health{"Recorder", "health", Kind::Field, "core"};
    static constexpr PendingLink hit{"Recorder", "Hit", Kind::Operation, "core"};
    SceneObject& o = world.create("Target");
    SceneObject& child = world.create("Child");
    child.transform().set_parent(&o);
    auto& r = world.add<Recorder>(child);

    EXPECT_EQ(pending_component(o, health), nullptr);  // not on the object itself: no error
    // The Recorder sits on the child, so only the search below the object finds it. Setting 7 and
    // then hitting for 2 leaves 5, which shows that both links reached the same component.
    Component* c = pending_component_below(o, health);
    ASSERT_EQ(c, &r);
    EXPECT_TRUE(pending_set(*c, health, 7));
    EXPECT_TRUE(pending_invoke(*c, hit, 2));
    EXPECT_EQ(r.health, 5);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(PendingLinks, EachMissingTypeFieldOrOperationIsLoggedOnceAndChangesNothing) {
    static constexpr PendingLink gone_a{"PieceNobodyBuiltA", "target", Kind::Field, "infantry"};
    static constexpr PendingLink gone_b{"PieceNobodyBuiltA", "Start_fire", Kind::Operation, "infantry"};
    static constexpr PendingLink no_field{"Recorder", "HasBeenFree", Kind::Field, "missiles"};
    static constexpr PendingLink no_op{"Recorder", "Fire_missile", Kind::Operation, "missiles"};
    // The field exists; what fails is the value, a string offered to a number. It is logged under
    // the field's name like a missing one.
    static constexpr PendingLink wrong_value{"Recorder", "health", Kind::Field, "core"};
    SceneObject& o = world.create("Target");
    auto& r = world.add<Recorder>(o);

    // Three rounds, so that a second line for the same link would show in the counts below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pending_component(o, gone_a), nullptr);
        EXPECT_EQ(pending_component_below(o, gone_b), nullptr);
        // The last argument is the fallback, handed back when the field is missing.
        EXPECT_TRUE(pending_bool(r, no_field, true));
        EXPECT_FALSE(pending_set(r, no_field, true));
        EXPECT_FALSE(pending_invoke(r, no_op));
        EXPECT_FALSE(pending_set(r, wrong_value, std::string("many")));
    }
    EXPECT_EQ(r.health, 10);
    EXPECT_EQ(r.received, 0);
    // One line for the missing type, whichever of its links asked.
    EXPECT_EQ(lines_with("PieceNobodyBuiltA"), 1u);
    EXPECT_EQ(lines_with("link to PieceNobodyBuiltA (due with src/infantry)"), 1u);
    EXPECT_EQ(lines_with("Recorder.HasBeenFree"), 1u);
    EXPECT_EQ(lines_with("Recorder.Fire_missile"), 1u);
    EXPECT_EQ(lines_with("Recorder.health"), 1u);
    // One line for the missing type, two for the missing members and one for the wrong value.
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(PendingLinks, ALinkOnlyItsClassCanTakeIsLoggedWhenThePieceIsThere) {
    static constexpr PendingLink vector_field{"Recorder", "speed_vector", Kind::Field, "environment"};
    // A different type name from the test above, so this count does not depend on whether that
    // test ran first.
    static constexpr PendingLink not_built{"PieceNobodyBuiltB", "rotationDirection", Kind::Field, "environment"};
    SceneObject& bare = world.create("Bare");
    SceneObject& with = world.create("With");
    world.add<Recorder>(with);

    pending_unbuilt(bare, vector_field);  // no piece: nothing to hand over
    EXPECT_TRUE(log.lines.empty());
    pending_unbuilt(with, vector_field);
    pending_unbuilt(with, vector_field);
    EXPECT_EQ(lines_with("Recorder.speed_vector"), 1u);
    // The object is as bare as before, but now the type itself is unknown, and that is logged even
    // with no piece present.
    pending_unbuilt(bare, not_built);
    EXPECT_EQ(lines_with("PieceNobodyBuiltB"), 1u);
}

}  // namespace
}  // namespace engine::test
