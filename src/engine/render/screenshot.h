#pragma once
// Reading back what was drawn, and saving it as PNG.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math_types.h"
#include "engine/render/render_frame.h"

namespace engine::render {

// RGBA8 pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Colour at (x, y) from the top left; transparent black outside.
    Color pixel(int x, int y) const;
};

// The colour of `framebuffer` (0: the window's) as an image, rows flipped top first.
// Needs the context current; width and height are the framebuffer's size.
Image read_pixels(unsigned framebuffer, int width, int height);

// False with `error` set when the file cannot be written.
bool write_png(const std::string& path, const Image& image, std::string& error);

// Makes an offscreen context and a renderer, lets `fill` describe one frame, draws it
// and writes it to `path`. False with `error` when no context can be made or the file
// cannot be written. For repeated shots keep an OffscreenContext and a GlRenderer.
bool render_offscreen_png(const std::string& path, int width, int height,
                          const std::function<void(RenderFrame&)>& fill, std::string& error);

}  // namespace engine::render
