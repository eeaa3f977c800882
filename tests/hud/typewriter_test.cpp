// Typewriter texts, the credits' scroll, the opening flight's title, the tutorial's help
// hidden at start and the timed activations that show it.
#include "engine/physics/components/collider.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "hud/EnableWithDelay.h"
#include "hud/FarsiWriter.h"
#include "hud/ScrollSazandegan.h"
#include "hud/ShowTextInBesmeAllah.h"
#include "hud/coments_level_demo.h"
#include "hud/farsiWriterWithSound.h"
#include "hud/farsiWriterWithSound2.h"
#include "hud/farsiWriterWithSound3.h"
#include "hud_fixture.h"
#include "platform/RtlText.h"
#include "platform/text/utf8.h"

namespace hud::test {
namespace {

// Forty Persian letters (two bytes each), so a cut inside a letter would show.
const std::string kForty = [] {
    std::string s;
    // Five letters, eight times over: 40 letters in 80 bytes.
    for (int i = 0; i < 8; ++i) s += "سپرها";
    return s;
}();

// Counts code points rather than bytes; size() on the UTF-8 string would give 80 for kForty, not
// 40.
size_t letters(const std::string& s) { return platform::text::utf8_to_utf32(s).size(); }
// Relies on the converter putting U+FFFD in place of a broken sequence, which is what a two-byte
// letter cut in half would give.
bool whole_letters(const std::string& s) { return platform::text::utf8_to_utf32(s).find(U'\uFFFD') == std::u32string::npos; }

// The fixture builds a label with a writer of the chosen type on the same object. The shown
// pointer follows the newest label, so now() reads the text of the last writer made, and a test
// that removes that label must make another before reading again.
class Typewriters : public HudTest {
protected:
    Typewriters() { add_clip("typing", 0.5f); }
    template <class T>
    T& writer(const std::string& text = {}) {
        // The label is added and given its text before the writer, because farsiWriterWithSound
        // types what its label already holds.
        engine::SceneObject& o = world.create("Text");
        shown = &world.add<platform::RtlText>(o);
        shown->set_text(text);
        return world.add<T>(o);
    }
    std::string now() const { return shown->text(); }
    platform::RtlText* shown = nullptr;
};

TEST_F(Typewriters, FortyLettersAtAFiftiethAreTypedInThreeSecondsPausedOrNot) {
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale == 0 ? "paused" : "running");
        world.time().set_scale(scale);
        auto& w = writer<farsiWriterWithSound>(kForty);
        w.waitTime = 1;
        w.typeSound = "typing";
        world.step();
        // The label is blanked as soon as the writer starts and stays enabled through the wait, so
        // the full text does not flash up first.
        EXPECT_EQ(now(), "");
        EXPECT_TRUE(shown->enabled());
        world.step_seconds(1.45f);  // ten letters typed by 1.45 s
        EXPECT_TRUE(whole_letters(now()));
        // After the one-second wait a letter comes every 0.05 s, from 1.00 to 1.45, which makes
        // ten. The last falls right on the sampled moment, hence the tolerance of one.
        EXPECT_NEAR(static_cast<double>(letters(now())), 10, 1);
        // This reaches 3.05 s; the fortieth letter is due at 1 + 39 * 0.05 = 2.95 s.
        world.step_seconds(1.6f);
        EXPECT_EQ(now(), kForty);
        // The finished label is removed before the next pass makes its own, also named "Text".
        world.remove(shown->object());
        world.step();
    }
    // One sound per run, heard in the pause too.
    const auto plays = audio_out().events(engine::AudioEventKind::Play, "typing");
    // Two runs, running and paused, give one play each; a sound per letter would give 80.
    EXPECT_EQ(plays.size(), 2u);
}

TEST_F(Typewriters, GameTimeTypingStopsInAPauseAndGoesOnAfter) {
    auto& w = writer<farsiWriterWithSound>(kForty);
    // With this off the writer follows the scaled game clock, so a scale of 0 must hold it.
    w.useRealtime = false;
    world.step_seconds(0.5f);
    const size_t before = letters(now());
    EXPECT_GT(before, 5u);
    world.time().set_scale(0);
    world.step_seconds(1);
    // A writer on real time would have finished in this second: about ten letters were typed, and
    // twenty more fall due each second.
    EXPECT_EQ(letters(now()), before);
    world.time().set_scale(1);
    world.step_seconds(2.5f);
    EXPECT_EQ(now(), kForty);
}

