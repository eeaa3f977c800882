/*
 * Describes the smoke trail reference to the engine; no behaviour is added.
 */
#include "missiles/smoke.h"

namespace missiles {

void smoke::describe(engine::Describe<smoke>& d) { d.field("smokeOfMissile", &smoke::smokeOfMissile); }

}  // namespace missiles
