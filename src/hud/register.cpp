/*
 * Adds the HUD's component classes to the engine's registry, each under a string that repeats its
 * class name letter for letter. The calls are grouped by use and none takes a result from another.
 * Some headers declare several of the classes, as button_effects.h does with three and
 * SoundOfBullet.h with two, so there are fewer includes than calls.
 */
#include "engine/registry.h"
#include "hud/AudioManager.h"
#include "hud/CheckAnimation.h"
#include "hud/CircleFillUI.h"
#include "hud/DeactivateTargetOnVideoEnd.h"
#include "hud/FPS_GUI.h"
#include "hud/GlobalButtonBeep.h"
#include "hud/EnableWithDelay.h"
#include "hud/EnemyIndicator.h"
#include "hud/FarsiWriter.h"
#include "hud/GraphicSetting.h"
#include "hud/MasterVolumeControl.h"
#include "hud/OrvelDrawRadar.h"
#include "hud/PreventSleep.h"
#include "hud/Purchased_Item_dialog.h"
#include "hud/Radar.h"
#include "hud/RightButtonAligner.h"
#include "hud/SafeAreaFitter.h"
#include "hud/ScrollSazandegan.h"
#include "hud/SetQualityGraphic.h"
#include "hud/ShineImageSweep.h"
#include "hud/ShowTextInBesmeAllah.h"
#include "hud/SoundOfBullet.h"
#include "hud/TargetIconHider.h"
#include "hud/VibrateSetting.h"
#include "hud/button_effects.h"
#include "hud/coments_level_demo.h"
#include "hud/farsiWriterWithSound.h"
#include "hud/farsiWriterWithSound2.h"
#include "hud/farsiWriterWithSound3.h"
#include "hud/getButtonCaption.h"
#include "hud/hudManage.h"
#include "hud/moveTextInGraphicSetting.h"
#include "hud/render_targets.h"
#include "hud/sound_helpers.h"
#include "hud/warningAudioBlinker.h"

namespace hud {

// A new component needs both its header above and a call here. The compiler does not check the
// string against the class, so renaming a class leaves the old string in place.
void register_components() {
    using engine::registry;
    // Radar and target indicators.
    registry().add<OrvelDrawRadar>("OrvelDrawRadar");
    registry().add<Radar>("Radar");
    registry().add<EnemyIndicator>("EnemyIndicator");
    registry().add<warningAudioBlinker>("warningAudioBlinker");
    registry().add<AudioManager>("AudioManager");
    // Small helpers of the stage HUD.
    registry().add<CircleFillUI>("CircleFillUI");
    // Its describe also names the operations "Hide" and "Show", so those strings have to stay in
    // step with the scenes that bind them.
    registry().add<TargetIconHider>("TargetIconHider");
    registry().add<hudManage>("hudManage");
    // Settings: quality, volume, vibration, screen sleep and the safe area.
    registry().add<GraphicSetting>("GraphicSetting");
    registry().add<testQuality>("testQuality");
    // Describes no fields: its only input is the stored "Quality" value.
    registry().add<SetQualityGraphic>("SetQualityGraphic");
    // The flag it switches sits in a service of the world, so several such toggles would share one
    // value.
    registry().add<VibrateSetting>("VibrateSetting");
    registry().add<MasterVolumeControl>("MasterVolumeControl");
    registry().add<PreventSleep>("PreventSleep");
    registry().add<SafeAreaFitter>("SafeAreaFitter");
    registry().add<moveTextInGraphicSetting>("moveTextInGraphicSetting");
    // Typewriter texts, credits and the tutorial's help.
    registry().add<farsiWriterWithSound>("farsiWriterWithSound");
    registry().add<farsiWriterWithSound2>("farsiWriterWithSound2");
    // Its text is built in, whereas farsiWriterWithSound reads its display and
    // farsiWriterWithSound2 takes the described field stageText.
    registry().add<farsiWriterWithSound3>("farsiWriterWithSound3");
    registry().add<FarsiWriter>("FarsiWriter");
    registry().add<ScrollSazandegan>("ScrollSazandegan");
    registry().add<ShowTextInBesmeAllah>("ShowTextInBesmeAllah");
    registry().add<coments_level_demo>("coments_level_demo");
    // Timed activation.
    registry().add<EnableWithDelay>("EnableWithDelay");
    registry().add<DelayMake>("DelayMake");
    registry().add<DeactivateTargetOnVideoEnd>("DeactivateTargetOnVideoEnd");
    registry().add<CheckAnimation>("CheckAnimation");
    // Button effects of the menus.
    registry().add<ButtonGlowPulse>("ButtonGlowPulse");
    registry().add<SoftScalePressRepeat>("SoftScalePressRepeat");
    registry().add<ShineImageSweep>("ShineImageSweep");
    // Like SoftScalePressRepeat, it answers a pointer press and also offers "Play" as an
    // operation.
    registry().add<ButtonPressAnimator>("ButtonPressAnimator");
    registry().add<GlobalButtonBeep>("GlobalButtonBeep");
    registry().add<EventTriggerListener>("EventTriggerListener");
    registry().add<RightButtonAligner>("RightButtonAligner");
    registry().add<getButtonCaption>("getButtonCaption");
    registry().add<Purchased_Item_dialog>("Purchased_Item_dialog");
    // Test scenes and special cameras.
    registry().add<FPS_GUI>("FPS_GUI");
    registry().add<textureRendererSizeMatcher>("textureRendererSizeMatcher");
    registry().add<getParent>("getParent");
    // A separate type from textureRendererSizeMatcher, though the names differ by only two
    // letters.
    registry().add<textureRenderSizeMatcher>("textureRenderSizeMatcher");
    // Sound helpers of the stages.
    registry().add<RandomAudioPlayer>("RandomAudioPlayer");
    registry().add<SoundOfBullet>("SoundOfBullet");
    // SoundOfBullet adds this one itself, to an object made at the near pass. Its rectangle is set
    // in code and is not among its described fields.
    registry().add<BulletGlass>("BulletGlass");
    registry().add<playAudioAfterTime>("playAudioAfterTime");
    registry().add<ShootAudio>("ShootAudio");
    registry().add<playAudioIfNear>("playAudioIfNear");
    registry().add<GetChild>("GetChild");
    registry().add<ChangeAnimaton>("ChangeAnimaton");
}

}  // namespace hud
