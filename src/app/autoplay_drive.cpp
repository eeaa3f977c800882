#include "app/autoplay_drive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/physics/components/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectables.h"
#include "engine/world.h"
#include "mission/Targets_Dest.h"
#include "mission/stage.h"
#include "vehicles/CarMoverOv.h"

namespace app {

namespace {

constexpr const char* kHull = "ShooterTankPowerFire";
constexpr const char* kMinefield = "meidane_Min";
constexpr const char* kPadButtons[] = {"Btn_Forward", "Btn_Backward", "Btn_Left", "Btn_Right", "Btn_Stop"};
constexpr float kReach = 140;           // metres: targets nearer than this are fought standing
constexpr float kFieldMargin = 7;       // metres kept from a minefield: the hull's half length and more
constexpr float kHullReach = 3;         // metres the hull's volume reaches from its centre
constexpr float kArrived = 2.5f;        // metres from a leg's end
// Metres before the last destination while the win is awaited: clear of its volume, and near
// enough to drive in during the 2 s the pad stays on once the stage is won.
constexpr float kHoldShort = 14;
constexpr float kStartTurning = 4;      // degrees off the leg before the hull stops to turn
constexpr float kStopTurning = 1.5f;    // degrees left when it drives again
constexpr double kPressSettles = 0.1;   // seconds for a tapped command to show
constexpr double kFightSeconds = 60;    // at one stop, before the targets there are passed by
constexpr float kPassBy = 60;           // metres driven before targets passed by stop the hull again

engine::Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }

float heading_of(engine::Vec3 forward) { return std::atan2(forward.x, forward.z) * engine::kRad2Deg; }

// Whether the segment a-b (in a field's frame, x and z) meets the rectangle |x| <= h.x, |z| <= h.y.
bool segment_meets_box(engine::Vec2 a, engine::Vec2 b, engine::Vec2 h) {
    float t0 = 0, t1 = 1;
    const engine::Vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        const float p = d[axis], lo = -h[axis] - a[axis], hi = h[axis] - a[axis];
        if (std::abs(p) < 1e-6f) {
            if (lo > 0 || hi < 0) return false;
            continue;
        }
        float ta = lo / p, tb = hi / p;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

AutoplayDrive::AutoplayDrive(engine::World& world, PlayInput how)
    : world_(world),
      hands_(input_of(world), how),
      gunner_(world, hands_) {
    gunner_.set_reach(kReach);
    find_course();
}

void AutoplayDrive::find_course() {
    hull_ = world_.find(kHull);
    engine::SceneObject* hull = hull_.get();
    if (!hull) throw std::runtime_error("the drive autoplay needs the player's vehicle \"ShooterTankPowerFire\"");
    mover_ = hull->get_component<vehicles::CarMoverOv>();
    if (const auto* dest = hull->get_component<mission::Targets_Dest>()) destinations_ = dest->Maghsadan;
    for (size_t i = 0; i < pad_.size(); ++i)
        if (engine::SceneObject* b = world_.find(kPadButtons[i])) pad_[i] = b->get_component<engine::Button>();
    std::vector<engine::BoxCollider*> boxes;
    world_.find_components(boxes);
    for (const engine::BoxCollider* box : boxes) {
        if (box->object().name() != kMinefield) continue;
        const engine::Transform& t = box->transform();
        const engine::Vec3 size = box->size * t.lossy_scale();
        const engine::Vec2 half{std::abs(size.x) / 2, std::abs(size.z) / 2};
        fields_.push_back({t.transform_point(box->center), t.rotation(), half + kFieldMargin, half + kHullReach});
    }
    std::printf("autoplay: driving to %zu destinations round %zu minefields\n", destinations_.size(), fields_.size());
}

bool AutoplayDrive::won() const { return mission::stage_outcome(world_) == mission::Outcome::Won; }

bool AutoplayDrive::moving() const {
    const vehicles::CarMoverOv* m = mover_.get();
    return m && (m->forward || m->backward || m->left || m->right);
}

bool AutoplayDrive::target_in_reach() {
    if (gunner_.decided_at() >= 0) return false;
    if (passing_ && glm::length(flat(hull_->transform().position() - left_fight_at_)) < kPassBy) return false;
    return gunner_.target_in_reach();
}

bool AutoplayDrive::clear(engine::Vec3 a, engine::Vec3 b) const {
    for (const Field& f : fields_) {
        const engine::Quat back = glm::inverse(f.turn);
        const engine::Vec2 from = flat(back * (a - f.centre)), to = flat(back * (b - f.centre));
        // Starting within the margin (a leg's end is reached a little off its line): only the
        // field itself is kept clear, so the way out is not barred.
        const bool within = std::abs(from.x) < f.half.x && std::abs(from.y) < f.half.y;
        if (segment_meets_box(from, to, within ? f.core : f.half)) return false;
    }
    return true;
}

// The shortest way from the hull to `goal` over the corners of the widened minefields
// (each corner a little outside its own field), by Dijkstra over the legs that are clear.
void AutoplayDrive::plan(engine::Vec3 goal) {
    std::vector<engine::Vec3> nodes{hull_->transform().position(), goal};
    for (const Field& f : fields_)
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
                nodes.push_back(f.centre + f.turn * engine::Vec3(sx * (f.half.x + 1), 0, sz * (f.half.y + 1)));
    for (size_t i = 2; i < nodes.size(); ++i) nodes[i].y = nodes[0].y;
    const size_t n = nodes.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    std::vector<size_t> from(n, n);
    std::vector<bool> done(n, false);
    cost[0] = 0;
    for (size_t round = 0; round < n; ++round) {
        size_t u = n;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && std::isfinite(cost[i]) && (u == n || cost[i] < cost[u])) u = i;
        if (u == n || u == 1) break;
        done[u] = true;
        for (size_t v = 0; v < n; ++v) {
            if (done[v] || !clear(nodes[u], nodes[v])) continue;
            const float c = cost[u] + glm::length(flat(nodes[v] - nodes[u]));
            if (c < cost[v]) {
                cost[v] = c;
                from[v] = u;
            }
        }
    }
    route_.clear();
    if (from[1] == n) {  // no clear way: straight on, as a player would try
        route_.push_back(goal);
        return;
    }
    for (size_t v = 1; v != 0; v = from[v]) route_.push_back(nodes[v]);
    std::reverse(route_.begin(), route_.end());
}

void AutoplayDrive::press(Pad p) {
    const engine::Button* button = pad_[static_cast<size_t>(p)].get();
    const auto* rect = button ? button->object().get_component<engine::RectTransform>() : nullptr;
    if (!rect || world_.time().time() < pressed_until_) return;
    hands_.let_go();  // the joystick finger (the mouse) comes off while driving
    if (hands_.tap(rect->world_rect().center())) pressed_until_ = world_.time().time() + kPressSettles;
}

// One leg at a time: turn on the spot until the hull faces the leg's end, then forward.
void AutoplayDrive::drive() {
    engine::SceneObject* hull = hull_.get();
    const vehicles::CarMoverOv* m = mover_.get();
    if (!hull || !m || next_ >= destinations_.size()) return;
    const engine::SceneObject* dest = destinations_[next_].get();
    if (!dest) {  // a marker gone from the scene: on to the next
        ++next_;
        route_.clear();
        return;
    }
    const bool last = next_ + 1 == destinations_.size();
    const engine::Vec3 at = hull->transform().position();
    const float to_goal = glm::length(flat(dest->transform().position() - at));
    if (last && !won() && to_goal <= kHoldShort) {  // the last marker would end the stage unwon
        if (moving()) press(Pad::Stop);
        return;
    }
    if (route_.empty()) plan(dest->transform().position());
    while (!route_.empty() && glm::length(flat(route_.front() - at)) < kArrived) route_.erase(route_.begin());
    if (route_.empty()) {
        std::printf("autoplay: at %s, %.1f s\n", dest->name().c_str(), world_.time().time());
        ++next_;  // past the last one the hull stays: entered after the win, it changes nothing
        return;
    }
    const float error = engine::delta_angle(heading_of(hull->transform().forward()), heading_of(route_.front() - at));
    if (std::abs(error) > kStartTurning || (turning_ && std::abs(error) > kStopTurning)) {
        turning_ = true;
        if (error > 0 ? !m->right : !m->left) press(error > 0 ? Pad::Right : Pad::Left);
        return;
    }
    turning_ = false;
    if (!m->forward) press(Pad::Forward);
}

void AutoplayDrive::before_frame() {
    if (gunner_.finished() || !hull_) return;
    const double now = world_.time().time();
    if (!won() && target_in_reach()) {
        if (moving()) {
            hands_.new_frame();
            press(Pad::Stop);
            return;
        }
        if (fighting_since_ < 0) {
            fighting_since_ = now;
            const engine::Vec3 at = hull_->transform().position();
            std::printf("autoplay: stopped at (%.0f, %.0f) with targets in reach, %.1f s\n", at.x, at.z, now);
        }
        if (now - fighting_since_ < kFightSeconds) {
            gunner_.before_frame();  // it takes the hands' new frame
            return;
        }
        passing_ = true;  // what is left here cannot be hit from here: drive on past it
        left_fight_at_ = hull_->transform().position();
    }
    if (fighting_since_ >= 0) route_.clear();  // plan again from where the fight left the hull
    fighting_since_ = -1;
    hands_.new_frame();
    drive();
}

}  // namespace app
