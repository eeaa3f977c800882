#include "environment/scalers.h"

#include <algorithm>
#include <cmath>

namespace environment {
namespace {

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void SinScale::on_frame() {
    const float u = std::clamp((std::sin(static_cast<float>(world().time().time()) * speed) + 1.0f) / 2.0f, 0.0f, 1.0f);
    transform().set_local_scale(a + (b - a) * u);
}

void scale::on_frame() {
    const float dt = world().time().delta();
    time += dt;
    // A scene value at or below 0 would divide by it: that step is skipped.
    if (time <= 3.0f && time > 0.0f) transform().set_local_scale(transform().local_scale() + engine::Vec3(dt / time));
}

void ScaleAndMove::on_frame() {
    const float dt = world().time().delta();
    t += dt;
    transform().set_local_scale(engine::Vec3(t * 5.0f));
    // The sink was written per frame at 60 frames a second; per second of play it is that x 60.
    if (t > 1.0f) transform().translate(engine::Vec3(0, -(t * 0.5f - 0.5f) * dt * 60.0f, 0));
}

void FadeOut::on_start() {
    auto texture = std::make_shared<engine::render::Texture>();
    texture->width = texture->height = 1;
    texture->pixels = {channel(startColor.r), channel(startColor.g), channel(startColor.b), channel(startColor.a)};
    blackTexture = std::move(texture);
}

void FadeOut::on_frame() {
    const float dt = world().time().delta();
    t += dt;
    if (t <= startFadeOut) return;
    // A fade of no length is over at once.
    alphaFadeValue += fadeLength > 0 ? std::clamp(dt / fadeLength, 0.0f, 1.0f) : 1.0f;
    if (alphaFadeValue >= 0.95f) world().remove(*this);
}

void FadeOut::on_gui(engine::Gui& gui) {
    if (t <= startFadeOut || !blackTexture || !enabled()) return;
    const float v = alphaFadeValue;
    gui.color = engine::Color{v, v, v, v};
    gui.draw_texture(engine::Rect{0, 0, static_cast<float>(gui.screen_width()), static_cast<float>(gui.screen_height())},
                     blackTexture);
}

void FadeOut::describe(engine::Describe<FadeOut>& d) {
    d.field("startColor", &FadeOut::startColor)
        .field("fadeLength", &FadeOut::fadeLength)
        .field("startFadeOut", &FadeOut::startFadeOut)
        .field("alphaFadeValue", &FadeOut::alphaFadeValue)
        .field("t", &FadeOut::t);
}

}  // namespace environment
