/*
 * Starts scene loads from different triggers: scene start, a key, a collider or a button. In the
 * classes built on LoadingText, loadScene is the shared latch: mark_loading sets it, the triggers
 * check it to avoid a second load, and on_frame pulses the text while it is set.
 */
#include "state/LoadingText.h"

#include <cmath>

#include "state/LoadingScreen46.h"
#include "state/Stages.h"
#include "state/input_hooks.h"

namespace state {

float LoadingText::pulse_alpha(double seconds) {
    // A triangle wave of two seconds: 0 s gives 0, 0.5 s gives 0.5, 1 s gives 1 and 1.5 s gives
    // 0.5 again.
    double phase = std::fmod(std::fabs(seconds), 2.0);
    return static_cast<float>(1.0 - std::fabs(phase - 1.0));
}

void LoadingText::on_frame() {
    if (!loadScene) return;
    if (platform::RtlText* text = loadingText.get()) text->color.a = pulse_alpha(world().time().time());
}

void LoadingText::mark_loading() {
    loadScene = true;
    if (platform::RtlText* text = loadingText.get()) text->set_text("Loading...");
}

void LoadingText::begin_async_load() {
    mark_loading();
    start_routine(wait_for(world().load_scene_async(scene)));
}

engine::Routine LoadingText::wait_for(std::shared_ptr<engine::AsyncLoad> load) {
    if (!load) co_return;  // not in the build list: logged by the engine
    while (!load->done) co_await engine::next_frame();
}

void load_loading::on_start() {
    if (loadScene) return;
    scene = 8;
    begin_async_load();
}

void SceneLoader::on_frame() {
    // The base call keeps the text pulsing, which this override would otherwise replace.
    LoadingText::on_frame();
    if (!loadScene && key_released(world(), "space")) begin_async_load();
}

void tamttt::on_trigger_enter(engine::Collider& other) {
    if (!loadScene && collider_object_name(other) == "HelicopterCharkhan (1)") begin_async_load();
}

void load_bazi::Play() {
    // Shown before the load is requested, and again on a repeated press, which then stops at the
    // latch.
    LoadingScreen46::show(world());
    if (loadScene) return;
    mark_loading();
    world().load_scene("Stage_1");
}

void load_bazi_loading::on_start() {
    engine::SceneObject* canvas = world().find("Canvas");
    Stages* stages = canvas ? canvas->get_component<Stages>() : nullptr;
    // Without a "Canvas" that carries Stages there is no selection, so nothing loads; a selected
    // level of 3 loads "Stage__3".
    if (!stages) return;
    world().load_scene("Stage__" + std::to_string(stages->Selected_Level));
}

}  // namespace state
