#pragma once
// A video clip made here, not filmed: drawn stills on a timeline, each fading in and out
// and slowly zooming, over a background colour (assets/videos/<name>.json):
//
//   {"duration": 3.0,                        seconds of playback, above 0
//    "background": [0, 0, 0, 1],              optional, opaque black by default
//    "stills": [{"texture": "intro_card",     a recipe in assets/textures/
//                "from": 0, "to": 3,          seconds, within the duration, from < to
//                "fade_in": 0.6, "fade_out": 0.6,   seconds, optional (0)
//                "scale_from": 1, "scale_to": 1.1}]}  of the fitted size, optional (1)
//
// Reading is strict: an unknown key, a value out of range or a still past the end fails
// with a LoadError naming the file and the JSON path.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/gui/gui_types.h"

namespace engine {

struct VideoStill {
    std::string texture;
    float from = 0, to = 0;           // seconds
    float fade_in = 0, fade_out = 0;  // seconds
    float scale_from = 1, scale_to = 1;
};

// How one still shows at a moment: `alpha` 0 when it does not.
struct StillFrame {
    float alpha = 0;
    float scale = 1;
};

struct VideoClip {
    std::string name;
    float duration = 0;  // seconds
    Color background{0, 0, 0, 1};
    std::vector<VideoStill> stills;

    StillFrame frame(const VideoStill& still, double time) const;
};

VideoClip parse_video_clip(const nlohmann::json& j, std::string name, const std::string& source);
VideoClip load_video_clip(const std::string& file, std::string name);

}  // namespace engine
