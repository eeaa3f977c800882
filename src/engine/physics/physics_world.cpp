// World set-up, the step, and the records of bodies and colliders.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

// Bullet's defaults (0.8 m/s, 1 rad/s) freeze slow rolls; these let bodies settle first.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;
// An initial capacity, not a limit: the vectors still grow past it, at the cost of an allocation.
constexpr size_t kEventReserve = 1024;

// Bullet scales motion per axis by this factor, so freezing only y gives (1, 0, 1).
btVector3 factor(AxisFlags frozen) { return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f}; }

// NaN and infinities become 0 as well as negatives, so one bad value cannot spread through the
// simulation.
float non_negative(float v) { return finite(v) && v > 0.0f ? v : 0.0f; }

// Repairs settings instead of refusing them. A bad mass is reported only for a dynamic body, since
// reinsert_body gives a kinematic one zero mass whatever is stored here.
BodySettings sanitised(BodySettings s) {
    if (!finite(s.mass) || s.mass <= 0.0f) {
        if (!s.kinematic) log_rejected("body mass must be positive: using 1");
        s.mass = 1.0f;
    }
    // A positive but tiny mass such as 1e-9 is raised to 1e-6, which keeps its inverse at or below
    // about a million.
    s.mass = std::max(s.mass, 1e-6f);
    s.drag = non_negative(s.drag);
    s.angular_drag = non_negative(s.angular_drag);
    return s;
}

// Layers become shift counts in 1u << layer, which is undefined from 32 up and for negative
// values.
bool valid_layer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

}  // namespace

void log_rejected(std::string_view what) {
    const std::string message = "physics: " + std::string(what);
    log_once(message, LogLevel::Warning, message);
}

// --- Impl: set-up ---------------------------------------------------------------

PhysicsWorld3D::Impl::Impl() {
    world.setGravity(gravity);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // A moved proxy looks for new pairs when its leaf moves (the trees against that leaf),
    // not the whole moving tree against itself and the scenery every step: with hundreds
    // of route followers that pass was most of the step. Leaves reach a quarter of their
    // size ahead of their motion, so a slow mover moves its leaf only every few steps.
    broadphase.m_deferedcollide = false;
    // Bullet multiplies half the box size by this, which is where the quarter comes from: a box 2
    // m wide gets 1 m * 0.5 = 0.5 m of lead.
    broadphase.m_prediction = 0.5f;
    install_bullet_hooks();
    touches.reserve(kEventReserve);
    tracked.reserve(kEventReserve);
    next_tracked.reserve(kEventReserve);
    contact_events.reserve(kEventReserve);
    trigger_events.reserve(kEventReserve);
    // A Bullet contact manifold holds at most four points, so this makes room for 4096 points,
    // four for each reserved event.
    contact_points.reserve(4 * kEventReserve);
}

// Bullet's world holds plain pointers to objects the records own, so they are taken out before the
// members are destroyed. Going from the back keeps the remaining indices valid, because a removal
// moves the last object into the gap.
PhysicsWorld3D::Impl::~Impl() {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world.removeCollisionObject(objects[i]);
}

// The index must belong to a live collider: no generation is checked here. Callers that hold an id
// look it up first.
ColliderRef PhysicsWorld3D::Impl::collider_ref(uint32_t index) const {
    const ColliderRecord& c = colliders[index];
    return {collider_id(index), c.body == kNoSlot ? BodyId{} : body_id(c.body), c.user_data, c.trigger};
}

// Null for a stale id as well as for a kinematic body, so one test covers both.
BodyRecord* PhysicsWorld3D::Impl::dynamic_body(BodyId id) {
    BodyRecord* b = body(id);
    return b && !b->settings.kinematic ? b : nullptr;
}

