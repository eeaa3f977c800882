/*
 * Turns drawn pixels into an Image and saves it as PNG. render_offscreen_png runs the whole path:
 * make a context, let the callback fill a frame, draw it into the context's framebuffer, read the
 * pixels back and encode them. After the read the image is plain CPU memory, so encoding needs no
 * GL.
 */
#include "engine/render/screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <exception>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"

namespace engine::render {

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0, 0, 0, 0};
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // The fields are public, so rgba can be shorter than width and height claim; the pixel's last
    // byte is checked before it is read.
    if (at + 3 >= rgba.size()) return Color{0, 0, 0, 0};
    return Color{rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f,
                 rgba[at + 3] / 255.0f};
}

Image read_pixels(unsigned framebuffer, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    image.rgba.resize(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // Puts back GL's default packing for other readbacks. The read framebuffer binding is left on
    // `framebuffer`.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's rows run bottom up.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends inwards: with height 5, rows 0 and 4, then 1 and 3, while row 2
    // stays put.
    for (size_t top = 0, bottom = static_cast<size_t>(height) - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image.rgba.data() + top * row;
        uint8_t* b = image.rgba.data() + bottom * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

bool write_png(const std::string& path, const Image& image, std::string& error) {
    const size_t expected = static_cast<size_t>(std::max(image.width, 0)) *
                            static_cast<size_t>(std::max(image.height, 0)) * 4;
    // stb reads width * 4 * height bytes from a bare pointer, so the buffer has to match the size
    // before the call.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        error = "cannot write " + path + ": the image is empty or its pixels do not match its size";
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool render_offscreen_png(const std::string& path, int width, int height,
                          const std::function<void(RenderFrame&)>& fill, std::string& error) {
    auto context = OffscreenContext::create(width, height, error);
    if (!context) return false;
    Image image;
    try {
        // Declared inside the try block, so the renderer is destroyed while the context still
        // exists, also when `fill` or the drawing throws.
        GlRenderer renderer;
        RenderFrame frame;
        fill(frame);
        renderer.render(frame, context->width(), context->height(), context->framebuffer());
        image = read_pixels(context->framebuffer(), context->width(), context->height());
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return write_png(path, image, error);
}

}  // namespace engine::render
