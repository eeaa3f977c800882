// Enemy fighters, bombers and helicopters, their spawners, and the player's aircraft.
#include "aircraft/register.h"
#include "aircraft/register_jets.h"
#include "engine/registry.h"

namespace aircraft {

void register_components() {
    register_jets();
    register_helicopters();
}

}  // namespace aircraft
