#pragma once
// Loaders that pulse a "Loading..." text while their scene loads: the start-up loader
// and its variants. Each starts at most one load.
#include <memory>

#include "engine/describe.h"
#include "engine/world.h"
#include "platform/RtlText.h"

namespace state {

class LoadingText : public engine::Component {
public:
    bool loadScene = false;  // a load is under way
    engine::Ref<platform::RtlText> loadingText;
    int scene = 0;           // build index

    // The text keeps its colour; its alpha rises 0 to 1 over a second and falls back.
    void on_frame();
    static float pulse_alpha(double seconds);

protected:
    // Marks the load, shows "Loading..." and loads build index `scene` asynchronously.
    void begin_async_load();
    void mark_loading();
    template <class T>
    static void describe_loading(engine::Describe<T>& d) {
        d.field("loadScene", &LoadingText::loadScene)
            .field("loadingText", &LoadingText::loadingText)
            .field("scene", &LoadingText::scene);
    }

private:
    engine::Routine wait_for(std::shared_ptr<engine::AsyncLoad> load);
};

// Start-up: loads build index 8.
class load_loading : public LoadingText {
public:
    void on_start();
    static void describe(engine::Describe<load_loading>& d) { describe_loading(d); }
};

// Loads its `scene` when the space key is released.
class SceneLoader : public LoadingText {
public:
    void on_frame();
    static void describe(engine::Describe<SceneLoader>& d) { describe_loading(d); }
};

// Loads its `scene` when the spinning helicopter flies into its trigger volume.
class tamttt : public LoadingText {
public:
    void on_trigger_enter(engine::Collider& other);
    static void describe(engine::Describe<tamttt>& d) { describe_loading(d); }
};

// The play button of the nine-stage list: loads "Stage_1".
class load_bazi : public LoadingText {
public:
    engine::Ref<engine::SceneObject> shOru_bazi;
    void Play();  // bound to the click list of shOru_bazi
    static void describe(engine::Describe<load_bazi>& d) {
        describe_loading(d);
        d.field("shOru_bazi", &load_bazi::shOru_bazi).op("Play", &load_bazi::Play);
    }
};

// At start, loads "Stage__" + the Selected_Level of the Stages on "Canvas".
class load_bazi_loading : public engine::Component {
public:
    void on_start();
};

}  // namespace state
