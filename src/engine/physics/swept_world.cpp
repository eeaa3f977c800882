#include "engine/physics/swept_world.h"

namespace engine {
namespace {

bool swept_compound(const btRigidBody& b) {
    return b.getCollisionShape()->isCompound() && b.getCcdSquareMotionThreshold() > 0.0f;
}

// The first thing in the way of the body's sphere: not itself, not a trigger, only what
// the pair filter lets it meet, and not a surface it already moves away from.
class FirstInTheWay : public btCollisionWorld::ClosestConvexResultCallback {
public:
    FirstInTheWay(btRigidBody& me, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs,
                  btScalar allowed_penetration)
        : ClosestConvexResultCallback(from, to), me_(me), pairs_(pairs), allowed_(allowed_penetration) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == &me_ || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other->hasContactResponse() && pairs_.needsBroadphaseCollision(proxy, me_.getBroadphaseHandle());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        if (r.m_hitCollisionObject == &me_ || !r.m_hitCollisionObject->hasContactResponse()) return 1.0f;
        const btVector3 normal = normal_in_world ? r.m_hitNormalLocal
                                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowed_) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }

private:
    btRigidBody& me_;
    btOverlappingPairCache& pairs_;
    btScalar allowed_;
};

}  // namespace

// No speculative contacts: Bullet makes one for a swept body's first hit, a plane at the
// time of impact with friction, before anything touches. A fast round grazing an edge had
// its speed along the surface taken away by it and slid over what it should have struck,
// unreported. The motion clamp below stops the body where it meets a surface instead, and
// the next step's contact reports the touch.
void SweptWorld::createPredictiveContacts(btScalar) { releasePredictiveContacts(); }

void SweptWorld::integrateTransforms(btScalar dt) {
    if (swept_compounds == 0) return btDiscreteDynamicsWorld::integrateTransforms(dt);
    plain_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (swept_compound(*b) && b->isActive())
            integrate_swept_compound(*b, dt);
        else
            plain_.push_back(b);
    }
    if (plain_.size() > 0) integrateTransformsInternal(&plain_[0], plain_.size(), dt);
}

// As Bullet does for convex bodies: a sphere about the body's origin sweeps the step's
// motion, and the body stops where it first meets something.
void SweptWorld::integrate_swept_compound(btRigidBody& body, btScalar dt) {
    body.setHitFraction(1.0f);
    btTransform predicted;
    body.predictIntegratedTransform(dt, predicted);
    const btTransform& now = body.getWorldTransform();
    if ((predicted.getOrigin() - now.getOrigin()).length2() > body.getCcdSquareMotionThreshold()) {
        FirstInTheWay way(body, now.getOrigin(), predicted.getOrigin(), *getBroadphase()->getOverlappingPairCache(),
                          getDispatchInfo().m_allowedCcdPenetration);
        way.m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
        way.m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
        btTransform to = predicted;
        to.setBasis(now.getBasis());
        const btSphereShape sphere(body.getCcdSweptSphereRadius());
        convexSweepTest(&sphere, now, to, way);
        if (way.hasHit() && way.m_closestHitFraction < 1.0f) {
            body.setHitFraction(way.m_closestHitFraction);
            body.predictIntegratedTransform(dt * body.getHitFraction(), predicted);
            body.setHitFraction(0.0f);
        }
    }
    body.proceedToTransform(predicted);
}

}  // namespace engine