// A long frame brings every letter that fell due in it: the typing keeps to the clock.
TEST_F(Typewriters, SlowFramesDoNotSlowTheTyping) {
    auto& w = writer<farsiWriterWithSound>(kForty);
    w.typingSpeed = 0.03f;
    // One ordinary frame starts the writer, so the long frames that follow all count towards the
    // typing.
    world.step(1);
    world.step(10, 0.1f);  // one second in ten frames: letters 1 to 34 are due
    // The letters fall due at 0, 0.03 and so on to 0.99, which is 34. A writer limited to one
    // letter a frame would show about ten.
    EXPECT_NEAR(static_cast<double>(letters(now())), 34, 1);
    EXPECT_TRUE(whole_letters(now()));
}

TEST_F(Typewriters, StartTypingDuringARunTypesTheFullTextAgain) {
    auto& w = writer<farsiWriterWithSound>(kForty);
    world.step_seconds(0.5f);
    // The restart has to come in the middle of a run, when the label holds just a part of the
    // text; otherwise the check on the full text below would prove little.
    ASSERT_LT(letters(now()), 40u);
    w.StartTyping();
    world.step();
    EXPECT_LT(letters(now()), 3u) << "typing begins again";
    world.step_seconds(2.5f);
    EXPECT_EQ(now(), kForty) << "the first run's text, not the part typed when it was called";
    // And once finished, a call types it again.
    w.StartTyping();
    world.step_seconds(2.5f);
    EXPECT_EQ(now(), kForty);
}

TEST_F(Typewriters, StageTextHasItsLineEndsUnifiedAndWaitsLongerAfterALine) {
    auto& w = writer<farsiWriterWithSound2>();
    // Both the pair "\r\n" and the lone "\r" must come out as one "\n", which leaves seven
    // characters to type.
    w.stageText = "ab\r\ncd\re";
    w.typingSpeed = 0.1f;
    w.newLineExtraDelay = 0.5f;
    world.step();
    // a 0, b 0.1, \n 0.2, c 0.8 (after the line's extra half second), d 0.9, \n 1.0, e 1.6
    world.step_seconds(0.7f);
    EXPECT_EQ(now(), "ab\n");
    // About 1.2 s in: c, d and the second break have come, while e is held back until 1.6 by the
    // extra delay after the break.
    world.step_seconds(0.5f);
    EXPECT_EQ(now(), "ab\ncd\n");
    world.step_seconds(0.5f);
    EXPECT_EQ(now(), "ab\ncd\ne");
}

TEST_F(Typewriters, AnEmptyStageTextShowsNothingAndEndsAfterTheWait) {
    // The label starts with text of its own and stageText is left unset: the writer must clear the
    // label, not fall back on what it held.
    auto& w = writer<farsiWriterWithSound2>("left over");
    w.waitTime = 0.5f;
    w.typeSound = "typing";
    world.step_seconds(1);
    EXPECT_EQ(now(), "");
    EXPECT_TRUE(shown->enabled());
    // The sound belongs to the run, not to the letters, so it plays once even with nothing to
    // type.
    EXPECT_EQ(audio_out().events(engine::AudioEventKind::Play, "typing").size(), 1u);
}

TEST_F(Typewriters, TheTidierPutsEverySentenceOnItsOwnLine) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A break follows each full stop, and a run of breaks shrinks to one, so a stop that already
    // ends its line gains no empty line. Blanks go when they stand before a break, but stay when
    // they follow one.
    const Case cases[] = {
        {"a. b.\n\nc", "a.\n b.\nc"},          // the blank moves to the next line
        {"end.", "end.\n"},                     // a final full stop breaks too
        {"a.\r\n\r\nb", "a.\nb"},               // line ends unified, no empty line left
        {"a.  \nb. \nc", "a.\nb.\nc"},          // blanks before a break go
        {"pi 3.14", "pi 3.\n14"},               // a full stop in a number breaks as well
        {"x\n\n\ny", "x\ny"},                   // no empty lines anywhere
        {"a.\tb", "a.\n\tb"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The tidier is a static function of the text alone, so these cases need no writer and no
        // frames.
        EXPECT_EQ(farsiWriterWithSound3::AddSingleNewLineAfterDot(c.in), c.out);
    }
}

