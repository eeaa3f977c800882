// The helicopters' guns, launchers and fire commander, the decorative rotors and orbits,
// and the player's aircraft controls.
#include "aircraft/Altitude_Player.h"
#include "aircraft/FightZone.h"
#include "aircraft/HeliDefence.h"
#include "aircraft/HeliRocketLauncher.h"
#include "aircraft/HelicopterCode.h"
#include "aircraft/HelicopterRandomShooter.h"
#include "aircraft/MoveJet.h"
#include "aircraft/PlaneController.h"
#include "aircraft/PlaneRotate.h"
#include "aircraft/heli_rotators.h"
#include "aircraft/register.h"
#include "engine/registry.h"

namespace aircraft {

// Pairs each component type with a name written out as a string. The string does not follow the
// type, so renaming a class leaves its registered name unchanged until this list is edited too.
// register_components calls this after register_jets.
void register_helicopters() {
    using engine::registry;
    registry().add<HelicopterCode>("HelicopterCode");
    registry().add<FightZone>("FightZone");
    registry().add<HeliDefence>("HeliDefence");
    registry().add<HeliRocketLauncher>("HeliRocketLauncher");
    registry().add<HelicopterRandomShooter>("HelicopterRandomShooter");
    // This type and the next three share heli_rotators.h. Including the header registers nothing,
    // so another component added there needs its own line here.
    registry().add<RotateHeliInLevel0>("RotateHeliInLevel0");
    registry().add<RotateHeliInLevel5>("RotateHeliInLevel5");
    registry().add<RotateAbramInGraphic>("RotateAbramInGraphic");
    registry().add<RotateHeliBall>("RotateHeliBall");
    registry().add<Altitude_Player>("Altitude_Player");
    registry().add<PlaneController>("PlaneController");
    registry().add<MoveJet>("MoveJet");
    registry().add<PlaneRotate>("PlaneRotate");
    // Has no include under its own name; the type comes in through one of the headers above.
    registry().add<PlaneRotateBySensor>("PlaneRotateBySensor");
}

}  // namespace aircraft
