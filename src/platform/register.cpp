#include "engine/registry.h"
#include "platform/RtlText.h"

namespace platform {

void register_components() { engine::registry().add<RtlText>("RtlText"); }

}  // namespace platform
