/*
 * Registers RtlText by name and indexes it as a Graphic.
 */
#include "engine/registry.h"
#include "platform/RtlText.h"

namespace platform {

void register_components() { engine::registry().add<RtlText>("RtlText").index_as<engine::Graphic>(); }

}  // namespace platform
