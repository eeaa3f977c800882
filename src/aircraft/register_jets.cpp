/*
 * Adds this group of component types to the engine's registry, one call each, under a string equal
 * to the class name. register_components runs it before register_helicopters, and the two lists
 * have no type in common.
 */
#include "aircraft/AirplaneAI.h"
#include "aircraft/BombForB52.h"
#include "aircraft/EnemyMaker.h"
#include "aircraft/FighterAI.h"
#include "aircraft/FighterMissileShooter.h"
#include "aircraft/Fighters.h"
#include "aircraft/HeliMaker.h"
#include "aircraft/JetMaker.h"
#include "aircraft/PlaneMaker.h"
#include "aircraft/PlaneShoot.h"
#include "aircraft/SoundOfNearJet.h"
#include "aircraft/TakeOffFromShip.h"
#include "aircraft/register_jets.h"
#include "aircraft/smokeJet.h"
#include "engine/registry.h"

namespace aircraft {

// Fighters, bombers, the carrier's jets and the spawners that feed waves into a stage.
void register_jets() {
    using engine::registry;
    registry().add<FighterAI>("FighterAI");
    registry().add<AirplaneAI>("AirplaneAI");
    registry().add<Fighters>("Fighters");
    registry().add<TakeOffFromShip>("TakeOffFromShip");
    // launch_jet looks for this type and smokeJet on a jet by class, and skips whichever is
    // absent.
    registry().add<FighterMissileShooter>("FighterMissileShooter");
    registry().add<smokeJet>("smokeJet");
    registry().add<JetMaker>("JetMaker");
    // Registered here with the other makers, not in register_helicopters; look here before adding
    // it there.
    registry().add<HeliMaker>("HeliMaker");
    registry().add<EnemyMaker>("EnemyMaker");
    registry().add<PlaneShoot>("PlaneShoot");
    registry().add<SoundOfNearJet>("SoundOfNearJet");
    registry().add<PlaneMaker>("PlaneMaker");
    registry().add<BombForB52>("BombForB52");
}

}  // namespace aircraft
