/*
 * Gathers marked scene geometry into a navigation mesh and keeps a Detour-style agent in step with
 * each walking object. Enabling or disabling a surface or marker only sets a flag on the service.
 * The service's next on_input then rebuilds once, walking each marked object into a shared input
 * list that goes to the mesh. Agents create their NavAgent lazily, once a mesh is built, and until
 * then hold back the destination and stop flag. The transform and the agent each have a position,
 * and synced_position_ tells a move made by other code from one made here.
 */
#include "engine/navigation/nav_components.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/mesh_primitives.h"
#include "engine/physics/components/collider.h"
#include "engine/terrain/terrain_component.h"

namespace engine {
namespace {

// The scale applies first, then the move to center, both in base's space, so center is not itself
// scaled by the collider's size.
Mat4 scaled(const Mat4& base, Vec3 center, Vec3 scale) {
    return glm::scale(glm::translate(base, center), scale);
}

// Turns the y-up capsule primitive onto the collider's axis.
Quat capsule_turn(Axis axis) {
    // A quarter turn about z lays y along x, and one about x lays y along z. Which end points
    // forward does not matter, as a capsule is symmetric.
    switch (axis) {
        case Axis::X: return angle_axis(90.0f, Vec3(0, 0, 1));
        case Axis::Z: return angle_axis(90.0f, Vec3(1, 0, 0));
        default: return identity_rotation();
    }
}

}  // namespace

// ---- the service -------------------------------------------------------------------

NavigationService::NavigationService(World& world)
    : world_(world), box_(make_box()), sphere_(make_sphere(12)), capsule_(make_capsule(12)) {
    // A surface enabled before the service existed found no service to mark, so its request is
    // made up for here.
    if (world.find_component<NavMeshSurface>()) dirty_ = true;
}

// However many components came or went since the last call, they cost a single rebuild.
void NavigationService::on_input(World&) {
    if (dirty_) rebuild();
}

// Appends one object's geometry to inputs_, then recurses. The entries point at meshes, including
// the service's own box_, sphere_ and capsule_, so those must outlive the build that reads them.
void NavigationService::gather(const SceneObject& o, NavArea area, bool children, bool root) {
    if (!o.active_in_hierarchy()) return;
    // Returning here also skips the object's descendants, so they count only through that marker
    // and its include_children. The root is exempt because it carries the marker being gathered.
    if (!root && o.get_component<NavMeshStatic>()) return;  // gathered under its own flag
    const Mat4& world = o.transform().local_to_world();
    for (Component* c : o.components()) {
        if (!c->is_active_and_enabled()) continue;
        // Terrain brings its own matrix, so the object's world matrix is not used for it.
        if (auto* t = dynamic_cast<Terrain*>(c)) {
            inputs_.push_back({&t->mesh(), t->terrain_data().local_to_world(), area});
            continue;
        }
        auto* col = dynamic_cast<Collider*>(c);
        if (!col || col->is_trigger) continue;
        if (auto* b = dynamic_cast<BoxCollider*>(col)) {
            inputs_.push_back({&box_, scaled(world, b->center, b->size), area});
        } else if (auto* s = dynamic_cast<SphereCollider*>(col)) {
            // The scale is the diameter: a radius of 0.25 scales the sphere by 0.5.
            inputs_.push_back({&sphere_, scaled(world, s->center, Vec3(2.0f * s->radius)), area});
        } else if (auto* k = dynamic_cast<CapsuleCollider*>(col)) {
            // The turn sits between the world matrix and the scale, so height still stretches the
            // primitive's own y axis before that axis is laid along the collider's direction.
            const Mat4 turned = glm::translate(world, k->center) * glm::mat4_cast(capsule_turn(k->direction));
            inputs_.push_back({&capsule_, glm::scale(turned, Vec3(2.0f * k->radius, k->height * 0.5f, 2.0f * k->radius)),
                               area});
        } else if (auto* m = dynamic_cast<MeshCollider*>(col)) {
            // Mesh vertices need no center or size, just the world matrix. A collider with no
            // current mesh adds nothing.
            if (const Mesh* mesh = m->current_mesh()) inputs_.push_back({mesh, world, area});
        }
    }
    if (children)
        for (const SceneObject* child : o.transform().children()) gather(*child, area, true, false);
}

// Clearing the flag first means a build that fails or finds nothing is not tried again every
// frame, but waits for the next change or an explicit call.
NavBuildResult NavigationService::rebuild() {
    dirty_ = false;
    const NavMeshSurface* surface = world_.find_component<NavMeshSurface>();
    // The first surface found may be disabled while another is enabled, so all are searched then.
    // With several enabled, the last in the list is used.
    if (surface && !surface->is_active_and_enabled()) {
        std::vector<NavMeshSurface*> all;
        world_.find_components(all);
        surface = nullptr;
        for (NavMeshSurface* s : all)
            if (s->is_active_and_enabled()) surface = s;
    }
    if (!surface) {
        mesh_.clear();
        return {};
    }
    NavBuildSettings settings;
    settings.agent_radius = surface->agent_radius;
    settings.agent_height = surface->agent_height;
    settings.max_climb = surface->max_climb;
    settings.max_slope = surface->max_slope;
    settings.cell_size = surface->cell_size;

    // Left-over entries could point at meshes that have since gone, so the list starts empty on
    // each build.
    inputs_.clear();
    std::vector<NavMeshStatic*> marked;
    world_.find_components(marked);
    for (const NavMeshStatic* m : marked)
        if (m->is_active_and_enabled())
            gather(m->object(), m->area == NavMeshStaticArea::Obstacle ? NavArea::NotWalkable : NavArea::Walkable,
                   m->include_children, true);
    if (inputs_.empty()) {
        log_once("navigation.empty", LogLevel::Warning, "navigation: no NavMeshStatic geometry to build a mesh from");
        mesh_.clear();
        return {};
    }
    return mesh_.build(inputs_, settings);  // logs why when it fails
}

// Safe to call repeatedly: a second call returns the existing service. The world owns it through
// the unique_ptr, and the system list gets a plain pointer to the same object.
NavigationService& install_navigation(World& world) {
    if (auto* s = world.service<NavigationService>()) return *s;
    NavigationService& s = world.set_service(std::make_unique<NavigationService>(world));
    world.add_system(&s);
    return s;
}

// ---- marking components ------------------------------------------------------------

namespace {
// Without an installed service this does nothing; the service's constructor looks for a surface
// itself.
void mark_dirty(World& world) {
    if (auto* s = world.service<NavigationService>()) s->mark_dirty();
}
}  // namespace

// Runs the rebuild directly, which also clears the dirty flag, so the next frame does not repeat
// it.
void NavMeshSurface::build_nav_mesh() {
    if (auto* s = world().service<NavigationService>()) s->rebuild();
}
void NavMeshSurface::on_enable() { mark_dirty(world()); }
void NavMeshSurface::on_disable() { mark_dirty(world()); }

void NavMeshSurface::describe(Describe<NavMeshSurface>& d) {
    d.field("agent_radius", &NavMeshSurface::agent_radius)
        .field("agent_height", &NavMeshSurface::agent_height)
        .field("max_climb", &NavMeshSurface::max_climb)
        .field("max_slope", &NavMeshSurface::max_slope)
        .field("cell_size", &NavMeshSurface::cell_size)
        .op("BuildNavMesh", &NavMeshSurface::build_nav_mesh);
}

void NavMeshStatic::on_enable() { mark_dirty(world()); }
void NavMeshStatic::on_disable() { mark_dirty(world()); }

void NavMeshStatic::describe(Describe<NavMeshStatic>& d) {
    d.field("area", &NavMeshStatic::area).field("include_children", &NavMeshStatic::include_children);
}

// ---- the agent ---------------------------------------------------------------------

bool NavMeshAgent::ready() {
    // Creates the agent on first use and replays what was asked for before it existed. The order
    // matters: settings go in first, then the stop flag, then the destination.
    if (agent_) return true;
    auto* s = world().service<NavigationService>();
    if (!s || !s->nav_mesh().built()) return false;
    agent_ = std::make_unique<NavAgent>(s->nav_mesh(), transform().position());
    synced_position_ = transform().position();
    push_settings();
    if (stopped_) agent_->stop();
    if (pending_destination_) {
        // Copied out before the reset, which destroys the stored value. From here path_pending()
        // is false.
        const Vec3 target = *pending_destination_;
        pending_destination_.reset();
        agent_->set_destination(target);
    }
    return true;
}

// Dereferences agent_ unchecked, so call it only after ready() has returned true.
void NavMeshAgent::push_settings() {
    agent_->speed = speed;
    agent_->angular_speed = angular_speed;
    agent_->acceleration = acceleration;
    agent_->stopping_distance = stopping_distance;
    agent_->auto_braking = auto_braking;
    agent_->update_rotation = update_rotation;
}

bool NavMeshAgent::set_destination(Vec3 target) {
    if (!ready()) {
        // A later call replaces an earlier waiting target. True here means the target was kept,
        // not that it can be reached.
        pending_destination_ = target;
        return true;
    }
    return agent_->set_destination(target);
}

bool NavMeshAgent::has_path() const { return agent_ && agent_->has_path(); }
NavPathStatus NavMeshAgent::path_status() const { return agent_ ? agent_->path_status() : NavPathStatus::Invalid; }
// A waiting target comes first; with neither target nor agent, the object's own position stands
// in.
Vec3 NavMeshAgent::destination() const {
    if (pending_destination_) return *pending_destination_;
    return agent_ ? agent_->destination() : transform().position();
}
// Zero also comes back while no agent exists, so check path_pending() before reading it as
// arrival.
float NavMeshAgent::remaining_distance() const { return agent_ ? agent_->remaining_distance() : 0.0f; }
void NavMeshAgent::reset_path() {
    pending_destination_.reset();
    if (agent_) agent_->reset_path();
}
bool NavMeshAgent::is_stopped() const { return stopped_; }
// The flag is kept even without an agent, and ready() applies it to the next one created.
void NavMeshAgent::set_stopped(bool stopped) {
    stopped_ = stopped;
    if (!agent_) return;
    if (stopped) agent_->stop();
    else agent_->resume();
}
bool NavMeshAgent::on_nav_mesh() const { return agent_ && agent_->on_nav_mesh(); }
Vec3 NavMeshAgent::velocity() const { return agent_ ? agent_->velocity() : Vec3(0.0f); }

bool NavMeshAgent::warp(Vec3 position) {
    if (!ready() || !agent_->warp(position)) return false;
    // The object takes the agent's resulting position rather than the requested one. Recording it
    // as synced keeps on_frame from taking this for an outside move.
    transform().set_position(agent_->position());
    synced_position_ = transform().position();
    return true;
}

// The agent's path goes with it, while stopped_ and a waiting destination stay for the agent that
// ready() creates later.
void NavMeshAgent::on_disable() { agent_.reset(); }

// Per-frame order: adopt outside moves, push settings, advance the agent, then copy its result
// back to the transform.
void NavMeshAgent::on_frame() {
    if (!ready()) return;
    // Moved by code since the last frame: walk on from there to the same destination.
    if (transform().position() != synced_position_) {
        // Path state and destination are read before the warp, so replanning does not depend on
        // what the warp leaves of them.
        const bool had_path = agent_->has_path();
        const Vec3 destination = agent_->destination();
        if (agent_->warp(transform().position()) && had_path) agent_->set_destination(destination);
    }
    // Pushed every frame, so a field changed at run time takes effect in this update.
    push_settings();
    agent_->update(world().time().delta());
    if (update_position) transform().set_position(agent_->position());
    if (update_rotation) transform().set_rotation(agent_->rotation());
    // Read back from the transform, not the agent, so the exact comparison next frame holds even
    // if storing the position rounds it, or update_position is off.
    synced_position_ = transform().position();
}

void NavMeshAgent::describe(Describe<NavMeshAgent>& d) {
    d.field("speed", &NavMeshAgent::speed)
        .field("angular_speed", &NavMeshAgent::angular_speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stopping_distance", &NavMeshAgent::stopping_distance)
        .field("auto_braking", &NavMeshAgent::auto_braking)
        .field("update_position", &NavMeshAgent::update_position)
        .field("update_rotation", &NavMeshAgent::update_rotation);
}

}  // namespace engine
