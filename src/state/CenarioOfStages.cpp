/*
 * Drives the stage description panel. StartTyping and NextStage both end in show_stage, which
 * reads the stage's lock from the store once, sets the title and the start button from it, and
 * then starts the typing routine. Callers pass stage numbers from 1, while currentStage holds the
 * index, one lower. The handle of the running routine is kept, so picking another stage ends the
 * old text before the new one begins.
 */
#include "state/CenarioOfStages.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "state/PauseManagerOrvel.h"
#include "state/keys.h"
#include "state/widgets.h"

namespace state {
namespace {

// Bytes in the UTF-8 sequence that starts with `lead` (1 for stray bytes).
size_t sequence_length(unsigned char lead) {
    // The tests run from the longest form down because each threshold also admits the longer ones:
    // 0xD9 fails the first two, passes 0xC0 and gives 2.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void CenarioOfStages::on_start() { start_button_ = world().find("Btn_startLevel"); }

void CenarioOfStages::StartTyping(int stage) {
    if (stage < 1 || stage > keys::StageCount) {
        engine::log_warning("StartTyping: no stage " + std::to_string(stage));
        return;
    }
    // The source ignores the listener's pause, so the typing sound is heard even while the game's
    // audio is paused.
    if (!audioSource) {
        auto& source = world().add<engine::AudioSource>(object());
        source.play_on_awake = false;
        source.ignore_listener_pause = true;
        audioSource = &source;
    }
    show_stage(stage);
    if (LastUnlockedStageBtnAnimator* pulse = lastUnlockedAnimator.get()) pulse->AnimateLastUnlocked();
}

// "بعدی" moves the whole panel on: title, text, lock and start button describe one stage.
void CenarioOfStages::NextStage() {
    const int count = std::min(static_cast<int>(CenarioString.size()), keys::StageCount);
    if (count == 0) return;
    // currentStage is an index, so the following stage number is currentStage + 2. With a count of
    // 28, index 4 (stage 5) leads to 6, and index 27 wraps to 1.
    show_stage(currentStage + 1 >= count || currentStage < 0 ? 1 : currentStage + 2);
}

void CenarioOfStages::show_stage(int stage) {
    currentStage = stage - 1;
    displayText = get_component<platform::RtlText>();
    ui::show(Title.get(), "مرحله " + std::to_string(stage));
    // One reading of the lock decides both the start button and the text.
    const bool locked = world().store().get_string(keys::stage(stage)) == keys::Locked;
    // Looked up again when the reference is empty, for instance when the button was not found in
    // on_start.
    if (!start_button_) start_button_ = world().find("Btn_startLevel");
    engine::SceneObject* start = start_button_.get();
    // A locked stage leaves LevelToLoad at its earlier value; the button is made unpressable below
    // instead.
    if (!locked)
        if (auto* loader = start ? start->get_component<PauseManagerOrvel>() : nullptr)
            loader->LevelToLoad = "Stage" + std::to_string(stage);
    ui::set_pressable(ui::button_on(start), !locked);

    // Two live routines would overwrite each other's text, so the old one stops first.
    stop_routine(typing_);
    const auto index = static_cast<size_t>(currentStage);
    std::string text = locked ? LockedMessage : index < CenarioString.size() ? CenarioString[index] : std::string();
    typing_ = start_routine(type(std::move(text)));
}

// The text is taken by value because the routine goes on after show_stage has returned.
engine::Routine CenarioOfStages::type(std::string text) {
    platform::RtlText* shown = displayText.get();
    if (shown) shown->set_text("");
    if (engine::AudioSource* source = audioSource.get(); source && !typeSound.empty())
        source->play_one_shot(typeSound, volume);
    for (size_t end = 0; end < text.size();) {
        // Moves past one whole character, so a cut never falls inside a sequence; the min covers
        // text that ends in a broken one.
        end = std::min(text.size(), end + sequence_length(static_cast<unsigned char>(text[end])));
        // The reference is read again after each wait, since the text object may have gone
        // meanwhile.
        if ((shown = displayText.get())) shown->set_text(std::string_view(text).substr(0, end));
        co_await engine::wait_real_seconds(typingSpeed);
    }
}

void CenarioOfStages::describe(engine::Describe<CenarioOfStages>& d) {
    d.field("lastUnlockedAnimator", &CenarioOfStages::lastUnlockedAnimator)
        .field("CenarioString", &CenarioOfStages::CenarioString)
        .field("displayText", &CenarioOfStages::displayText)
        .field("typingSpeed", &CenarioOfStages::typingSpeed)
        .field("typeSound", &CenarioOfStages::typeSound)
        .field("volume", &CenarioOfStages::volume)
        .field("Title", &CenarioOfStages::Title)
        .field("cenarioIndex", &CenarioOfStages::cenarioIndex)
        .field("descriptionstr", &CenarioOfStages::descriptionstr)
        .field("currentStage", &CenarioOfStages::currentStage)
        .op("StartTyping", &CenarioOfStages::StartTyping)
        .op("NextStage", &CenarioOfStages::NextStage);
}

}  // namespace state