// Bullet chooses an object's default collision filter and its place in the lists of moving bodies
// when it is added, from the flags it has then. The object therefore leaves the world, changes
// flags and comes back; changing the flags in place would leave the static set-up behind.
void PhysicsWorld3D::Impl::make_kinematic(btRigidBody& object) {
    if (object.isInWorld()) world.removeRigidBody(&object);
    object.setCollisionFlags((object.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addRigidBody(&object);
    object.forceActivationState(DISABLE_DEACTIVATION);
}

// Scans every overlapping pair in the world, so the cost follows the size of the scene and not the
// number of neighbours. It suits occasional changes, not work repeated for each object in each
// step.
void PhysicsWorld3D::Impl::wake_pairs_of(const btCollisionObject* object) {
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (a != object && b != object) continue;
        // activate(true) would force even a static or kinematic object awake, so those are left
        // out by hand.
        if (!a->isStaticOrKinematicObject()) a->activate(true);
        if (!b->isStaticOrKinematicObject()) b->activate(true);
    }
}

// Bullet skips pairs whose objects all sleep, and a collider that appears holds still:
// what sleeps in its bounds must wake to meet it.
void PhysicsWorld3D::Impl::wake_overlapping(const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o != self && !o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
            return true;
        }
    } waker;
    waker.self = &object;
    btVector3 min, max;
    // The bounds are computed from the shape's present transform, so the object must be placed
    // before this is called.
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    broadphase.aabbTest(min, max, waker);
}

// --- Impl: bodies -------------------------------------------------------------------

// Bullet sweeps a sphere about the body's origin: as wide as the lone collider, or as the
// largest convex part of a compound. 0 when there is nothing solid to sweep.
float PhysicsWorld3D::Impl::swept_radius(const BodyRecord& b) const {
    const btCollisionShape* shape = b.rb->getCollisionShape();
    // A body with a single solid uses that collider's shape directly and has no compound to walk
    // through.
    if (shape->isConvex()) return inner_radius(*shape);
    float radius = 0.0f;
    if (b.compound)
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
            if (b.compound->getChildShape(i)->isConvex())
                radius = std::max(radius, inner_radius(*b.compound->getChildShape(i)));
    return radius;
}

namespace {

// The sweep stops a body where this sphere meets a surface, triangle margins included;
// a sphere's contact with terrain or a mesh is measured from the bare triangles, so the
// body's own sphere must reach past the margin there, or it hangs clear of the ground
// with its speed into it taken away and glides on unreported.
float swept_sphere_radius(float radius) {
    // For a positive radius the result stays between 0.2 and 0.9 of it: a radius of 0.5 gives
    // something from 0.1 to 0.45, whatever the margin. A radius of 0 gives 0, which leaves the
    // sweep off.
    return std::min(0.9f * radius, std::max(radius - 2.0f * kConcaveMargin, 0.2f * radius));
}

}  // namespace

