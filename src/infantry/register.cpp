// Soldiers, their shooters and spawners, and the glue of the stages fought on foot.
#include "engine/registry.h"

namespace infantry {

void register_components() {}

}  // namespace infantry
