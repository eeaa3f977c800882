/*
 * Adds this namespace's component types to the engine's registry, each under a text name that
 * matches its class; SceneObject::add_component<T>() takes its type information from that same
 * registry, so this belongs before objects are given these components.
 */
#include "engine/registry.h"
#include "environment/motion.h"
#include "environment/scalers.h"
#include "environment/sky.h"
#include "environment/smoke_effects.h"
#include "environment/smork_trail.h"

namespace environment {

void register_components() {
    using engine::registry;
    // The name is a plain string, so renaming a class leaves it unchanged.
    registry().add<SimpleSky>("SimpleSky");
    registry().add<DynamicSky>("DynamicSky");
    registry().add<LightControllerOv>("LightControllerOv");
    registry().add<SlowDown>("SlowDown");
    registry().add<SmokeAlive>("SmokeAlive");
    registry().add<SmokeDown>("SmokeDown");
    registry().add<FreeSmoke>("FreeSmoke");
    registry().add<SmokeHolder>("SmokeHolder");
    registry().add<SmokePublic>("SmokePublic");
    registry().add<SmokeNotDestroyed>("SmokeNotDestroyed");
    registry().add<smork_trail>("smork_trail");
    registry().add<forceImpulse>("forceImpulse");
    registry().add<speed>("speed");
    // velocity describes no fields, so a copy starts with an empty rb and fills it in on_start.
    registry().add<velocity>("velocity");
    registry().add<ConstantRotate>("ConstantRotate");
    registry().add<RotationBox>("RotationBox");
    registry().add<RotationObject>("RotationObject");
    registry().add<rotation>("rotation");
    registry().add<rotateRandomTree>("rotateRandomTree");
    registry().add<SinScale>("SinScale");
    registry().add<scale>("scale");
    registry().add<ScaleAndMove>("ScaleAndMove");
    registry().add<FadeOut>("FadeOut");
    registry().add<curve>("curve");
}

}  // namespace environment
