/*
 * Homes on the target until 50 units from the aim point, then stops steering for good. On the way
 * in, the missile may own the shared warning display: thisdone marks the owner, and a blinker that
 * is already on keeps other missiles out. Each way out of the approach, be it a lost target, the
 * commitment or removal, therefore goes through release_warning.
 */
#include "missiles/newHominEnemy.h"

#include <climits>

#include "engine/math.h"
#include "engine/world.h"
#include "missiles/warning_display.h"

namespace missiles {

void newHominEnemy::on_create() { transform().set_parent(nullptr, true); }

void newHominEnemy::on_physics_step() {
    engine::SceneObject* tgt = target.get();
    if (!tgt) {
        cruise();
        if (startwithTarget) self_kill();
        // Cleared so that self_kill is called once for a lost target and not again on each later
        // step.
        startwithTarget = false;
        // Nothing threatens the player any more: the warning must not stay on.
        release_warning();
        grow_turn_rate();
        return;
    }
    // A committed missile gets no new aim or cruise call, but it still reaches the branch above if
    // its target disappears.
    if (LostMissile) {
        grow_turn_rate();
        return;
    }
    startwithTarget = true;
    lead(*tgt, kLeadFactor);
    aim_at(tgt->transform().position() + inAccuracy + sp);
    const float d = glm::length(dir);
    if (d >= kLostRadius) {
        cruise();
    } else {
        // Committed to its line, the missile gives the warning up if it holds it, so one
        // still homing can take the display over.
        LostMissile = true;
        release_warning();
        grow_turn_rate();
        return;
    }
    // Reached only with d at 50 or more, so a WarningDistance below 50 gives no warning.
    if (d <= WarningDistance) warn(d);
    grow_turn_rate();
}

void newHominEnemy::warn(float d) {
    engine::SceneObject* display = hoshdar(world());
    if (!display) return;
    hud::warningAudioBlinker* blinker = warning_blinker(*display);
    wa = engine::Ref<engine::Component>(blinker);
    if (blinker) {
        // Finding the blinker off is what makes this missile the owner. One that is on belongs to
        // this missile only if thisdone is already set.
        if (!blinker->enabled()) thisdone = true;
        else if (!thisdone) return;  // another missile owns the warning
    }
    const float ratio = WarningDistance > 0 ? d / WarningDistance : 0.0f;
    // Limited before the cast, because converting a float beyond the int range is undefined.
    const int metres = d < static_cast<float>(INT_MAX / 2) ? static_cast<int>(d) : INT_MAX / 2;
    text_ = WarningMessage;
    text_ += " فاصله ";
    text_ += std::to_string(metres);
    text_ += "متر";
    set_warning_text(*display, text_);
    if (!blinker) return;
    blinker->set_enabled(true);
    // With WarningDistance 400 and d 100 the ratio is 0.25, giving volume 0.95 and blinkingTime
    // 0.25; at the outer edge they are 0.2 and 1.
    blinker->volume = 1 - ratio + 0.2f;
    blinker->blinkingTime = ratio;
}

void newHominEnemy::release_warning() {
    if (!thisdone) return;
    thisdone = false;
    if (engine::Component* b = wa.get()) b->set_enabled(false);
}

// Without this a removed owner would leave the blinker on, and no other missile could claim it.
void newHominEnemy::on_removed(engine::RemoveReason) { release_warning(); }

void newHominEnemy::describe(engine::Describe<newHominEnemy>& d) {
    describe_family(d);
    d.field("WarningMessage", &newHominEnemy::WarningMessage)
        .field("WarningDistance", &newHominEnemy::WarningDistance)
        .field("LostMissile", &newHominEnemy::LostMissile)
        .field("wa", &newHominEnemy::wa)
        .field("thisdone", &newHominEnemy::thisdone);
}

}  // namespace missiles
