// Ray, sweep and overlap queries with layer masks.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

// Turns engine-side query arguments into Bullet tests and Bullet's raw hits back into collider ids
// and hit records. The public methods check their shapes and hand on to Impl's ray, sweep and
// overlap, except raycast_all, which runs its own ray test. A callback object then filters twice:
// object_passes discards whole objects before the narrow test, and collider_passes judges the
// single collider once a hit names it. Waiting kinematic bounds are flushed before Bullet is
// asked, since the broadphase would otherwise search old positions.
constexpr float kMaxQueryDistance = 1e5f;

// A ray or sweep: unit direction and a finite length, or nothing for bad input.
struct Line {
    btVector3 from, direction;
    float length;
};
// The negated comparisons reject NaN as well as small values. An infinite max_distance is allowed
// and becomes kMaxQueryDistance. Direction (0, 0, -2) with distance 50 gives the unit vector (0,
// 0, -1) and length 50, so a hit fraction times length is a distance in world units.
std::optional<Line> make_line(Vec3 origin, Vec3 direction, float max_distance) {
    if (!finite(origin) || !finite(direction) || std::isnan(max_distance)) return std::nullopt;
    const float norm = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    const float length = std::min(max_distance, kMaxQueryDistance);
    if (!(norm > 1e-12f) || !(length > 0.0f)) return std::nullopt;
    return Line{to_bt(origin), to_bt(direction) / norm, length};
}

// The compound child a hit came from; Bullet names it as the "triangle" of part -1.
int child_of(const btCollisionWorld::LocalShapeInfo* info) {
    // Triangle hits carry a part of 0 or more, so their triangle index isn't mistaken for a child
    // index. -1 means that the object alone must identify the collider.
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

const btCollisionObject* object_of(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

class RayQuery : public btCollisionWorld::RayResultCallback {
public:
    // The filter and line are held by reference and must outlive the query. A null `all` selects
    // nearest-hit mode, with the result in `best`; otherwise hits are appended to the list and
    // `best` stays empty.
    RayQuery(const PhysicsWorld3D::Impl& impl, const QueryFilter& filter, const Line& line,
             std::vector<RaycastHit>* all)
        : impl_(impl), filter_(filter), line_(line), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return impl_.object_passes(object_of(proxy), filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const uint32_t c = impl_.collider_of(r.m_collisionObject, child_of(r.m_localShapeInfo));
        // Returning the unchanged fraction rejects the hit without shortening the ray, so
        // colliders behind it can still be found.
        if (c == kNoSlot || !impl_.collider_passes(c, filter_)) return m_closestHitFraction;
        btVector3 normal =
            normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 1e-12f) normal.normalize();
        float distance = r.m_hitFraction * line_.length;
        if (impl_.colliders[c].shape->concave) {
            // Rays meet the bare triangles; bodies rest on them a margin further out.
            const float facing = std::max(-normal.dot(line_.direction), 0.2f);
            // The margin is measured along the normal, so a slanted ray meets the raised surface
            // earlier by margin / facing: one margin head-on, two at 60 degrees from the normal.
            // The 0.2 floor caps this at five margins for grazing rays, and the clamp keeps a
            // close hit from landing behind the origin.
            distance = std::max(distance - kConcaveMargin / facing, 0.0f);
        }
        // The point is rebuilt from the corrected distance so that the two agree.
        const RaycastHit hit = impl_.make_hit(c, line_.from + line_.direction * distance, normal, distance);
        // The fraction is left alone here: shrinking it would make Bullet skip the colliders
        // further along.
        if (all_) {
            all_->push_back(hit);
            return m_closestHitFraction;
        }
        // This stays Bullet's own fraction, not the margin-corrected one, because Bullet compares
        // later candidates with it.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = hit;
        return r.m_hitFraction;
    }

    std::optional<RaycastHit> best;

private:
    const PhysicsWorld3D::Impl& impl_;
    const QueryFilter& filter_;
    const Line& line_;
    std::vector<RaycastHit>* all_;
};

class SweepQuery : public btCollisionWorld::ConvexResultCallback {
public:
    SweepQuery(const PhysicsWorld3D::Impl& impl, const QueryFilter& filter, const Line& line)
        : impl_(impl), filter_(filter), line_(line) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return impl_.object_passes(object_of(proxy), filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        // On equal fractions the hit found first stays.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // A hit at the very start is a collider the shape starts in: passed over, as rays do.
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const uint32_t c = impl_.collider_of(r.m_hitCollisionObject, child_of(r.m_localShapeInfo));
        if (c == kNoSlot || !impl_.collider_passes(c, filter_)) return m_closestHitFraction;
        // The test below needs a world-space normal. With normal (0, 1, 0), moving along (1, 0, 0)
        // gives 0 and is passed over, while moving along (0, -1, 0) gives -1 and counts as a hit.
        const btVector3 normal = normal_in_world
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the shape moves away from or along (it starts touching it) is no hit.
        if (normal.dot(line_.direction) > -1e-3f * normal.length()) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // Despite its name, Bullet's point is already in world space, so unlike the normal it
        // needs no turning.
        best = impl_.make_hit(c, r.m_hitPointLocal, normal, r.m_hitFraction * line_.length);
        return r.m_hitFraction;
    }

    std::optional<RaycastHit> best;

private:
    const PhysicsWorld3D::Impl& impl_;
    const QueryFilter& filter_;
    const Line& line_;
};

class OverlapQuery : public btCollisionWorld::ContactResultCallback {
public:
    OverlapQuery(const PhysicsWorld3D::Impl& impl, const QueryFilter& filter, const btCollisionObject& probe,
                 std::vector<ColliderId>& out)
        : impl_(impl), filter_(filter), probe_(probe), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return impl_.object_passes(object_of(proxy), filter_); }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap between the shapes; exactly touching counts as overlap.
        if (p.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either side of the pair.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == &probe_ ? w1 : w0;
        const uint32_t c = impl_.collider_of_leaf(other);
        // A collider is pushed once per contact point, so duplicates are normal here; overlap()
        // removes them.
        if (c != kNoSlot && impl_.collider_passes(c, filter_)) out_.push_back(impl_.collider_id(c));
        return 0;
    }

private:
    const PhysicsWorld3D::Impl& impl_;
    const QueryFilter& filter_;
    const btCollisionObject& probe_;
    std::vector<ColliderId>& out_;
};

}  // namespace

