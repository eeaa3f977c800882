#pragma once
// The results canvas "Canvas_Emtiazat" and its texts, shared by the win and the loss of
// life; the countdown and the minefield only show it.
#include "engine/world.h"

namespace mission {

// Every target that has come into play in this scene: there at the start, spawned or
// activated later. Each LifeBar counts itself once, when its object first becomes active;
// the count starts again with the next scene. It is never below the targets standing, so
// the destroyed count (met minus standing) is never negative.
void target_came_into_play(engine::World& world);
void targets_unloaded(engine::World& world);
int targets_met(const engine::World& world);

// Whether the results canvas "Canvas_Emtiazat" is up: what is drawn over the stage
// (a health bar) stays off it.
bool results_showing(const engine::World& world);

class ResultsScreen {
public:
    void find(engine::World& world);  // at start
    // The canvas with exactly one of "Passed_Mission" and "Failed_Mission", the radar
    // switched off under it, and the results button leading on: "مرحله بعد" after a win,
    // "بازگشت" after a loss.
    void show(bool passed) const;
    bool showing() const;
    // Weapon counts, score, shots, targets met, destroyed and hit percentage; the stage
    // time too when with_time. targets_at_start below the targets met counts as those.
    void fill(engine::World& world, int targets_at_start, int targets_now, bool with_time) const;

private:
    engine::Ref<engine::SceneObject> canvas_, passed_, failed_;
    engine::Ref<engine::SceneObject> bullet_, rocket_, drone_, khordad_, kheibar_;
    engine::Ref<engine::SceneObject> time_, score_, shots_, targets_, destroyed_, percent_;
    engine::Ref<engine::SceneObject> timer_title_, emtiaz_;
    engine::Ref<engine::SceneObject> next_label_, radar_;
};

}  // namespace mission
