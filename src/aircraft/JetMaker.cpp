/*
 * Makes jets one at a time and later releases the latest, in two separately triggered steps that
 * share enemyGO. MakeNewJet must come first, since MakeJetFreeToFly acts on whatever jet enemyGO
 * refers to. A second MakeNewJet before a release replaces the reference, and the earlier jet
 * stays parked.
 */
#include "aircraft/JetMaker.h"

#include "aircraft/spawn_waves.h"
#include "engine/animation/animator.h"
#include "engine/math.h"
#include "engine/world.h"
#include "missiles/launcher_seams.h"
#include "vehicles/MoveToWaypoint.h"

namespace aircraft {

void JetMaker::MakeNewJet() {
    missiles::next_number(enemy_ctr);
    const engine::SceneObject* tpl = EnemyType.get();
    // With Number 3, counts 1 and 2 make jets and 3 is refused. A refused call leaves enemyGO on
    // the previous jet.
    if (enemy_ctr >= Number || !tpl) return;
    engine::SceneObject& self = object();
    engine::Ref<engine::SceneObject> copy = world().instantiate(
        EnemyType, transform().position() + engine::Vec3(0, kParkHeight, 0), engine::identity_rotation(), &self);
    engine::SceneObject* jet = copy.get();
    if (!jet) return;
    jet->set_tag("Enemy");
    name_after(*jet, *tpl, enemy_ctr);
    enemyGO = copy;
}

void JetMaker::MakeJetFreeToFly() {
    engine::SceneObject* jet = enemyGO.get();
    if (!jet) return;
    jet->transform().set_parent(ParentJet.get());
    // Route and animation are switched on only after the change of parent, and a jet lacking
    // either component is still released.
    if (auto* mover = jet->get_component<vehicles::MoveToWaypoint>()) mover->set_enabled(true);
    if (auto* animator = jet->get_component<engine::Animator>()) animator->set_enabled(true);
}

void JetMaker::describe(engine::Describe<JetMaker>& d) {
    d.field("EnemyType", &JetMaker::EnemyType)
        .field("ParentJet", &JetMaker::ParentJet)
        .field("Number", &JetMaker::Number)
        .field("enemy_ctr", &JetMaker::enemy_ctr)
        .field("enemyGO", &JetMaker::enemyGO)
        .op("MakeNewJet", &JetMaker::MakeNewJet)
        .op("MakeJetFreeToFly", &JetMaker::MakeJetFreeToFly);
}

}  // namespace aircraft