TEST_F(Typewriters, TheMakersMessageIsTypedOneSentenceALineWithoutSound) {
    auto& w = writer<farsiWriterWithSound3>();
    // At a thousandth of a second a letter, many letters fall due in one frame, and five seconds
    // cover the whole message.
    w.typingSpeed = 0.001f;
    // A sound is set on purpose: the last check shows that this writer does not play it.
    w.typeSound = "typing";
    world.step_seconds(5);
    const std::string text = now();
    EXPECT_EQ(text, farsiWriterWithSound3::AddSingleNewLineAfterDot(farsiWriterWithSound3::kMessage));
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_TRUE(audio_out().events(engine::AudioEventKind::Play, "typing").empty());
}

TEST_F(Typewriters, FarsiWriterShowsJoinedFormsInDisplayOrderOnAPlainLabel) {
    engine::SceneObject& plain = world.create("Plain");
    auto& label = world.add<engine::Text>(plain);
    // The text is stored in reading order with its base letters, which is what the converter
    // takes.
    label.text = "سلام";
    world.add<FarsiWriter>(plain);
    engine::SceneObject& rtl = world.create("Rtl");
    auto& shaped = world.add<platform::RtlText>(rtl);
    shaped.set_text("سلام");
    world.add<FarsiWriter>(rtl);
    // The four letters become three forms, since lam and alef join into one.
    world.step();
    // Meem alone, lam-alef final, seen initial: drawn left to right.
    EXPECT_EQ(platform::text::utf8_to_utf32(label.text), std::u32string({U'\uFEE1', U'\uFEFC', U'\uFEB3'}));
    EXPECT_EQ(shaped.text(), "سلام") << "a right-to-left text is not shaped twice";
    world.step(5);
    // Further frames must not convert the label again: a second pass would reverse the forms it
    // already holds.
    EXPECT_EQ(platform::text::utf8_to_utf32(label.text), std::u32string({U'\uFEE1', U'\uFEFC', U'\uFEB3'}));
}

TEST_F(Typewriters, TheCreditsScrollUpAndNeverStop) {
    engine::SceneObject& canvas = world.create("Canvas");
    world.add<engine::Canvas>(canvas);
    engine::SceneObject& credits = world.create("matn");
    credits.transform().set_parent(&canvas);
    auto& rect = world.add<engine::RectTransform>(credits);
    // The scroller sits on an object of its own and moves the one it refers to, not itself.
    world.add<ScrollSazandegan>(world.create("Scroller")).matnSazandegan = &credits;
    world.step_seconds(60);
    // 1200 units in 60 s is 20 a second; the tolerance of 2 units is a tenth of a second of
    // scrolling.
    EXPECT_NEAR(rect.anchored_position.y, 1200, 2);
}

TEST_F(Typewriters, TheTitleComesOnWhenThePlaneOrTheCameraFliesIn) {
    struct Case {
        const char* tag;
        bool shown;
    };
    for (const Case c : {Case{"Untagged", false}, Case{"PlaneBesmeAllah", true}, Case{"MainCamera", true}}) {
        SCOPED_TRACE(c.tag);
        engine::SceneObject& title = world.create("TextGroupBazi");
        auto& mesh = world.add<engine::MeshRenderer>(title);
        // The title starts hidden, so a pass with the wrong tag can be seen to leave it so. The
        // gate is handed no reference to it.
        mesh.set_enabled(false);
        engine::SceneObject& flyer = world.create("Flyer");
        flyer.set_tag(c.tag);
        auto& body = world.add<engine::SphereCollider>(flyer);
        auto& gate = world.add<ShowTextInBesmeAllah>(world.create("Gate"));
        world.step();
        // The trigger is called directly with the flyer's collider, so the result depends on the
        // tag and not on a simulated flight.
        gate.on_trigger_enter(body);
        EXPECT_EQ(mesh.enabled(), c.shown);
        // Without this the next pass would have two objects named "TextGroupBazi", and the gate
        // could raise the old one.
        world.remove(title);
        world.step();
    }
}

TEST_F(Typewriters, TheTutorialsHelpIsHiddenAtStartAndAMissingPieceIsSkipped) {
    std::vector<engine::Component*> parts;
    for (std::string_view name : coments_level_demo::kImages)
        parts.push_back(&world.add<engine::Image>(world.create(std::string(name))));
    // One text is left out, so the component has to pass over a missing name and still hide the
    // pieces that come after it in the list.
    for (std::string_view name : coments_level_demo::kTexts)
        if (name != "Text_edame2") parts.push_back(&world.add<platform::RtlText>(world.create(std::string(name))));
    // Added after the pieces, so that they exist when it starts.
    world.add<coments_level_demo>(world.create("Help"));
    world.step();
    // 22 names less the one left out; the count also keeps the loop below from passing on an empty
    // list.
    ASSERT_EQ(parts.size(), 21u);
    for (const engine::Component* c : parts) EXPECT_FALSE(c->enabled()) << c->name();
}

