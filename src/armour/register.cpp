// Enemy tanks, launchers, turrets and naval guns.
#include "engine/registry.h"

namespace armour {

void register_components() {}

}  // namespace armour
