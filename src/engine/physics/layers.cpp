// The layer collision matrix and the filters that apply it to Bullet's pairs.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <bit>

#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

bool valid_layer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

// Colliders inside one body's compound may sit on different layers, so child pairs are
// filtered too. Bullet offers only a global hook; shapes name their world.
bool child_pair_allowed(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* impl = static_cast<const PhysicsWorld3D::Impl*>(a->getUserPointer());
    if (!impl || impl != b->getUserPointer()) return true;
    return impl->shapes_may_collide(a, b);
}

void wake(btCollisionObject* o) {
    if (!o->isStaticOrKinematicObject()) o->activate(true);
}

}  // namespace

bool LayerMatrix::overlap(uint32_t a, uint32_t b) const {
    for (; a != 0; a &= a - 1)
        if (rows[std::countr_zero(a)] & b) return true;
    return false;
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return impl_.objects_may_collide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Bullet's per-pair hooks are global; every world sets the same ones, when it is made and
// before each step.
void PhysicsWorld3D::Impl::install_bullet_hooks() {
    gCompoundChildShapePairCallback = child_pair_allowed;
    gCompoundCompoundChildShapePairCallback = child_pair_allowed;
    gContactAddedCallback = adjust_internal_edge_contact;
}

uint32_t PhysicsWorld3D::Impl::layer_bits(const btCollisionObject* o) { return std::bit_cast<uint32_t>(o->getUserIndex3()); }

void PhysicsWorld3D::Impl::set_layer_bits(btCollisionObject& o, uint32_t bits) { o.setUserIndex3(std::bit_cast<int>(bits)); }

bool PhysicsWorld3D::Impl::objects_may_collide(const btCollisionObject* a, const btCollisionObject* b) const {
    const int body_a = a->getUserIndex2();
    if (body_a >= 0 && body_a == b->getUserIndex2()) return false;  // parts of one body
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
        // Without a dynamic body only a trigger meeting something moved by code counts.
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        const bool mover = a->isKinematicObject() || b->isKinematicObject();
        if (!trigger || !mover) return false;
    }
    return layers.overlap(layer_bits(a), layer_bits(b));
}

bool PhysicsWorld3D::Impl::shapes_may_collide(const btCollisionShape* a, const btCollisionShape* b) const {
    const int ia = a->getUserIndex(), ib = b->getUserIndex();
    if (ia < 0 || ib < 0 || !colliders.alive(static_cast<uint32_t>(ia)) || !colliders.alive(static_cast<uint32_t>(ib)))
        return true;
    return layers.overlap(1u << colliders[static_cast<uint32_t>(ia)].layer,
                          1u << colliders[static_cast<uint32_t>(ib)].layer);
}

// Pairs that no longer pass the filter go, with their manifolds (so they report an
// exit); pairs with a compound are rebuilt so their child pairs are filtered afresh.
void PhysicsWorld3D::Impl::drop_ignored_pairs() {
    struct Dropper : btOverlapCallback {
        PhysicsWorld3D::Impl& impl;
        explicit Dropper(PhysicsWorld3D::Impl& i) : impl(i) {}
        bool processOverlap(btBroadphasePair& pair) override {
            auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            const bool drop = !impl.objects_may_collide(a, b);
            const bool rebuild = a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound();
            if (!drop && !rebuild) return false;
            // A body asleep on what it no longer touches must fall; a sleeping pair
            // would not rebuild its manifold.
            wake(a);
            wake(b);
            if (!drop) impl.broadphase.getOverlappingPairCache()->cleanOverlappingPair(pair, &impl.dispatcher);
            return drop;
        }
    } dropper(*this);
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&dropper, &dispatcher);
}

// The broadphase finds new pairs only when proxies move or appear: re-adding the
// proxies of one layer finds pairs that were filtered out before.
void PhysicsWorld3D::Impl::refresh_pairs_of_layer(int layer) {
    const uint32_t bit = 1u << layer;
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (layer_bits(objects[i]) & bit) world.refreshBroadphaseProxy(objects[i]);
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if ((layer_bits(a) | layer_bits(b)) & bit) {
            wake(a);
            wake(b);
        }
    }
}

void PhysicsWorld3D::ignore_layer_collision(int a, int b, bool ignore) {
    if (!valid_layer(a) || !valid_layer(b)) return log_rejected("layer must be 0..31");
    Impl& w = *impl_;
    if (layers_collide(a, b) != ignore) return;
    if (ignore) {
        w.layers.rows[a] &= ~(1u << b);
        w.layers.rows[b] &= ~(1u << a);
        w.drop_ignored_pairs();
    } else {
        w.layers.rows[a] |= 1u << b;
        w.layers.rows[b] |= 1u << a;
        w.refresh_pairs_of_layer(a);
    }
}

bool PhysicsWorld3D::layers_collide(int a, int b) const {
    if (!valid_layer(a) || !valid_layer(b)) return false;
    return (impl_->layers.rows[a] >> b) & 1u;
}

uint32_t PhysicsWorld3D::collision_mask(int layer) const { return valid_layer(layer) ? impl_->layers.rows[layer] : 0; }

}  // namespace engine