TEST_F(Typewriters, DelayedActivationsCountGameTime) {
    engine::SceneObject& holder = world.create("Holder");
    engine::SceneObject& made = world.create("Made");
    made.transform().set_parent(&holder);
    made.set_active(false);
    auto& make = world.add<DelayMake>(holder);
    make.child = &made;
    make.Delay = 1;
    engine::SceneObject& later = world.create("Later");
    later.set_active(false);
    auto& enable = world.add<EnableWithDelay>(world.create("Enabler"));
    enable.child = &later;
    enable.delay = 2;

    world.step_seconds(0.9f);
    EXPECT_FALSE(made.active_self());
    world.time().set_scale(0);
    // Five seconds would outlast both delays, 1 and 2, if they ran on real time.
    world.step_seconds(5);  // the pause holds both
    EXPECT_FALSE(made.active_self());
    EXPECT_FALSE(later.active_self());
    world.time().set_scale(1);
    // Game time is now 0.9 + 0.2 = 1.1 s: past the first delay of 1, short of the second of 2.
    world.step_seconds(0.2f);
    EXPECT_TRUE(made.active_self());
    // The child has to leave its parent before the holder is removed, or it would be removed along
    // with it.
    EXPECT_EQ(made.transform().parent(), nullptr) << "freed from its holder";
    EXPECT_EQ(world.find("Holder"), nullptr) << "the holder is gone";
    EXPECT_TRUE(world.find("Made"));
    EXPECT_FALSE(later.active_self());
    // Game time reaches 2.1 s, just past the second delay.
    world.step_seconds(1);
    EXPECT_TRUE(later.active_self());
    // The component alone goes: its object is still found by name.
    EXPECT_EQ(world.find("Enabler")->get_component<EnableWithDelay>(), nullptr) << "it removes itself";
}

}  // namespace
}  // namespace hud::test

namespace hud::test {
namespace {

// Where the player meets them: the about page types the message, the credits scroll.
TEST_F(Typewriters, TheAboutPageTypesTheMessageAndTheCreditsScroll) {
    world.load_scene_now("about_us");
    world.step();
    auto* message = world.object("Message").get_component<platform::RtlText>();
    world.step_seconds(2);
    const size_t early = letters(message->text());
    EXPECT_GT(early, 10u);
    world.step_seconds(30);
    EXPECT_EQ(message->text(), farsiWriterWithSound3::AddSingleNewLineAfterDot(farsiWriterWithSound3::kMessage));

    world.load_scene_now("sazandegan");
    world.step();
    auto* credits = world.object("matnSazandegan").get_component<engine::RectTransform>();
    // The scene places the credits where it likes, so the distance is measured from this starting
    // height and not from zero.
    const float y = credits->anchored_position.y;
    world.step_seconds(10);
    // 300 units in ten seconds is 30 a second, against 20 for the scroller built without a scene.
    EXPECT_NEAR(credits->anchored_position.y - y, 300, 3);
    EXPECT_NE(world.object("matnSazandegan").get_component<platform::RtlText>()->text().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace hud::test

namespace hud::test {
namespace {

// The splash's tagline is a plain label: it shows the converter's forms, nothing logical.
TEST_F(Typewriters, TheSplashTaglineShowsJoinedFormsInDrawingOrder) {
    world.load_scene_now("Splash");
    world.step();
    const std::u32string shown = platform::text::utf8_to_utf32(world.object("Tagline").get_component<engine::Text>()->text);
    // Calling front() on an empty string is undefined, so the test stops here if the label has no
    // text.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), U'\uFEAF') << "drawn from the left: the last word's last letter, a zain alone after reh";
    // The range spans the Arabic presentation forms; a letter left unconverted lies at U+0600 to
    // U+06FF and fails. The cast prints the failing character as a hexadecimal number.
    for (char32_t c : shown) EXPECT_TRUE(c == U' ' || (c >= 0xFB50 && c <= 0xFEFF)) << std::hex << int(c);
}

}  // namespace
}  // namespace hud::test
