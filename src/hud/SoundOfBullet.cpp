/*
 * Follows the bullet's distance to the player frame by frame and acts once, on the first frame in
 * which it grows. The smallest distance seen then selects the near sound with cracked glass, the
 * far sound, or silence. The glass is a separate BulletGlass object that receives its sprite and
 * rectangle here and draws itself in the GUI pass.
 */
#include "hud/SoundOfBullet.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/scene/render_assets.h"

namespace hud {

namespace {
constexpr float kPassVolume = 0.6f;
}

void SoundOfBullet::on_start() {
    world().remove(object(), 15);
    if (!player) player = world().find_with_tag("Player");
    if (const auto* input = world().service<engine::Input>()) {
        // Without an input service w and h keep their values; at their default of 0 the glass
        // lands in the top left corner.
        w = input->screen_width();
        h = input->screen_height();
    }
}

void SoundOfBullet::on_frame() {
    engine::SceneObject* p = player.get();
    if (!p || done) return;
    dis = glm::distance(transform().position(), p->transform().position());
    // An equal distance still counts as approaching, so a bullet keeping pace with the player does
    // not trigger the pass. The large starting minDis makes the first frame a plain measurement.
    if (dis <= minDis) {
        minDis = dis;
        return;
    }
    // Past the closest point.
    done = true;
    // With NearDistance 5, a closest point of 4 m is near, 12 m is far and 15 m or more is silent.
    // Both sounds play at the player's position, not the bullet's.
    if (minDis < static_cast<float>(NearDistance)) {
        if (!BulletSoundNear.empty())
            engine::audio(world()).play_clip_at_point(BulletSoundNear.name(), p->transform().position(), kPassVolume);
        near_pass();
    } else if (minDis < 3.0f * static_cast<float>(NearDistance)) {
        if (!BulletSoundFar.empty())
            engine::audio(world()).play_clip_at_point(BulletSoundFar.name(), p->transform().position(), kPassVolume);
    }
}

void SoundOfBullet::near_pass() {
    engine::Random& random = world().random();
    // Whole pixels, kept to a size a screen can hold (no conversion out of range).
    const double grown = std::floor(static_cast<double>(sizeOfImage) * (1 + random.value()));
    // A size of 100 and a draw of 0.5 give 150 pixels. The clamp comes before the cast because
    // converting an out-of-range double to int is undefined.
    sizeOfImage = static_cast<int>(std::clamp(grown, 0.0, 65536.0));
    const float side = static_cast<float>(sizeOfImage);
    rect = {random.value() * static_cast<float>(w), random.value() * static_cast<float>(h), side, side};
    ti = static_cast<float>(world().time().time());
    available = true;
    engine::SceneObject& holder = world().create("BulletGlass");
    BulletGlass& glass = world().add<BulletGlass>(holder);
    glass.glass = bulletOnWindow;
    glass.rect = rect;
    // The holder has its own removal time, independent of the bullet's.
    world().remove(holder, kGlassSeconds);
}

void SoundOfBullet::describe(engine::Describe<SoundOfBullet>& d) {
    d.field("player", &SoundOfBullet::player)
        .field("NearDistance", &SoundOfBullet::NearDistance)
        .field("BulletSoundNear", &SoundOfBullet::BulletSoundNear)
        .field("BulletSoundFar", &SoundOfBullet::BulletSoundFar)
        .field("bulletOnWindow", &SoundOfBullet::bulletOnWindow)
        .field("sizeOfImage", &SoundOfBullet::sizeOfImage)
        .field("done", &SoundOfBullet::done)
        .field("available", &SoundOfBullet::available)
        .field("dis", &SoundOfBullet::dis)
        .field("minDis", &SoundOfBullet::minDis)
        .field("w", &SoundOfBullet::w)
        .field("h", &SoundOfBullet::h)
        .field("ti", &SoundOfBullet::ti);
}

void BulletGlass::on_gui(engine::Gui& gui) {
    // The handler is called for other GUI events too, and drawing belongs to the repaint alone.
    if (gui.event().type != engine::GuiEventType::Repaint) return;
    const engine::render::TextureRef texture = engine::sprite_texture(world(), glass);
    if (texture) gui.draw_texture(rect, texture);
}

}  // namespace hud
