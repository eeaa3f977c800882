/*
 * Handles a hit on a brick: takes one life, adds one to the score, then either explodes the brick
 * or wears it. Where there is a life text it holds the real count: the field is reloaded from it
 * at each hit, which is how the value written by AjorMakerScript takes effect. A ball tagged
 * "BallTag" also leaves faster.
 */
#include "minigame/LifeOfAjor.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/world.h"
#include "minigame/BallMove.h"
#include "minigame/counters.h"

namespace minigame {

engine::Text* LifeOfAjor::life_text_of(engine::SceneObject& brick) {
    if (auto* self = brick.get_component<LifeOfAjor>(); self && self->lifeStr) return self->lifeStr.get();
    return brick.get_component_in_children<engine::Text>(true);
}

void LifeOfAjor::on_start() {
    if (!score)
        if (engine::SceneObject* o = world().find("score")) score = o->get_component<engine::Text>();
}

void LifeOfAjor::on_trigger_enter_2d(engine::Collider2D& other) {
    if (gone_) return;  // already broken by another ball this step
    engine::SceneObject& ball = other.object();
    take_hit();
    add_to_counter(score.get(), 1);
    if (ball.compare_tag("BallTag")) speed_up(ball);
    if (life <= 0) explode(ball);
    else wear(ball);
}

void LifeOfAjor::take_hit() {
    // Without its text the brick counts down its own `life`.
    if (engine::Text* text = lifeStr.get()) life = read_counter(text);
    life = saturating_add(life, -1);
    if (engine::Text* text = lifeStr.get()) write_counter(*text, life);
}

void LifeOfAjor::speed_up(engine::SceneObject& ball) {
    // From 25 the speed goes to 37.5, then 56.25, then stops at 75 rather than 84.375.
    if (auto* move = ball.get_component<BallMove>()) move->speed = std::min(move->speed * SPEED_UP, MAX_BALL_SPEED);
}

void LifeOfAjor::explode(const engine::SceneObject& ball) {
    gone_ = true;
    spawn(Explosion, ball);
    play(ExpAudio);
    world().remove(object());
}

void LifeOfAjor::wear(const engine::SceneObject& ball) {
    spawn(Effect, ball);
    // The upper bound isn't drawn, so this picks clip 0 or 1; with fewer than two clips nothing
    // plays.
    if (EffectAudio.size() >= 2) play(EffectAudio[static_cast<size_t>(world().random().range(0, 2))]);
    // life is at least 1 here, so the division holds. The step grows as life falls: 0.25 with 4
    // left, 0.5 with 2, and red stops at 1.
    if (auto* look = object().get_component_in_children<engine::MeshRenderer>(true))
        look->tint.r = std::min(look->tint.r + 1.0f / static_cast<float>(life), 1.0f);
}

// The effect appears at the ball, not at the brick's own position, and is removed after
// EFFECT_SECONDS; an unset template shows nothing.
void LifeOfAjor::spawn(const engine::Ref<engine::SceneObject>& effect, const engine::SceneObject& at) {
    if (!effect) return;
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(effect, at.transform().position(), at.transform().rotation());
    world().remove(*copy, EFFECT_SECONDS);
}

void LifeOfAjor::play(const engine::ClipRef& clip) {
    if (clip.empty()) return;
    engine::audio(world()).play_clip_at_point(clip.resolve(world()), engine::Vec3(0.0f), 1.0f);
}

void LifeOfAjor::describe(engine::Describe<LifeOfAjor>& d) {
    d.field("Explosion", &LifeOfAjor::Explosion)
        .field("Effect", &LifeOfAjor::Effect)
        .field("EffectAudio", &LifeOfAjor::EffectAudio)
        .field("ExpAudio", &LifeOfAjor::ExpAudio)
        .field("lifeStr", &LifeOfAjor::lifeStr)
        .field("life", &LifeOfAjor::life)
        .field("score", &LifeOfAjor::score);
}

}  // namespace minigame