// Applies the stored settings to the Bullet body and adds it to the world again. Creation, a
// change of settings and a change of shape all end here, because mass, inertia, flags and filters
// depend on both settings and shape. The body must leave the world first, since Bullet sorts
// bodies by their flags on entry. Its pose is not touched, and it comes back awake.
void PhysicsWorld3D::Impl::reinsert_body(uint32_t index) {
    BodyRecord& b = bodies[index];
    btRigidBody& rb = *b.rb;
    if (rb.isInWorld()) world.removeRigidBody(&rb);
    const BodySettings& s = b.settings;
    btCollisionShape* shape = rb.getCollisionShape();
    const int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (s.kinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps raises the static flag for zero mass. Writing the flags saved before that
        // call clears it again; in the other order the body would be static and kinematic at once.
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        // The empty shape has no extent to compute an inertia from, so a body without solids gets
        // a tenth of its mass about each axis: 10 kg gives 1 kg m².
        if (shape == &empty_shape)
            inertia.setValue(0.1f * s.mass, 0.1f * s.mass, 0.1f * s.mass);
        else
            shape->calculateLocalInertia(s.mass, inertia);
        rb.setMassProps(s.mass, inertia);
        rb.setCollisionFlags(flags);
    }
    // addRigidBody below gives a body the world's gravity unless this flag is set, so the zero
    // gravity on the next line would not last without it. setFlags replaces the whole set of flags
    // rather than adding to it.
    rb.setFlags(s.use_gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(s.use_gravity ? gravity : btVector3(0, 0, 0));
    rb.setLinearFactor(factor(s.freeze_position));
    rb.setAngularFactor(factor(s.freeze_rotation));
    rb.setDamping(0.0f, 0.0f);  // drag is ours, applied before each step
    const float radius = s.continuous && !s.kinematic ? swept_radius(b) : 0.0f;
    // Bullet sweeps only when a step's motion exceeds this threshold, and 0 turns sweeping off.
    // With a radius of 0.5 and a step of 1/60 s, the sweep starts above 30 m/s.
    rb.setCcdMotionThreshold(radius);
    rb.setCcdSweptSphereRadius(swept_sphere_radius(radius));
    const bool swept_compound = radius > 0.0f && shape->isCompound();
    // The world's count changes only when this body's state does, so repeated insertions do not
    // count it twice. remove_body takes back the last one.
    if (swept_compound != b.swept_compound) world.swept_compounds += swept_compound ? 1 : -1;
    b.swept_compound = swept_compound;
    // The world-space inertia depends on the new mass properties and the current rotation, so it
    // is refreshed before the body can be simulated.
    rb.updateInertiaTensor();
    world.addRigidBody(&rb);
    if (s.kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A body that was kinematic still has DISABLE_DEACTIVATION, which a plain
        // setActivationState would not replace. The activate call then resets its sleep timer.
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
}

// Derives the Bullet shape from the list of solids: none gives the empty shape, one is used
// directly, more become a compound. Bullet turns a body about its shape's origin, so a lone
// collider puts the centre of mass at that collider, while a compound has it at the body's own
// origin. The frame records the difference, and the Bullet transform is the body pose times the
// frame.
void PhysicsWorld3D::Impl::rebuild_body_shape(uint32_t index) {
    BodyRecord& b = bodies[index];
    btRigidBody& rb = *b.rb;
    // Read before the frame is reset: the Bullet transform still includes the old frame, and the
    // pose could not be recovered correctly with the new one.
    const btTransform pose = object_pose(b);
    if (rb.isInWorld()) world.removeRigidBody(&rb);
    // The old compound outlives the removal, which drops the pairs that use it.
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);

    btCollisionShape* shape = &empty_shape;
    uint32_t layer_mask = 0;
    b.frame = btTransform::getIdentity();
    rb.setUserIndex(-1);
    if (b.solids.size() == 1) {
        const ColliderRecord& c = colliders[b.solids[0]];
        shape = c.shape->shape.get();
        b.frame = c.local;
        // A lone collider is named by the body's own index. For a compound the index stays -1, and
        // the child shapes carry the collider indices that add_collider gave them.
        rb.setUserIndex(static_cast<int>(b.solids[0]));
    } else if (b.solids.size() > 1) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (uint32_t ci : b.solids) b.compound->addChildShape(colliders[ci].local, colliders[ci].shape->shape.get());
        shape = b.compound.get();
    }
    // The body has one proxy for all its solids, so it carries the union of their layers: solids
    // on layers 0 and 3 give 1 | 8 = 9.
    for (uint32_t ci : b.solids) layer_mask |= 1u << colliders[ci].layer;
    if (!b.solids.empty()) {
        // When the last solid goes, the previous friction and restitution simply stay on the body.
        rb.setFriction(colliders[b.solids[0]].friction);
        rb.setRestitution(colliders[b.solids[0]].restitution);
    }
    set_layer_bits(rb, layer_mask);
    rb.setCollisionShape(shape);
    const btTransform t = pose * b.frame;
    rb.setWorldTransform(t);
    // Both transforms are set, so the shift of origin caused by a new frame is not taken for
    // motion.
    rb.setInterpolationWorldTransform(t);
    reinsert_body(index);
    sync_followers(b, true);
}

// Places the colliders that have Bullet objects of their own, the triggers and concave shapes of a
// body, from the body's pose. Bullet derives a kinematic object's velocity from the gap between
// its interpolation and world transforms: a teleport closes that gap, an ordinary move leaves it
// open. Pass update_aabbs as false only when the bounds will be refreshed later.
void PhysicsWorld3D::Impl::sync_followers(const BodyRecord& b, bool teleport, bool update_aabbs) {
    if (b.followers.empty()) return;
    const btTransform pose = object_pose(b);
    for (uint32_t ci : b.followers) {
        btRigidBody& o = *colliders[ci].object;
        const btTransform t = pose * colliders[ci].local;
        o.setWorldTransform(t);
        if (teleport) o.setInterpolationWorldTransform(t);
        if (update_aabbs) world.updateSingleAabb(&o);
    }
}

