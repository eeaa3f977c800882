#pragma once
// Bullet's dynamics world, with swept collision for compound bodies too: Bullet clamps
// the motion of convex bodies only, so a fast body of two colliders would pass a wall.
// Swept bodies are stopped by that clamp alone, without speculative contacts.
#include <btBulletDynamicsCommon.h>

namespace engine {

class SweptWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    int swept_compounds = 0;  // bodies with a compound shape and a swept sphere

protected:
    void integrateTransforms(btScalar dt) override;
    void createPredictiveContacts(btScalar dt) override;  // releases last step's only

private:
    void integrate_swept_compound(btRigidBody& body, btScalar dt);
    btAlignedObjectArray<btRigidBody*> plain_;  // reused every step
};

}  // namespace engine