// A coarse test on the whole object. A body with colliders on layers 2 and 5 carries bits 0x24, so
// mask 0x20 lets it through, and collider_passes must still turn away its layer 2 collider.
bool PhysicsWorld3D::Impl::object_passes(const btCollisionObject* o, const QueryFilter& filter) const {
    if (filter.triggers == QueryTriggers::Ignore && !o->hasContactResponse()) return false;
    // The kNoSlot check matters: cast to int it is -1, the user index of objects that stand for no
    // single collider, and those would vanish from queries that ignore nothing.
    if (filter.ignore != kNoSlot && o->getUserIndex() == static_cast<int>(filter.ignore)) return false;
    return (layer_bits(o) & filter.mask) != 0;
}

bool PhysicsWorld3D::Impl::collider_passes(uint32_t index, const QueryFilter& filter) const {
    // The alive check must precede the record lookup below, which does no checking of its own.
    if (!colliders.alive(index) || index == filter.ignore) return false;
    const ColliderRecord& c = colliders[index];
    if (filter.triggers == QueryTriggers::Ignore && c.trigger) return false;
    return (filter.mask >> c.layer) & 1u;
}

// Walks from the leaf shape Bullet tested (a compound child, a triangle) up to ours.
uint32_t PhysicsWorld3D::Impl::collider_of_leaf(const btCollisionObjectWrapper* w) const {
    const btCollisionObject* object = w->getCollisionObject();
    for (; w; w = w->m_parent) {
        const btCollisionShape* shape = w->getCollisionShape();
        // The pointer shows that the shape was tagged by this world; only then does its user index
        // mean a collider slot.
        if (shape->getUserPointer() == this && shape->getUserIndex() >= 0) return static_cast<uint32_t>(shape->getUserIndex());
    }
    return collider_of(object, -1);
}

RaycastHit PhysicsWorld3D::Impl::make_hit(uint32_t collider, const btVector3& point, const btVector3& normal,
                                          float distance) const {
    const float length = normal.length();
    // A degenerate normal becomes zero rather than being divided by a length near 0.
    const btVector3 n = length > 1e-12f ? normal / length : btVector3(0, 0, 0);
    return {from_bt(point), from_bt(n), distance, collider_ref(collider)};
}

std::optional<RaycastHit> PhysicsWorld3D::Impl::sweep(const btConvexShape& shape, const btTransform& from, Vec3 direction,
                                                      float max_distance, const QueryFilter& filter) const {
    const auto line = make_line(from_bt(from.getOrigin()), direction, max_distance);
    if (!line) return std::nullopt;
    flush_stale_aabbs();
    SweepQuery query(*this, filter, *line);
    // Only the origin moves; the shape keeps its starting rotation throughout the sweep.
    btTransform to = from;
    to.setOrigin(from.getOrigin() + line->direction * line->length);
    world.convexSweepTest(&shape, from, to, query);
    return query.best;
}

