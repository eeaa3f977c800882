/*
 * Registers the control components with the engine's registry, each type under a string name, so
 * that they can be made from that name. The virtual input controls come first, then joysticks and
 * other input, target picking, cameras and the plain holders. A new component needs both its
 * header in the list above and a line in register_components.
 */
#include "controls/AccelerometerInput.h"
#include "controls/Buttonleft.h"
#include "controls/CameraFollow.h"
#include "controls/CameraShake.h"
#include "controls/ChatrMouseDown.h"
#include "controls/FloatingPlayer2DController.h"
#include "controls/FollowRotate.h"
#include "controls/JoyStickNew.h"
#include "controls/JoystickCircle.h"
#include "controls/JoystickMovement.h"
#include "controls/LookAtCam.h"
#include "controls/MouseLook_Ov.h"
#include "controls/MultiTouchOv.h"
#include "controls/RandomEnemySelection.h"
#include "controls/RotateByMouse.h"
#include "controls/SelectByMouse.h"
#include "controls/TouchInput.h"
#include "controls/TouchInputNew.h"
#include "controls/TouchSelectedEnemy.h"
#include "controls/keepPosition.h"
#include "controls/mousedown.h"
#include "controls/zoom.h"
#include "engine/registry.h"
#include "platform/virtual_input.h"

namespace controls {

// The strings repeat the class names letter for letter, odd spellings and lower-case initials
// included; renaming a class should leave its string alone, or data that refers to the old name no
// longer matches.
void register_components() {
    using engine::registry;
    // The on-screen controls that feed the virtual axes and buttons read here.
    platform::register_virtual_input();

    // Joysticks, drag, mouse and tilt input.
    registry().add<JoystickCircle>("JoystickCircle");
    registry().add<JoystickMovement>("JoystickMovement");
    registry().add<JoyStickNew>("JoyStickNew");
    registry().add<TouchInput>("TouchInput");
    registry().add<TouchInputNew>("TouchInputNew");
    registry().add<MouseLook_Ov>("MouseLook_Ov");
    registry().add<RotateByMouse>("RotateByMouse");
    registry().add<AccelerometerInput>("AccelerometerInput");
    registry().add<MultiTouchOv>("MultiTouchOv");
    registry().add<FloatingPlayer2DController>("FloatingPlayer2DController");

    // Taps that pick targets for the friendly units.
    registry().add<SelectByMouse>("SelectByMouse");
    registry().add<RandomEnemySelection>("RandomEnemySelection");
    registry().add<TouchSelectedEnemy>("TouchSelectedEnemy");
    registry().add<mousedown>("mousedown");
    registry().add<ChatrMouseDown>("ChatrMouseDown");
    registry().add<Buttonleft>("Buttonleft");

    // Cameras.
    registry().add<zoom>("zoom");
    registry().add<CameraShake>("CameraShake");
    registry().add<CameraFollow>("CameraFollow");
    // This type has no header of its own in the include list, so look for it beside a related
    // camera class before adding an include.
    registry().add<CameraFollowWithTag>("CameraFollowWithTag");
    registry().add<FollowRotate>("FollowRotate");
    registry().add<LookAtCam>("LookAtCam");
    registry().add<LookAtMe>("LookAtMe");
    registry().add<LookAtWithTag>("LookAtWithTag");

    // Holders the scenes carry.
    registry().add<keepPosition>("keepPosition");
    // Declared in keepPosition.h together with the class above, so that one include serves both
    // lines.
    registry().add<LookatWithNoise>("LookatWithNoise");
}

}  // namespace controls
