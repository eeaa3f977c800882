#pragma once
// An agent walking a NavMesh: plans a path to its destination and steers along the Detour
// path corridor, which keeps it on the mesh (so out of walls and obstacles) every step.
//
// The mesh must outlive the agent. When the mesh is rebuilt the agent places itself on the
// new one at its next update and plans again to its destination.
#include <memory>

#include "engine/math_types.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavAgent {
public:
    // Places the agent at the mesh point nearest `position` (see on_nav_mesh()).
    NavAgent(const NavMesh& mesh, Vec3 position);
    ~NavAgent();
    NavAgent(const NavAgent&) = delete;
    NavAgent& operator=(const NavAgent&) = delete;

    // Read every update; negative or non-finite values count as 0.
    float speed = 3.5f;            // metres a second at most
    float angular_speed = 120.0f;  // degrees a second the facing turns towards the motion
    float acceleration = 8.0f;     // metres a second squared, speeding up and braking; 0 is instant
    float stopping_distance = 0.0f;
    bool auto_braking = true;      // slow down to stop at the end instead of running into it
    bool update_rotation = true;

    // Plans a path to the mesh point nearest `target`. False (and the old path kept) when no
    // mesh is near the target or the agent is not on the mesh. An unreachable target gives a
    // partial path that ends at the nearest reachable point. Paths are planned at once, so
    // path_pending() is always false; it is here for callers that poll it.
    bool set_destination(Vec3 target);
    bool path_pending() const { return false; }
    bool has_path() const;
    NavPathStatus path_status() const;
    Vec3 destination() const;  // the end of the current path
    // Along the path from the agent to its end; 0 without a path.
    float remaining_distance() const;
    void reset_path();

    // Stopped agents brake to a halt and keep their path; resume() walks on.
    void stop();
    void resume();
    bool is_stopped() const;

    // Moves the agent to the mesh point nearest `position` at once, dropping its path and
    // velocity. False (agent unchanged) when no mesh is near.
    bool warp(Vec3 position);
    bool on_nav_mesh() const;

    Vec3 position() const;
    Vec3 velocity() const;
    Quat rotation() const;  // about y, facing the direction of travel
    void set_rotation(Quat rotation);

    void update(float dt);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
