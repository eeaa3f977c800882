#pragma once
// Navigation in a scene. A NavMeshSurface holds the build settings; objects marked
// NavMeshStatic give their colliders and terrain as walkable ground or as obstacles. The
// mesh is built at the start of the first frame after any of them comes or goes (so once a
// scene has loaded, before anything moves), and held by the NavigationService.
// NavMeshAgent walks it and moves its object every frame.
#include <memory>
#include <optional>
#include <vector>

#include "engine/describe.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/world.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    float agent_radius = 0.5f;
    float agent_height = 2.0f;
    float max_climb = 0.4f;
    float max_slope = 45.0f;
    float cell_size = 0.0f;  // 0 picks one from the radius

    void build_nav_mesh();  // at once, instead of at the next frame
    void on_enable();
    void on_disable();
    static void describe(Describe<NavMeshSurface>& d);
};

enum class NavMeshStaticArea { Walkable, Obstacle };

// Marks the object's colliders and terrain (and its children's, unless they say otherwise
// with a NavMeshStatic of their own) as navigation geometry. Triggers are left out.
class NavMeshStatic : public Component {
public:
    NavMeshStaticArea area = NavMeshStaticArea::Walkable;
    bool include_children = true;

    void on_enable();
    void on_disable();
    static void describe(Describe<NavMeshStatic>& d);
};

class NavigationService final : public System {
public:
    explicit NavigationService(World& world);
    const NavMesh& nav_mesh() const { return mesh_; }
    void mark_dirty() { dirty_ = true; }
    NavBuildResult rebuild();  // clears the mesh when no NavMeshSurface is enabled
    void on_input(World&) override;

private:
    void gather(const SceneObject& o, NavArea area, bool children, bool root);
    World& world_;
    NavMesh mesh_;
    bool dirty_ = false;
    std::vector<NavInput> inputs_;
    Mesh box_, sphere_, capsule_;
};

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angular_speed = 120.0f;
    float acceleration = 8.0f;
    float stopping_distance = 0.0f;
    bool auto_braking = true;
    bool update_position = true;
    bool update_rotation = true;

    // Plans a path to the mesh point nearest `target`; an unreachable target leads to the
    // nearest reachable point. Before the mesh is built it is kept and planned then
    // (path_pending() meanwhile). False when no mesh is near the target.
    bool set_destination(Vec3 target);
    bool path_pending() const { return pending_destination_.has_value(); }
    bool has_path() const;
    NavPathStatus path_status() const;
    Vec3 destination() const;
    float remaining_distance() const;
    void reset_path();
    bool is_stopped() const;
    void set_stopped(bool stopped);
    bool warp(Vec3 position);
    bool on_nav_mesh() const;
    Vec3 velocity() const;

    void on_disable();
    void on_frame();
    static void describe(Describe<NavMeshAgent>& d);

private:
    bool ready();  // the agent exists (it needs a built mesh)
    void push_settings();

    std::unique_ptr<NavAgent> agent_;
    std::optional<Vec3> pending_destination_;
    bool stopped_ = false;
    Vec3 synced_position_{0.0f};
};

NavigationService& install_navigation(World& world);

}  // namespace engine
