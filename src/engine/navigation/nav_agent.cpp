/*
 * Steers one agent along a Detour path corridor. set_destination() plans polygons into the
 * corridor, and refresh_corners() turns them into the next few corners and a remaining distance.
 * Each update() first reacts to a rebuilt mesh, then replans a path that was cut short, picks a
 * velocity towards the first corner, moves the corridor and reads the position back from it. The
 * corners are refreshed last, so the next update and remaining_distance() see the new position.
 * Position, corridor and corners have to stay in step, which is why place(), plan() and
 * clear_path() change them together.
 */
#include "engine/navigation/nav_agent.h"

#include <DetourPathCorridor.h>

#include <array>
#include <cmath>

#include "engine/navigation/nav_mesh_impl.h"

namespace engine {
namespace {

constexpr int kMaxAgentPath = 1024;
constexpr int kMaxCorners = 8;
constexpr float kArriveEpsilon = 0.01f;  // Detour drops corners closer than this

// NaN and infinity become 0 as well, so a bad public setting can't spread into the velocity or
// position.
float non_negative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

Vec3 approach(Vec3 current, Vec3 target, float max_delta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // Returns the target itself once within reach, which avoids overshoot and a division by a
    // length near zero.
    return len <= max_delta || len < 1e-9f ? target : current + d * (max_delta / len);
}

float approach_angle(float current, float target, float max_delta) {
    // From 170 to -170 the sum is -340 + 540 = 200, so delta is 20 and the turn crosses 180
    // instead of going back 340. Both angles must lie within -180 to 180 to keep the fmod argument
    // positive.
    const float delta = std::fmod(target - current + 540.0f, 360.0f) - 180.0f;  // shortest way round
    if (std::abs(delta) <= max_delta) return target;
    return current + std::copysign(max_delta, delta);
}

Vec3 to_vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

struct NavAgent::Impl {
    const NavMesh& mesh;
    uint32_t generation = 0;  // of the mesh the agent was placed on
    dtPathCorridor corridor;
    // Working buffer for plan(), which hands the result to the corridor.
    std::array<dtPolyRef, kMaxAgentPath> path{};
    bool placed = false;
    bool has_path = false;
    bool truncated = false;  // the path was cut short, so plan again at its end
    bool stopped = false;
    NavPathStatus status = NavPathStatus::Invalid;
    // Kept unprojected, so that a replan or a rebuilt mesh looks for the nearest point afresh.
    Vec3 requested{0.0f};  // the destination as asked
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float yaw = 0.0f;
    float remaining = 0.0f;
    std::array<float, kMaxCorners * 3> corners{};
    std::array<unsigned char, kMaxCorners> corner_flags{};
    std::array<dtPolyRef, kMaxCorners> corner_polys{};
    int corner_count = 0;

    explicit Impl(const NavMesh& m) : mesh(m) { corridor.init(kMaxAgentPath); }

    NavMesh::Impl& nav() const { return mesh.impl(); }
    Vec3 corner(int i) const { return to_vec(&corners[static_cast<size_t>(3 * i)]); }
    bool corners_reach_end() const {
        return corner_count > 0 && (corner_flags[static_cast<size_t>(corner_count - 1)] & DT_STRAIGHTPATH_END);
    }

    bool place(Vec3 p) {
        dtPolyRef ref;
        Vec3 nearest;
        // Failure leaves the agent's state as it was, and warp() relies on that.
        if (!nav().project(p, NavMesh::kSearchExtents, ref, nearest)) return false;
        corridor.reset(ref, &nearest.x);
        position = nearest;
        placed = true;
        generation = mesh.generation();
        return true;
    }

    void clear_path() {
        has_path = truncated = false;
        status = NavPathStatus::Invalid;
        remaining = 0.0f;
        corner_count = 0;
        // Shrinks the corridor to the polygon underfoot. An unplaced agent skips this because its
        // corridor may hold ids from an old mesh.
        if (placed) corridor.reset(corridor.getFirstPoly(), &position.x);
    }

    bool plan(Vec3 target) {
        dtPolyRef end_ref;
        Vec3 end;
        bool beside = false;
        // The corridor and path fields stay untouched until a plan has been found, so a failed
        // call keeps the old path.
        if (!placed || !nav().project_destination(target, end_ref, end, beside)) return false;
        const NavMesh::Impl::Plan p =
            nav().plan(corridor.getFirstPoly(), position, end_ref, end, path.data(), kMaxAgentPath);
        if (p.count == 0) return false;
        corridor.setCorridor(&end.x, path.data(), p.count);
        requested = target;
        has_path = true;
        truncated = p.truncated;
        // A path that was merely cut short reports Complete, as update() plans on from its end;
        // `beside` alone is enough for Partial.
        status = (p.partial && !p.truncated) || beside ? NavPathStatus::Partial : NavPathStatus::Complete;
        refresh_corners();
        return true;
    }

    // The next turns of the corridor and the distance left along it.
    void refresh_corners() {
        corner_count = corridor.findCorners(corners.data(), corner_flags.data(), corner_polys.data(), kMaxCorners,
                                            nav().query.get(), &nav().filter);
        remaining = 0.0f;
        Vec3 from = position;
        for (int i = 0; i < corner_count; ++i) {
            remaining += glm::distance(from, corner(i));
            from = corner(i);
        }
        // When the corner list stops early, the rest is counted as a straight line, so the
        // distance can be too short on a winding path. Corners 3 and 4 apart with 5 left to the
        // target give 12.
        if (!corners_reach_end()) remaining += glm::distance(from, to_vec(corridor.getTarget()));
    }