// Takes the body's pose, not the Bullet one, and adds the frame itself. A dynamic body gets its
// bounds refreshed and is woken at once; a kinematic one only notes that its bounds are out of
// date, as it may be moved several times before anything needs them.
void PhysicsWorld3D::Impl::set_body_transform(uint32_t index, const btTransform& pose, bool teleport) {
    BodyRecord& b = bodies[index];
    btRigidBody& rb = *b.rb;
    const btTransform t = pose * b.frame;
    rb.setWorldTransform(t);
    if (!b.settings.kinematic) {
        rb.setInterpolationWorldTransform(t);
        world.updateSingleAabb(&rb);
        rb.activate(true);
        sync_followers(b, teleport);
        return;
    }
    // A kinematic body keeps its last transform there, so the step derives its velocity.
    if (teleport) rb.setInterpolationWorldTransform(t);
    b.moved = true;
    // The flag keeps a body from being listed twice: three moves in a row cost one refresh.
    if (!b.aabb_stale) {
        b.aabb_stale = true;
        stale_bodies.push_back(index);
    }
    sync_followers(b, teleport, false);
}

// Brings the bounds of moved kinematic bodies and their followers up to date. It is const so that
// const callers can use it, and reaches the world through a cast.
void PhysicsWorld3D::Impl::flush_stale_aabbs() const {
    auto& self = const_cast<Impl&>(*this);
    for (uint32_t i : stale_bodies) {
        // A listed body may have been removed since, and its slot reused. The flag belongs to the
        // present record, so an old entry is skipped unless the new body needs a refresh too, and
        // a second entry finds the flag cleared.
        if (!bodies.alive(i) || !bodies[i].aabb_stale) continue;
        BodyRecord& b = self.bodies[i];
        b.aabb_stale = false;
        self.world.updateSingleAabb(b.rb.get());
        for (uint32_t ci : b.followers) self.world.updateSingleAabb(colliders[ci].object.get());
    }
    stale_bodies.clear();
}

// A kinematic object counts as moving while it is active, and wakes whatever touches it
// every step; one that was not moved since the last step sleeps (at rest), so bodies
// resting on it may sleep too. Moved again, it wakes them through their contacts.
void PhysicsWorld3D::Impl::settle_kinematic(btRigidBody& object, bool moved) {
    if (moved) {
        if (object.getActivationState() != DISABLE_DEACTIVATION) object.forceActivationState(DISABLE_DEACTIVATION);
    } else if (object.getActivationState() != ISLAND_SLEEPING) {
        // Bullet does not recompute the velocity of a sleeping kinematic object, so the last one
        // would stay and keep pushing whatever rests on it.
        object.setLinearVelocity(btVector3(0, 0, 0));
        object.setAngularVelocity(btVector3(0, 0, 0));
        object.forceActivationState(ISLAND_SLEEPING);
    }
}

// --- Impl: colliders ------------------------------------------------------------------

void PhysicsWorld3D::Impl::attach_object(ColliderRecord& c, uint32_t index, bool kinematic) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape->shape.get());
    info.m_friction = c.friction;
    info.m_restitution = c.restitution;
    c.object = std::make_unique<btRigidBody>(info);
    btRigidBody& o = *c.object;
    // Triggers still produce overlaps, but the solver applies no impulse to them.
    if (c.trigger) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet calls its global contact-added hook only for objects with this flag, so shapes
    // without edge data do not pay for it.
    if (c.shape->edges) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o.setUserIndex(static_cast<int>(index));
    o.setUserIndex2(c.body == kNoSlot ? -1 : static_cast<int>(c.body));
    set_layer_bits(o, 1u << c.layer);
    // The pose stored in the record counts only for statics; a follower starts from where its body
    // is now.
    const btTransform t = (c.body == kNoSlot ? c.pose : object_pose(bodies[c.body])) * c.local;
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    c.moved_by_code = kinematic;
    if (kinematic)
        make_kinematic(o);
    else
        world.addRigidBody(&o);
}

