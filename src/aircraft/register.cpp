// Enemy fighters, bombers and helicopters, their spawners, and the player's aircraft.
#include "engine/registry.h"

namespace aircraft {

void register_components() {}

}  // namespace aircraft