    // After a rebuild the old polygon ids mean nothing: stand on the new mesh and plan again.
    void follow_rebuild() {
        const bool had_path = has_path;
        placed = false;
        has_path = false;
        // On failure `generation` keeps its old value, so the next update tries to place the agent
        // again.
        if (!mesh.built() || !place(position)) {
            velocity = Vec3(0.0f);
            clear_path();
            return;
        }
        if (!had_path || !plan(requested)) clear_path();
    }

    bool arrived(float stopping_distance) const {
        // Having no corners counts as arrived, which also keeps update() from reading a first
        // corner that isn't there.
        return corner_count == 0 || (corners_reach_end() && remaining <= std::max(stopping_distance, kArriveEpsilon));
    }
};

NavAgent::NavAgent(const NavMesh& mesh, Vec3 position) : impl_(std::make_unique<Impl>(mesh)) {
    impl_->position = position;
    if (mesh.built()) impl_->place(position);
    // Set even when placing failed, so such an agent waits for the mesh's generation to change
    // before another try.
    impl_->generation = mesh.generation();
}

NavAgent::~NavAgent() = default;

bool NavAgent::set_destination(Vec3 target) { return impl_->plan(target); }
bool NavAgent::has_path() const { return impl_->has_path; }
NavPathStatus NavAgent::path_status() const { return impl_->status; }
Vec3 NavAgent::destination() const { return impl_->has_path ? to_vec(impl_->corridor.getTarget()) : impl_->position; }
float NavAgent::remaining_distance() const { return impl_->has_path ? impl_->remaining : 0.0f; }
void NavAgent::reset_path() { impl_->clear_path(); }

void NavAgent::stop() { impl_->stopped = true; }
void NavAgent::resume() { impl_->stopped = false; }
bool NavAgent::is_stopped() const { return impl_->stopped; }

bool NavAgent::warp(Vec3 position) {
    if (!impl_->mesh.built() || !impl_->place(position)) return false;
    impl_->velocity = Vec3(0.0f);
    impl_->clear_path();
    return true;
}

bool NavAgent::on_nav_mesh() const { return impl_->placed; }
Vec3 NavAgent::position() const { return impl_->position; }
Vec3 NavAgent::velocity() const { return impl_->velocity; }
Quat NavAgent::rotation() const { return glm::angleAxis(glm::radians(impl_->yaw), Vec3(0, 1, 0)); }

void NavAgent::set_rotation(Quat rotation) {
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    // Only the heading is kept: a forward of +x gives 90 degrees. One pointing straight up or down
    // has no heading and leaves yaw alone.
    if (std::isfinite(forward.x) && std::isfinite(forward.z) && (forward.x != 0.0f || forward.z != 0.0f))
        impl_->yaw = glm::degrees(std::atan2(forward.x, forward.z));
}

void NavAgent::update(float dt) {
    Impl& a = *impl_;
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    // Has to run before the placed check, because an agent that isn't on the mesh gets its next
    // chance here.
    if (a.mesh.generation() != a.generation) a.follow_rebuild();
    if (!a.placed) return;

    const float max_speed = non_negative(speed);
    const float accel = non_negative(acceleration);
    const float stop_at = non_negative(stopping_distance);

    // Replanning comes before steering so that the code below sees fresh corners. If it fails, the
    // agent halts at the old end and tries again next update.
    if (a.has_path && !a.stopped && a.arrived(stop_at) && a.truncated) a.plan(a.requested);

    Vec3 desired(0.0f);
    float max_step = INFINITY;
    if (a.has_path && !a.stopped) {
        if (a.arrived(stop_at)) {
            a.velocity = Vec3(0.0f);
        } else {
            Vec3 to_corner = a.corner(0) - a.position;
            // Steering is horizontal; the height comes from the corridor after the move.
            to_corner.y = 0.0f;
            const float dist = glm::length(to_corner);
            float target_speed = max_speed;
            if (a.corners_reach_end()) {
                const float left = std::max(a.remaining - stop_at, 0.0f);
                // Speed from which `accel` can still stop within the distance left: at 8 with 0.25
                // to go it is sqrt(4) = 2, and a speed of 3.5 starts to drop at about 0.77.
                if (auto_braking && accel > 0.0f) target_speed = std::min(target_speed, std::sqrt(2.0f * accel * left));
                // With one corner left the path is a straight line, so a step length can be
                // compared with the distance left.
                if (a.corner_count == 1) max_step = left;  // never step past the end
            }
            if (dist > 1e-6f) desired = to_corner * (target_speed / dist);
        }
    }
    // A stopped agent has a desired velocity of zero and so brakes at the same rate.
    a.velocity = accel > 0.0f ? approach(a.velocity, desired, accel * dt) : desired;

    Vec3 step = a.velocity * dt;
    const float step_len = glm::length(step);
    if (step_len > max_step) step *= max_step / step_len;
    if (step_len > 0.0f) {
        const Vec3 target = a.position + step;
        a.corridor.movePosition(&target.x, a.nav().query.get(), &a.nav().filter);
        // The corridor may have slid along a wall, so its position counts, not the one asked for.
        a.position = to_vec(a.corridor.getPos());
    }
    if (update_rotation && glm::length(Vec2(a.velocity.x, a.velocity.z)) > 0.01f) {
        const float heading = glm::degrees(std::atan2(a.velocity.x, a.velocity.z));
        // Wrapping to -180 to 180 keeps yaw in the range approach_angle() needs.
        a.yaw = std::remainder(approach_angle(a.yaw, heading, non_negative(angular_speed) * dt), 360.0f);
    }
    if (a.has_path) a.refresh_corners();
}

}  // namespace engine