// Checks the pose and the layer and obtains the shape before touching any record, so a refused
// collider leaves the world unchanged and returns an empty id.
ColliderId PhysicsWorld3D::Impl::add_collider(uint32_t body_index, const ColliderDesc& desc, const btTransform& pose,
                                              bool kinematic) {
    Quat local_rotation;
    if (!finite(desc.local_position) || !unit_rotation(desc.local_rotation, local_rotation)) {
        log_rejected("collider local pose is not finite");
        return {};
    }
    if (!valid_layer(desc.layer)) {
        log_rejected("collider layer must be 0..31");
        return {};
    }
    std::string error;
    std::unique_ptr<ColliderShape> shape = take_shape(desc.shape, error);
    if (!shape) {
        log_error("physics: collider not made: " + error);
        return {};
    }
    ColliderRecord record;
    // The shape's own offset is folded into the local pose, so later code needs a single transform
    // from body to Bullet shape.
    record.local = to_bt(desc.local_position, local_rotation) * shape->offset;
    record.shape = std::move(shape);
    record.pose = pose;
    record.body = body_index;
    record.layer = desc.layer;
    record.trigger = desc.trigger;
    record.friction = non_negative(desc.friction);
    record.restitution = non_negative(desc.restitution);
    record.user_data = desc.user_data;
    const uint32_t index = colliders.add(std::move(record));
    ColliderRecord& c = colliders[index];
    // The index exists only once the record is stored. It is written even for a reused shape,
    // which still carries the index of its former collider.
    c.shape->shape->setUserIndex(static_cast<int>(index));
    c.shape->shape->setUserPointer(this);

    // Three routes: a collider without a body gets its own object, a trigger or concave one
    // becomes a follower with its own kinematic object, and a solid convex one joins the body's
    // shape, which is rebuilt.
    if (body_index == kNoSlot) {
        attach_object(c, index, kinematic);
    } else if (c.trigger || c.shape->concave) {
        BodyRecord& b = bodies[body_index];
        if (c.shape->concave && !c.trigger && !b.settings.kinematic)
            log_rejected("a triangle-mesh or terrain collider moves with its dynamic body but does not push it");
        b.followers.push_back(index);
        attach_object(c, index, true);
    } else {
        bodies[body_index].solids.push_back(index);
        rebuild_body_shape(body_index);
    }
    // A solid has no object, so the bounds tested are those of the whole body.
    wake_overlapping(c.object ? *c.object : *bodies[body_index].rb);
    return collider_id(index);
}

// The tracked pairs are dropped first, while the record can still be read. The collider then
// leaves the world and its body before its shape is freed, because Bullet refers to the shape by
// plain pointer.
void PhysicsWorld3D::Impl::remove_collider(uint32_t index) {
    drop_tracked_pairs(index);
    ColliderRecord& c = colliders[index];
    if (c.object) world.removeRigidBody(c.object.get());
    if (c.moved_by_code && c.body == kNoSlot) std::erase(code_moved_statics, index);
    if (c.body != kNoSlot) {
        BodyRecord& b = bodies[c.body];
        std::erase(b.followers, index);
        // The index is already out of the list when the rebuild runs, so the new shape does not
        // include it.
        if (std::erase(b.solids, index) > 0) rebuild_body_shape(c.body);
    }
    free_collider(index);
}

// Keeps the shape for a later collider with the same key if there is room, otherwise it dies with
// the record. A key starting with 0 means the shape is not reusable. Nothing in the world may
// still use the shape.
void PhysicsWorld3D::Impl::free_collider(uint32_t index) {
    ColliderRecord& c = colliders[index];
    const ShapeKey key = c.shape ? c.shape->reuse_key : ShapeKey{};
    if (key[0] != 0 && spare_shapes.size() < kSpareShapes) {
        if (spare_shapes.capacity() == 0) spare_shapes.reserve(kSpareShapes);
        spare_shapes.push_back({key, std::move(c.shape)});
    }
    colliders.remove(index);
}

// Looks for a spare shape with the same key, newest first, and builds one only if none is found.
// The caller becomes the owner; null means the build failed and error says why.
std::unique_ptr<ColliderShape> PhysicsWorld3D::Impl::take_shape(const ShapeDesc& desc, std::string& error) {
    const ShapeKey key = reuse_key(desc);
    if (key[0] != 0)
        for (size_t i = spare_shapes.size(); i-- > 0;)
            if (spare_shapes[i].key == key) {
                std::unique_ptr<ColliderShape> shape = std::move(spare_shapes[i].shape);
                // The order of the spares does not matter, so the last one fills the gap instead
                // of shifting the rest.
                spare_shapes[i] = std::move(spare_shapes.back());
                spare_shapes.pop_back();
                return shape;
            }
    std::unique_ptr<ColliderShape> shape = build_shape(desc, error);
    if (shape) shape->reuse_key = key;
    return shape;
}

