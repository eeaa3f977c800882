/*
 * Moves an upright capsule through the physics world by sweeps. A move first pushes the capsule
 * out of what it overlaps, then lifts it, slides it across and lowers it; if the lift ends on
 * ground too steep, the move is done again without a step. Sweeps work on the capsule's centre,
 * while the stored position leaves out the centre offset. The flags of one move decide whether the
 * next may climb a step.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetrations = 4;
constexpr float kMinMove = 1e-5f;
constexpr float kGroundProbe = 0.05f;  // finds the floor under a character standing still
constexpr float kEdgeProbe = 0.05f;
const Vec3 kUp(0.0f, 1.0f, 0.0f);

float positive_or(float value, float fallback) { return finite(value) && value > 0.0f ? value : fallback; }

btTransform at(Vec3 centre) { return btTransform(btQuaternion::getIdentity(), to_bt(centre)); }

// What the capsule overlaps or nearly touches (nearer than the skin width), and the way
// out to a skin's width from it: the deepest such contact. Sweeps pass over a surface they
// start touching, so a capsule left touching the floor would fall through it unseen.
class PenetrationQuery : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationQuery(const PhysicsWorld3D::Impl& impl, const QueryFilter& filter, const btCollisionObject& probe,
                     float skin)
        : impl_(impl), filter_(filter), probe_(probe), skin_(skin) {
        // Makes Bullet report pairs up to a skin's width apart as well, with a positive distance.
        m_closestDistanceThreshold = skin;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl_.object_passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
    }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const bool probe_is_a = w0->getCollisionObject() == &probe_;
        const uint32_t c = impl_.collider_of_leaf(probe_is_a ? w1 : w0);
        // Distance is negative inside a surface: with a skin of 0.02, a gap of 0.015 needs 0.005
        // and an overlap of 0.03 needs 0.05. Depth starts at zero, so contacts beyond the skin are
        // dropped.
        const float need = skin_ - p.getDistance();
        if (c == kNoSlot || !impl_.collider_passes(c, filter_) || need <= depth) return 0;
        depth = need;
        // Bullet's normal points from B towards A, so it is turned round when the probe is B.
        out = probe_is_a ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        return 0;
    }

    // Nearer than half the skin width (or inside) moves the capsule back out.
    float depth = 0.0f;
    btVector3 out{0, 0, 0};

private:
    const PhysicsWorld3D::Impl& impl_;
    const QueryFilter& filter_;
    const btCollisionObject& probe_;
    float skin_;
};

}  // namespace

// One try at a move. Both tries in move() write to the same hit list, so a failed one's hits must
// be cleared before the second.
struct CharacterController::Attempt {
    Vec3 centre{0.0f};
    CharacterFlags flags;
    std::vector<CharacterHit>& hits;
};

// Unusable sizes are replaced before the capsule is registered: a height of 0.6 with a radius of
// 0.5 becomes 1.0, the least that holds both round ends.
CharacterController::CharacterController(PhysicsWorld3D& world, const CharacterDesc& desc)
    : world_(world), desc_(desc), position_(finite(desc.position) ? desc.position : Vec3(0.0f)) {
    desc_.radius = positive_or(desc.radius, 0.5f);
    desc_.height = std::max(positive_or(desc.height, 2.0f), 2.0f * desc_.radius);
    desc_.skin_width = positive_or(desc.skin_width, 0.02f);
    if (!finite(desc_.center)) desc_.center = Vec3(0.0f);
    set_slope_limit(desc.slope_limit);
    set_step_offset(desc.step_offset);
    ColliderDesc capsule;
    capsule.shape = CapsuleShape{desc_.radius, desc_.height, Axis::Y, desc_.center};
    capsule.layer = desc.layer;
    capsule.user_data = desc.user_data;
    collider_ = world_.impl_->add_collider(kNoSlot, capsule, at(position_), true);
    hits_.reserve(16);
}

CharacterController::~CharacterController() { world_.remove_collider(collider_); }

void CharacterController::set_slope_limit(float degrees) {
    desc_.slope_limit = finite(degrees) ? std::clamp(degrees, 0.0f, 90.0f) : 45.0f;
    // Compared with the y of a unit normal: 45 degrees gives about 0.707, and steeper faces have
    // less.
    min_ground_dot_ = std::cos(glm::radians(desc_.slope_limit));
}

void CharacterController::set_step_offset(float offset) {
    desc_.step_offset = finite(offset) ? std::max(offset, 0.0f) : 0.0f;
}

void CharacterController::set_position(Vec3 position) {
    if (!finite(position)) return log_rejected("character position is not finite");
    position_ = position;
    if (world_.contains(collider_)) world_.impl_->move_static(collider_.index, at(position_), true);
}

bool CharacterController::walkable(Vec3 normal) const { return normal.y >= min_ground_dot_ - 1e-4f; }

// Sweeps the character's own shape, with its own collider filtered out so that it can't block
// itself. The shape's offset isn't applied here, so callers pass the capsule's centre, not
// position_.
std::optional<RaycastHit> CharacterController::cast(Vec3 centre, Vec3 direction, float distance) const {
    const PhysicsWorld3D::Impl& impl = *world_.impl_;
    const ColliderRecord* c = impl.colliders.get(collider_);
    if (!c) return std::nullopt;
    const QueryFilter filter{world_.collision_mask(desc_.layer), QueryTriggers::Ignore, collider_.index};
    return impl.sweep(static_cast<const btConvexShape&>(*c->shape->shape), at(centre), direction, distance, filter);
}

// Goes up to the first surface, then spends what is left of the motion along it, up to four times.
// A horizontal slide can still rise on a walkable slope, whose normal stays whole.
Vec3 CharacterController::slide(Vec3 centre, Vec3 motion, bool horizontal, Attempt& attempt) const {
    const Vec3 original = motion;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = glm::length(motion);
        if (length < kMinMove) break;
        const Vec3 direction = motion / length;
        const auto hit = cast(centre, direction, length + desc_.skin_width);
        if (!hit) {
            centre += motion;
            break;
        }
        // A hit at 0.5 with a skin of 0.02 allows 0.48; one nearer than the skin gives zero, not a
        // move backwards.
        const float travel = std::clamp(hit->distance - desc_.skin_width, 0.0f, length);
        centre += direction * travel;
        attempt.hits.push_back({hit->collider, hit->point, hit->normal, direction, length});
        Vec3 normal = hit->normal;
        if (horizontal && !walkable(normal)) {
            // A wall or a slope too steep: slide along it without climbing it.
            attempt.flags.sides = true;
            normal.y = 0.0f;
            const float flat = glm::length(normal);
            if (flat < 1e-4f) break;
            normal /= flat;
        }
        const Vec3 rest = direction * (length - travel);
        // Removes the part that runs into the surface: a rest of (1, 0, 0) against the normal
        // (-0.6, 0, 0.8) leaves (0.64, 0, 0.48).
        motion = rest - normal * glm::dot(rest, normal);
        if (glm::dot(motion, original) <= 0.0f) break;  // into a corner: stop rather than back off
    }
    return centre;
}

// The capsule's round bottom meets an edge with a tilted normal; the face under the
// contact tells whether it is ground to stand on.
Vec3 CharacterController::surface_normal(const RaycastHit& hit, Vec3 centre) const {
    // The ray starts 0.05 outward from the contact and 0.05 above it, and ends 0.05 below. A
    // contact right under the centre has no outward direction, so the ray goes down almost through
    // the point itself.
    Vec3 outward = hit.point - centre;
    outward.y = 0.0f;
    const float length = glm::length(outward);
    if (length > 1e-4f) outward *= kEdgeProbe / length;
    const QueryFilter filter{world_.collision_mask(desc_.layer), QueryTriggers::Ignore, collider_.index};
    const auto face = world_.impl_->ray(hit.point + outward + kUp * kEdgeProbe, -kUp, 2.0f * kEdgeProbe, filter);
    return face && face->collider.collider == hit.collider.collider ? face->normal : hit.normal;
}

// Up (jump and step offset), across, then down onto the ground. False when the step
// offset lifted the character onto ground too steep to stand on.
bool CharacterController::try_move(Vec3 centre, Vec3 displacement, float step, Attempt& attempt) const {
    const float skin = desc_.skin_width;
    const float start_bottom = centre.y - desc_.height * 0.5f;
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    float raised = 0.0f;
    if (rise + step > 0.0f) {
        const auto ceiling = cast(centre, kUp, rise + step + skin);
        raised = ceiling ? std::clamp(ceiling->distance - skin, 0.0f, rise + step) : rise + step;
        centre += kUp * raised;
        if (ceiling && raised < rise) {
            attempt.flags.above = true;
            attempt.hits.push_back({ceiling->collider, ceiling->point, ceiling->normal, kUp, rise});
        }
    }
    // The part of the lift owed to the step: a rise of 0.1 and a step of 0.3, stopped at 0.25,
    // give 0.15. The way down takes back this part, not the jump's rise.
    const float stepped = std::max(raised - rise, 0.0f);
    centre = slide(centre, Vec3(displacement.x, 0.0f, displacement.z), true, attempt);

    const float down = stepped + fall;
    // Reaches past the way down so that a capsule standing still finds its floor. Travel is
    // clamped to the way down, so a floor in the extra reach is noted without pulling the capsule
    // onto it.
    const auto ground = cast(centre, -kUp, down + skin + kGroundProbe);
    if (!ground) {
        attempt.centre = centre - kUp * down;
        return true;
    }
    const float travel = std::clamp(ground->distance - skin, 0.0f, down);
    centre -= kUp * travel;
    // An edge counts as ground only within the step offset of where the move began.
    const bool standing = walkable(ground->normal) ||
                          (ground->point.y <= start_bottom + desc_.step_offset + skin &&
                           walkable(surface_normal(*ground, centre)));
    // Leaves before the centre is stored. With a step of zero nothing is stepped, so the second
    // try in move() can't end here.
    if (!standing && stepped > 0.0f) return false;
    attempt.hits.push_back({ground->collider, ground->point, ground->normal, -kUp, down});
    if (standing)
        attempt.flags.below = true;
    else if (down - travel > kMinMove)
        centre = slide(centre, -kUp * (down - travel), false, attempt);  // slips down the steep slope
    attempt.centre = centre;
    return true;
}

// Moves out of the deepest contact and tests again, since leaving one surface may enter another.
// After four passes the centre is used as it is.
Vec3 CharacterController::depenetrate(Vec3 centre) const {
    const PhysicsWorld3D::Impl& impl = *world_.impl_;
    const ColliderRecord* c = impl.colliders.get(collider_);
    if (!c) return centre;
    const QueryFilter filter{world_.collision_mask(desc_.layer), QueryTriggers::Ignore, collider_.index};
    // contactTest() picks its candidates by bounding box, so outdated boxes could hide what the
    // capsule overlaps.
    impl.flush_stale_aabbs();
    btCollisionObject probe;
    probe.setCollisionShape(c->shape->shape.get());
    for (int i = 0; i < kMaxDepenetrations; ++i) {
        probe.setWorldTransform(at(centre));
        PenetrationQuery query(impl, filter, probe, desc_.skin_width);
        const_cast<SweptWorld&>(impl.world).contactTest(&probe, query);
        if (query.depth <= desc_.skin_width * 0.5f) break;
        centre += from_bt(query.out) * query.depth;
    }
    return centre;
}

CharacterFlags CharacterController::move(Vec3 displacement) {
    hits_.clear();
    if (!finite(displacement)) {
        log_rejected("character displacement is not finite");
        return flags_;
    }
    if (!world_.contains(collider_)) return flags_ = {};
    const Vec3 start = depenetrate(position_ + desc_.center);
    const bool sideways = displacement.x * displacement.x + displacement.z * displacement.z > kMinMove * kMinMove;
    // Steps are climbed when the last move ended on ground and this one goes sideways; in the air
    // there is no step lift.
    const float step = flags_.below && sideways ? desc_.step_offset : 0.0f;
    Attempt stepped{start, {}, hits_};
    Attempt* result = &stepped;
    Attempt flat{start, {}, hits_};
    if (!try_move(start, displacement, step, stepped)) {
        hits_.clear();
        try_move(start, displacement, 0.0f, flat);
        result = &flat;
    }
    flags_ = result->flags;
    position_ = result->centre - desc_.center;
    world_.impl_->move_static(collider_.index, at(position_), false);
    return flags_;
}

}  // namespace engine
