#pragma once
// The description panel of the 28-stage list: types the picked stage's briefing and arms
// the start button "Btn_startLevel".
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/describe.h"
#include "platform/RtlText.h"
#include "state/LastUnlockedStageBtnAnimator.h"

namespace state {

class CenarioOfStages : public engine::Component {
public:
    static constexpr const char* LockedMessage =
        "این مرحله قفل شده است برای بازشدن این مرحله باید سایر مراحل قبلی را با موفقیت انجام دهید و یا از "
        "گزینه بازکردن مراحل در قسمت تجهیزات استفاده کنید";

    engine::Ref<LastUnlockedStageBtnAnimator> lastUnlockedAnimator;
    std::vector<std::string> CenarioString;  // stage N at index N - 1
    engine::Ref<platform::RtlText> displayText;
    float typingSpeed = 0.05f;  // real seconds per character
    engine::ClipRef typeSound;
    float volume = 1;
    engine::Ref<engine::AudioSource> audioSource;  // made on the first press, then reused
    engine::Ref<engine::SceneObject> Title;
    int cenarioIndex = 0;
    std::string descriptionstr;
    int currentStage = 0;

    void on_start();
    void StartTyping(int stage);
    void NextStage();

    static void describe(engine::Describe<CenarioOfStages>& d);

private:
    void show_stage(int stage);  // 1 to 28: title, lock, start button and the typed text
    engine::Routine type(std::string text);
    engine::RoutineHandle typing_;
    engine::Ref<engine::SceneObject> start_button_;
};

}  // namespace state