// The first move turns a static collider kinematic for good, so that Bullet can derive a velocity
// from later moves. It applies only to colliders without a body, which have their own object.
void PhysicsWorld3D::Impl::move_static(uint32_t index, const btTransform& pose, bool teleport) {
    ColliderRecord& c = colliders[index];
    btRigidBody& o = *c.object;
    c.pose = pose;
    c.moved = true;
    if (!c.moved_by_code) {
        c.moved_by_code = true;
        make_kinematic(o);
        // Done before the new transform is set, so it wakes what rests on the collider at its old
        // place.
        wake_pairs_of(&o);
        if (!c.trigger) code_moved_statics.push_back(index);
    }
    const btTransform t = pose * c.local;
    o.setWorldTransform(t);
    if (teleport) o.setInterpolationWorldTransform(t);
    world.updateSingleAabb(&o);
}

// Swaps the shape of a live collider, keeping its id and settings.
void PhysicsWorld3D::Impl::replace_shape(uint32_t index, std::unique_ptr<ColliderShape> shape) {
    ColliderRecord& c = colliders[index];
    shape->shape->setUserIndex(static_cast<int>(index));
    shape->shape->setUserPointer(this);
    // Takes the old offset out and puts the new one in. With a described position of (1, 0, 0) and
    // an old offset of (0, 1, 0), local is (1, 1, 0); a new offset of (0, 2, 0) makes it (1, 2,
    // 0).
    c.local = c.local * c.shape->offset.inverse() * shape->offset;
    // Held until the function returns, because the Bullet body or compound points to it until the
    // new shape is set.
    std::unique_ptr<ColliderShape> old = std::move(c.shape);
    c.shape = std::move(shape);
    if (!c.object) {
        rebuild_body_shape(c.body);
        return;
    }
    btRigidBody& o = *c.object;
    // Leaving the world discards the cached contacts computed against the old shape.
    world.removeRigidBody(&o);
    o.setCollisionShape(c.shape->shape.get());
    world.addRigidBody(&o);
    if (o.isKinematicObject()) o.forceActivationState(DISABLE_DEACTIVATION);
    wake_pairs_of(&o);
}

// --- public: world ------------------------------------------------------------------

PhysicsWorld3D::PhysicsWorld3D() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld3D::~PhysicsWorld3D() = default;

// Exits recorded by removals since the last step open the new event lists, then the world advances
// and collect_events adds the rest. A refused dt returns before any of this, so the previous
// events remain.
void PhysicsWorld3D::step(float dt) {
    if (!finite(dt) || dt <= 0.0f) {
        log_rejected("step time must be positive");
        return;
    }
    Impl& w = *impl_;
    w.contact_events.assign(w.pending_contact_exits.begin(), w.pending_contact_exits.end());
    w.trigger_events.assign(w.pending_trigger_exits.begin(), w.pending_trigger_exits.end());
    w.pending_contact_exits.clear();
    w.pending_trigger_exits.clear();
    // Contact events hold spans into this vector, so those handed out after the last step end
    // here.
    w.contact_points.clear();
    Impl::install_bullet_hooks();  // global: another world or program may have set its own
    w.before_step(dt);
    w.world.stepSimulation(dt, 0);  // no substep count: exactly one step of dt
    // The step updated the bounds of everything active, the moved kinematic bodies too.
    for (uint32_t i : w.stale_bodies)
        if (w.bodies.alive(i)) w.bodies[i].aabb_stale = false;
    w.stale_bodies.clear();
    // Kinematic bodies do not move in the step: their followers were placed with them.
    for (uint32_t i = 0; i < w.bodies.size(); ++i)
        if (w.bodies.alive(i) && !w.bodies[i].settings.kinematic && w.bodies[i].rb->isActive())
            w.sync_followers(w.bodies[i], false);
    w.collect_events();
}

