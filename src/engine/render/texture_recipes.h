#pragma once
// Textures drawn at load from small JSON recipes (assets/textures/*.json):
//
//   {"width": 128, "height": 128,                 1..4096
//    "filter": "bilinear" | "point",  "wrap": "clamp" | "repeat",  "mipmaps": false,
//    "background": [0, 0, 0, 0],                  optional, transparent by default
//    "layers": [ {"shape": "ring", "radius": 0.5, "thickness": 0.08}, ... ]}
//
// Layers are drawn in order over the background with anti-aliased edges. Positions
// (center, from, to, rect x/y/w/h) are fractions of the width and height from the top
// left; lengths (radius, thickness, corner_radius, border) are fractions of the
// smaller side. Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb[aa]".
//
//   solid     color
//   gradient  from, to, direction: "vertical" (top to bottom) | "horizontal" | "radial"
//   circle    center [0.5, 0.5], radius, color
//   ring      center, radius (outer edge), thickness, color
//   rect      rect [0, 0, 1, 1], corner_radius 0, color (fill, optional),
//             border (width, optional), border_color; a fill or a border is required
//   line      from, to, thickness, color (round ends)
//   arrow_up  rect, shaft_width 0.35 (of the rect's width), head_length 0.5 (of its
//             height), color
//   checker   cells (squares across), color, color2
//   noise     seed, scale (cells across), color, color2 (smooth value noise)
//
// `color` defaults to white where it is optional. Parsing is strict: an unknown key,
// a missing one or a value of the wrong type or range fails with a LoadError naming
// the recipe and the JSON path, e.g. "ring.json: layers[0].radius: expected a number".
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/texture.h"

namespace engine::render {

Texture draw_texture_recipe(const nlohmann::json& recipe, const std::string& source);
// Reads and draws a recipe file.
Texture load_texture_recipe(const std::string& path);

}  // namespace engine::render
