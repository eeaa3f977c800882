/*
 * Advances a timer and draws its result from the same interface callback, which can run several
 * times a frame. The frame number guards the timer, and drawing waits for the repaint pass, so the
 * count is already up to date when the icons appear.
 */
#include "infantry/ScreenBullet.h"

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/render/scene/render_assets.h"
#include "engine/world.h"

namespace infantry {

void ScreenBullet::on_create() {
    if (const engine::Input* in = world().service<engine::Input>()) {
        w = in->screen_width();
        // Without an input service both sizes stay as they were; the drawing asks `gui` for the
        // height instead.
        h = in->screen_height();
    }
}

void ScreenBullet::on_gui(engine::Gui& gui) {
    const uint64_t frame = world().time().frame_count();
    if (frame != counted_frame_) {
        counted_frame_ = frame;
        ti += world().time().delta();
        if (ti > 0.25f) {
            // The excess is dropped and at most one icon comes per frame: with 0.1-second frames,
            // icons arrive every 0.3 seconds.
            ti = 0;
            if (j <= 9) {
                ++j;
                if (!BulletSound.empty())
                    engine::audio(world()).play_clip_at_point(BulletSound.resolve(world()), transform().position(), 0.2f);
            }
        }
    }
    if (gui.event().type != engine::GuiEventType::Repaint) return;
    const engine::render::TextureRef texture = engine::sprite_texture(world(), bulletOnWindow);
    const float side = static_cast<float>(sizeOfImage);
    for (int i = 0; i < j; ++i) {
        // Icons start at x 50, 100, 150 and so on, so the default side of 40 leaves gaps of 10.
        rect = {50.0f + 50.0f * static_cast<float>(i), static_cast<float>(gui.screen_height()) / 2 + 100, side, side};
        if (texture) gui.draw_texture(rect, texture);
    }
}

void ScreenBullet::describe(engine::Describe<ScreenBullet>& d) {
    d.field("BulletSound", &ScreenBullet::BulletSound)
        .field("done", &ScreenBullet::done)
        .field("available", &ScreenBullet::available)
        .field("bulletOnWindow", &ScreenBullet::bulletOnWindow)
        .field("sizeOfImage", &ScreenBullet::sizeOfImage)
        .field("w", &ScreenBullet::w)
        .field("h", &ScreenBullet::h)
        .field("ti", &ScreenBullet::ti)
        .field("j", &ScreenBullet::j);
}

}  // namespace infantry