void PhysicsWorld3D::set_gravity(Vec3 gravity) {
    if (!finite(gravity)) return log_rejected("gravity is not finite");
    Impl& w = *impl_;
    w.gravity = to_bt(gravity);
    w.world.setGravity(w.gravity);  // skips bodies that don't use gravity
    // A sleeping body would hang where it is under the new gravity until something touched it.
    for (uint32_t i = 0; i < w.bodies.size(); ++i)
        if (w.bodies.alive(i)) w.bodies[i].rb->activate(true);
}

Vec3 PhysicsWorld3D::gravity() const { return from_bt(impl_->gravity); }

// The returned views point into vectors that the next step refills, so copy what must last longer.
std::span<const ContactEvent> PhysicsWorld3D::contact_events() const { return impl_->contact_events; }
std::span<const TriggerEvent> PhysicsWorld3D::trigger_events() const { return impl_->trigger_events; }

// --- public: bodies -------------------------------------------------------------------

BodyId PhysicsWorld3D::create_body(const BodyDesc& desc) {
    Quat rotation;
    if (!finite(desc.position) || !unit_rotation(desc.rotation, rotation)) {
        log_rejected("body pose is not finite");
        return {};
    }
    Impl& w = *impl_;
    BodyRecord record;
    record.settings = sanitised(desc.settings);
    record.user_data = desc.user_data;
    // The mass of 1 is provisional; reinsert_body sets the real mass and inertia from the
    // settings.
    record.rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &w.empty_shape));
    const btTransform t = to_bt(desc.position, rotation);
    record.rb->setWorldTransform(t);
    record.rb->setInterpolationWorldTransform(t);
    record.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    const uint32_t index = w.bodies.add(std::move(record));
    btRigidBody& rb = *w.bodies[index].rb;
    rb.setUserIndex(-1);
    rb.setUserIndex2(static_cast<int>(index));
    // With no colliders yet the body belongs to no layer; rebuild_body_shape sets the bits once a
    // solid arrives.
    w.set_layer_bits(rb, 0);
    w.reinsert_body(index);
    return w.body_id(index);
}

// Removes the body and all its colliders, whose ids go stale with it. All the Bullet objects leave
// the world before any shape is freed, since freeing may destroy a shape or hand it to the spares.
void PhysicsWorld3D::remove_body(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id);
    if (!b) return;
    for (uint32_t ci : b->followers) {
        w.drop_tracked_pairs(ci);
        w.world.removeRigidBody(w.colliders[ci].object.get());
    }
    for (uint32_t ci : b->solids) w.drop_tracked_pairs(ci);
    w.world.removeRigidBody(b->rb.get());
    for (uint32_t ci : b->followers) w.free_collider(ci);
    for (uint32_t ci : b->solids) w.free_collider(ci);
    if (b->swept_compound) --w.world.swept_compounds;
    w.bodies.remove(id.index);
}

bool PhysicsWorld3D::contains(BodyId id) const { return impl_->body(id) != nullptr; }

// Replaces all settings at once and reinserts the body, which also wakes it, even if only the drag
// changed.
void PhysicsWorld3D::set_body_settings(BodyId id, const BodySettings& settings) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id);
    if (!b) return;
    b->settings = sanitised(settings);
    b->given = false;  // a dynamic body turned kinematic is where the step left it
    w.reinsert_body(id.index);
}

BodySettings PhysicsWorld3D::body_settings(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? b->settings : BodySettings{};
}

// A stale id gives 0, the same as a body that was given no user data; contains tells them apart.
uint64_t PhysicsWorld3D::user_data(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? b->user_data : 0;
}

// --- public: colliders -------------------------------------------------------------

ColliderId PhysicsWorld3D::add_collider(BodyId body, const ColliderDesc& desc) {
    if (!impl_->body(body)) return {};
    // The identity pose is a filler: a collider on a body is placed from the body's pose.
    return impl_->add_collider(body.index, desc, btTransform::getIdentity(), false);
}

ColliderId PhysicsWorld3D::create_static_collider(const ColliderDesc& desc, Vec3 position, Quat rotation) {
    Quat r;
    if (!finite(position) || !unit_rotation(rotation, r)) {
        log_rejected("static collider pose is not finite");
        return {};
    }
    return impl_->add_collider(kNoSlot, desc, to_bt(position, r), false);
}

