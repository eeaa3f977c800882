#pragma once
// Clip files (assets/animations/<name>.json):
//   {"length": 1, "wrap": "once" | "loop" | "ping_pong" | "clamp_forever",
//    "curves": [{"path": "Barrel", "property": "position.z", "interpolation": "smooth",
//                "keys": [[0, 0], [0.1, -0.2]]},
//               {"component": "Light", "field": "intensity", "keys": [[0, 1]]},
//               {"path": "Flash", "property": "active", "keys": [[0, true], [0.05, false]]}],
//    "events": [{"time": 0.1, "op": "Fire", "arg": 2}]}
// The length defaults to the last key or event time.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/clip.h"

namespace engine {

// Throws LoadError naming `file` and the JSON path of the first fault.
AnimationClip parse_clip(const nlohmann::json& j, std::string name, const std::string& file);
AnimationClip load_clip_file(const std::string& file, std::string name);

}  // namespace engine
