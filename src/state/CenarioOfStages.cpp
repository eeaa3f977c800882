#include "state/CenarioOfStages.h"

#include "engine/log.h"
#include "engine/world.h"
#include "state/PauseManagerOrvel.h"
#include "state/keys.h"
#include "state/widgets.h"

namespace state {
namespace {

// Bytes in the UTF-8 sequence that starts with `lead` (1 for stray bytes).
size_t sequence_length(unsigned char lead) {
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
    ui::show(Title.get(), "مرحله " + std::to_string(stage));
    if (!audioSource) {
        auto& source = world().add<engine::AudioSource>(object());
        source.play_on_awake = false;
        source.ignore_listener_pause = true;
        audioSource = &source;
    }
    currentStage = stage - 1;
    displayText = get_component<platform::RtlText>();

    if (!start_button_) start_button_ = world().find("Btn_startLevel");
    engine::SceneObject* start = start_button_.get();
    if (world().store().get_string(keys::stage(stage)) == keys::Locked) {
        ui::set_pressable(ui::button_on(start), false);
    } else {
        if (auto* loader = start ? start->get_component<PauseManagerOrvel>() : nullptr)
            loader->LevelToLoad = "Stage" + std::to_string(stage);
        ui::set_pressable(ui::button_on(start), true);
    }
    if (LastUnlockedStageBtnAnimator* pulse = lastUnlockedAnimator.get()) pulse->AnimateLastUnlocked();
    type_current();
}

void CenarioOfStages::NextStage() {
    if (CenarioString.empty()) return;
    currentStage = currentStage + 1 >= static_cast<int>(CenarioString.size()) || currentStage < 0 ? 0 : currentStage + 1;
    type_current();
}

void CenarioOfStages::type_current() {
    stop_routine(typing_);
    if (!displayText) displayText = get_component<platform::RtlText>();
    bool known = currentStage >= 0 && currentStage < static_cast<int>(CenarioString.size());
    std::string text = known ? CenarioString[static_cast<size_t>(currentStage)] : std::string();
    if (world().store().get_string(keys::stage(currentStage + 1)) == keys::Locked) text = LockedMessage;
    typing_ = start_routine(type(std::move(text)));
}

engine::Routine CenarioOfStages::type(std::string text) {
    platform::RtlText* shown = displayText.get();
    if (shown) shown->set_text("");
    if (engine::AudioSource* source = audioSource.get(); source && !typeSound.empty())
        source->play_one_shot(typeSound, volume);
    for (size_t end = 0; end < text.size();) {
        end = std::min(text.size(), end + sequence_length(static_cast<unsigned char>(text[end])));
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