void PhysicsWorld3D::remove_collider(ColliderId id) {
    if (impl_->colliders.get(id)) impl_->remove_collider(id.index);
}

bool PhysicsWorld3D::contains(ColliderId id) const { return impl_->colliders.get(id) != nullptr; }

void PhysicsWorld3D::set_static_pose(ColliderId id, Vec3 position, Quat rotation) {
    const ColliderRecord* c = impl_->colliders.get(id);
    // A collider on a body follows that body and cannot be placed on its own.
    if (!c || c->body != kNoSlot) return;
    Quat r;
    if (!finite(position) || !unit_rotation(rotation, r)) return log_rejected("static pose is not finite");
    // Not a teleport: the old transform stays as the start of the motion, so the step sees a
    // moving surface rather than a jump.
    impl_->move_static(id.index, to_bt(position, r), false);
}

void PhysicsWorld3D::set_layer(ColliderId id, int layer) {
    Impl& w = *impl_;
    ColliderRecord* c = w.colliders.get(id);
    if (!c) return;
    if (!valid_layer(layer)) return log_rejected("collider layer must be 0..31");
    c->layer = layer;
    // A solid's layer is only one bit in its body's mask, so the mask is put together again.
    if (!c->object) return w.rebuild_body_shape(c->body);
    w.set_layer_bits(*c->object, 1u << layer);
    // Existing pairs were filtered with the old bits; a fresh proxy makes the broadphase choose
    // them again.
    w.world.refreshBroadphaseProxy(c->object.get());
    w.wake_pairs_of(c->object.get());
}

void PhysicsWorld3D::update_mesh(ColliderId id, const Mesh& mesh) {
    const ColliderRecord* c = impl_->colliders.get(id);
    // Lets only mesh colliders through: terrain has a resolution, and a shape with neither indices
    // nor the convex flag was not made from a mesh.
    if (!c || c->shape->resolution != 0 || (c->shape->indices.empty() && !c->shape->mesh_convex)) return;
    // An unchanged version means the same geometry, so calling this often costs little.
    if (c->shape->mesh_version == mesh.version) return;
    std::string error;
    auto shape = build_shape(MeshShape{&mesh, c->shape->mesh_convex, c->shape->mesh_scale}, error);
    // On failure the collider keeps its old shape.
    if (!shape) return log_error("physics: mesh collider not rebuilt: " + error);
    impl_->replace_shape(id.index, std::move(shape));
}

void PhysicsWorld3D::update_heights(ColliderId id, std::span<const float> heights) {
    ColliderRecord* c = impl_->colliders.get(id);
    if (!c) return;
    if (!update_terrain_heights(*c->shape, heights)) return log_rejected("terrain heights don't fit the terrain");
    // The heights change inside the existing shape, so nothing is reinserted, and bodies asleep on
    // the terrain must be woken to notice that the ground moved.
    impl_->wake_pairs_of(c->object.get());
}

void PhysicsWorld3D::update_heights(ColliderId id, std::span<const float> heights, int x0, int z0, int x1, int z1) {
    ColliderRecord* c = impl_->colliders.get(id);
    if (!c) return;
    if (!update_terrain_region(*c->shape, heights, x0, z0, x1, z1))
        return log_rejected("terrain heights don't fit the terrain");
    impl_->wake_pairs_of(c->object.get());
}

ColliderRef PhysicsWorld3D::collider_ref(ColliderId id) const {
    return impl_->colliders.get(id) ? impl_->collider_ref(id.index) : ColliderRef{};
}

// World-space bounds of this collider alone, even when it is part of a compound. The result is
// centre and half size: corners (0, 0, 0) and (2, 4, 2) give (1, 2, 1) for both. A stale id gives
// empty default bounds.
Bounds PhysicsWorld3D::collider_bounds(ColliderId id) const {
    const Impl& w = *impl_;
    const ColliderRecord* c = w.colliders.get(id);
    if (!c) return {};
    const btTransform t = c->object ? c->object->getWorldTransform()
                                    : w.object_pose(w.bodies[c->body]) * c->local;
    btVector3 min, max;
    c->shape->shape->getAabb(t, min, max);
    return {from_bt((min + max) * 0.5f), from_bt((max - min) * 0.5f)};
}

}  // namespace engine
