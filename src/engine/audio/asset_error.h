#pragma once
#include "engine/json_reader.h"

namespace engine {

// An asset (here a clip recipe) that cannot be made. Recipes are read by the strict JSON
// reader, so this is its error: callers add the file name, tests check the JSON path.
using AssetError = JsonError;

}  // namespace engine
