/*
 * Builds numbered store keys: 3 gives "stage3" and "NewLevel3Save".
 */
#include "state/keys.h"

namespace state::keys {

std::string stage(int n) { return "stage" + std::to_string(n); }
std::string new_level_save(int n) { return "NewLevel" + std::to_string(n) + "Save"; }

}  // namespace state::keys