void PhysicsWorld3D::Impl::overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                                   std::vector<ColliderId>& out) const {
    out.clear();
    flush_stale_aabbs();
    btCollisionObject probe;
    // Bullet's setter takes a non-const shape. The probe is never added to the world and borrows
    // the shape for this call only.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapQuery query(*this, filter, probe, out);
    const_cast<SweptWorld&>(world).contactTest(&probe, query);
    // Sorting puts equal ids side by side, which std::unique needs, and leaves the result in slot
    // order.
    std::sort(out.begin(), out.end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::optional<RaycastHit> PhysicsWorld3D::Impl::ray(Vec3 origin, Vec3 direction, float max_distance,
                                                    const QueryFilter& filter) const {
    const auto line = make_line(origin, direction, max_distance);
    if (!line) return std::nullopt;
    flush_stale_aabbs();
    RayQuery query(*this, filter, *line, nullptr);
    world.rayTest(line->from, line->from + line->direction * line->length, query);
    return query.best;
}

std::optional<RaycastHit> PhysicsWorld3D::raycast(Vec3 origin, Vec3 direction, float max_distance, uint32_t mask,
                                                  QueryTriggers triggers) const {
    return impl_->ray(origin, direction, max_distance, {mask, triggers});
}

void PhysicsWorld3D::raycast_all(Vec3 origin, Vec3 direction, float max_distance, uint32_t mask, QueryTriggers triggers,
                                 std::vector<RaycastHit>& out) const {
    // Cleared before the input check, so bad input leaves an empty list rather than old hits.
    out.clear();
    const auto line = make_line(origin, direction, max_distance);
    if (!line) return;
    const QueryFilter filter{mask, triggers};
    impl_->flush_stale_aabbs();
    RayQuery query(*impl_, filter, *line, &out);
    impl_->world.rayTest(line->from, line->from + line->direction * line->length, query);
    // A triangle mesh reports each crossed triangle: keep each collider's nearest.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Grouped by collider, then by distance, so the first of each group is its nearest. Hits
        // (7 at 4), (3 at 6), (7 at 2.5) become (3 at 6), (7 at 2.5), (7 at 4); the last is
        // dropped, and the final sort puts 7 before 3.
        return a.collider.collider.index != b.collider.collider.index ? a.collider.collider.index < b.collider.collider.index
                                                                      : a.distance < b.distance;
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const RaycastHit& a, const RaycastHit& b) { return a.collider.collider == b.collider.collider; }),
              out.end());
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::optional<RaycastHit> PhysicsWorld3D::linecast(Vec3 from, Vec3 to, uint32_t mask, QueryTriggers triggers) const {
    const Vec3 d = to - from;
    // The offset serves as direction and its length as range: (0, 0, 0) to (3, 4, 0) casts 5
    // units. Coinciding points give length 0 and find nothing.
    return raycast(from, d, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld3D::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                                      uint32_t mask, QueryTriggers triggers) const {
    // The radius must be checked here, as sweep() validates only the line.
    if (!finite(radius) || radius <= 0.0f || !finite(origin)) return std::nullopt;
    const btSphereShape sphere(radius);
    return impl_->sweep(sphere, btTransform(btQuaternion::getIdentity(), to_bt(origin)), direction, max_distance,
                        {mask, triggers});
}

std::optional<RaycastHit> PhysicsWorld3D::capsule_cast(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float max_distance,
                                                       uint32_t mask, QueryTriggers triggers) const {
    if (!finite(radius) || radius <= 0.0f || !finite(p1) || !finite(p2)) return std::nullopt;
    const btVector3 axis = to_bt(p2 - p1);
    const float length = axis.length();
    // Bullet's capsule stands along Y, so it is turned onto the p1-p2 axis. Nearly coinciding
    // points have no usable axis and keep the identity; the shape is then practically a sphere.
    const btQuaternion turn =
        length > 1e-6f ? shortestArcQuat(btVector3(0, 1, 0), axis / length) : btQuaternion::getIdentity();
    // Bullet's height excludes the caps, so it is just the distance between the centres. Points
    // (0, 0, 0) and (0, 0, 2) with radius 0.5 give height 2, centre (0, 0, 1) and 3 units from tip
    // to tip.
    const btCapsuleShape capsule(radius, length);
    return impl_->sweep(capsule, btTransform(turn, to_bt((p1 + p2) * 0.5f)), direction, max_distance, {mask, triggers});
}

void PhysicsWorld3D::overlap_sphere(Vec3 center, float radius, uint32_t mask, QueryTriggers triggers,
                                    std::vector<ColliderId>& out) const {
    // The early return below skips overlap(), which would otherwise do the clearing.
    out.clear();
    if (!finite(radius) || radius <= 0.0f || !finite(center)) return;
    const btSphereShape sphere(radius);
    impl_->overlap(sphere, btTransform(btQuaternion::getIdentity(), to_bt(center)), {mask, triggers}, out);
}

}  // namespace engine
