#pragma once
// A brick: every collider that enters it takes one from its life text and adds one to
// the score; at 0 it explodes, before that it reddens a little more with each hit (the
// tint of the MeshRenderer that shows it).
#include <vector>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/ui/graphics.h"

namespace minigame {

class LifeOfAjor : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Explosion;  // template
    engine::Ref<engine::SceneObject> Effect;     // template
    std::vector<engine::ClipRef> EffectAudio;    // the first two are played
    engine::ClipRef ExpAudio;
    engine::Ref<engine::Text> lifeStr;
    int life = 0;
    engine::Ref<engine::Text> score;  // the text of the object named "score"

    static constexpr float MAX_BALL_SPEED = 75;
    static constexpr float SPEED_UP = 1.5f;
    static constexpr float EFFECT_SECONDS = 2;

    void on_start();
    void on_trigger_enter_2d(engine::Collider2D& other);

    // The life text of a brick: its LifeOfAjor's, else the first text in it.
    static engine::Text* life_text_of(engine::SceneObject& brick);
    static void describe(engine::Describe<LifeOfAjor>& d);

private:
    void take_hit();
    void speed_up(engine::SceneObject& ball);
    void explode(const engine::SceneObject& ball);
    void wear(const engine::SceneObject& ball);
    void spawn(const engine::Ref<engine::SceneObject>& effect, const engine::SceneObject& at);
    void play(const engine::ClipRef& clip);

    bool gone_ = false;
};

}  // namespace minigame
