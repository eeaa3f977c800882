#include "app/autoplay_foot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "damage/HealthPickup.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/navigation/nav_components.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "infantry/level_pieces.h"
#include "mission/stage.h"
#include "platform/fps_kit/CharacterDamage.h"
#include "platform/fps_kit/FPSWalker.h"
#include "platform/fps_kit/PlayerHitPoints.h"
#include "platform/fps_kit/PlayerWeapon.h"

namespace app {

namespace {

constexpr double kReportEvery = 10;
constexpr float kShootRange = 24;        // units: nearer and in sight, it stops and shoots
constexpr float kDegreesPerPixel = 0.3f;  // the look area's 0.15 × the walker's 2
constexpr float kMaxDrag = 40;           // pixels a frame, as a quick thumb
constexpr float kDragRoom = 160;         // pixels from home before the finger is lifted and put back
constexpr int kLookFingers[2] = {12, 15};   // by turns: one lands as the other lifts
constexpr uint32_t kSightLayers = engine::kDefaultQueryLayers & ~(1u << 11);

engine::Input& input_of(engine::World& world) {
    engine::Input* input = world.service<engine::Input>();
    if (!input) throw std::runtime_error("the autoplay needs the engine's input");
    return *input;
}

float horizontal_distance(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

AutoplayFoot::AutoplayFoot(engine::World& world, PlayInput)
    : world_(world), input_(input_of(world)), stage_(world.scene_name()) {
    find_pieces();
    read_links();
    targets_at_start_ = living_soldiers();
    std::printf("autoplay: %s on foot, %d soldiers\n", stage_.c_str(), targets_at_start_);
}

void AutoplayFoot::find_pieces() {
    if (auto* w = world_.find_component<platform::FPSWalker>()) {
        walker_ = w;
        body_ = w->object().ref();
        weapon_ = w->get_component<platform::PlayerWeapon>();
        hp_ = w->get_component<platform::PlayerHitPoints>();
    }
    if (engine::Camera* cam = engine::Camera::main(world_)) eye_ = cam->object().ref();
}

void AutoplayFoot::read_links() {
    std::string name = world_.scene_name();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ifstream in(world_.assets() / "stages" / (name + ".json"));
    if (!in) return;
    const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    if (d.is_discarded() || !d.contains("links") || !d["links"].is_array()) return;
    const auto point = [](const nlohmann::json& p) {
        return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()
                   ? engine::Vec3(p[0].get<float>(), 0, p[1].get<float>())
                   : engine::Vec3(0);
    };
    for (const nlohmann::json& l : d["links"]) {
        if (!l.is_object()) continue;
        Link link{l.value("kind", ""), point(l.value("from", nlohmann::json())), point(l.value("to", nlohmann::json())),
                  l.value("height", 0.0f)};
        if (!link.kind.empty()) links_.push_back(link);
    }
}

// The lift whose car serves the link's boarding point, if any.
const infantry::MovingElevator* AutoplayFoot::lift_at(const Link& l) const {
    lifts_.clear();
    world_.find_components(lifts_);
    for (const infantry::MovingElevator* e : lifts_)
        if (horizontal_distance(e->transform().position(), l.from) < 2 && e->pointB) return e;
    return nullptr;
}

bool AutoplayFoot::follow_link(engine::Vec3 here, const Goal& g) {
    const double now = world_.time().time();
    if (!link_) {
        float best = 1e9f;
        for (const Link& l : links_)
            if (float d = horizontal_distance(l.to, g.aim); d < best) {
                best = d;
                link_ = &l;
            }
        if (!link_) return false;
        phase_ = LinkPhase::Approach;
        link_since_ = now;
    }
    const Link& l = *link_;
    const engine::SceneObject* eye = eye_.get();
    const float eye_up = eye ? eye->transform().position().y - here.y : 0.6f;
    // Walks only once turned near enough (walking on while turning round beside a lift would
    // step under its rising car).
    const auto head_to = [&](engine::Vec3 p, bool go) {
        look_at(engine::Vec3(p.x, here.y + eye_up, p.z));
        const float off = walker_ ? std::fabs(engine::delta_angle(walker_->yaw, std::atan2(p.x - here.x, p.z - here.z) * 57.29578f)) : 0.0f;
        walk(go && (off < 60 || horizontal_distance(here, p) < 0.3f));
    };
    // Given up after a minute: something went wrong on the way.
    if (now - link_since_ > 60) {
        link_ = nullptr;
        return false;
    }
    const bool lift = l.kind == "elevator";
    switch (phase_) {
        case LinkPhase::Approach: {
            // A lift is boarded from beside it (never from under its car); the rest walk on.
            const engine::Vec3 dir = engine::normalise(engine::Vec3(l.from.x - l.to.x, 0, l.from.z - l.to.z));
            const engine::Vec3 wait_at = lift ? l.from + dir * 2.8f : l.from;
            const engine::Vec3 corner = next_corner(here, wait_at);
            const bool there = horizontal_distance(here, wait_at) < (lift ? 0.4f : 0.8f);
            head_to(there ? l.from : corner, !there);
            if (there) phase_ = LinkPhase::Board;
            return true;
        }
        case LinkPhase::Board: {
            // The car never stops: step on as it reaches the bottom. Pressing into its side
            // from while it is coming down; never under it while it is up or going up.
            const infantry::MovingElevator* car = lift ? lift_at(l) : nullptr;
            if (car) {
                const float floor = car->transform().position().y - car->pointB->transform().position().y;
                const bool aboard = body_ && body_->transform().parent() == &car->object();
                const engine::Vec3 c = car->transform().position();
                const float reach = std::max(std::fabs(here.x - c.x), std::fabs(here.z - c.z));
                if (!aboard && floor > 2.2f && reach < 2.3f) {
                    // Near enough for the volume under a raised car to take it: step back.
                    look_at(engine::Vec3(l.from.x, here.y + eye_up, l.from.z));
                    walk(true, true);
                } else if (aboard) {
                    phase_ = LinkPhase::Ride;
                    deck_ = link_;  // where it comes down again, even if a fight breaks the ride off
                    rode_lift_ = true;
                } else if (car->direction > 0 && floor > 0.3f) {
                    phase_ = LinkPhase::Approach;  // missed it: back to the waiting place
                } else {
                    head_to(l.from, floor < 2.2f);
                }
                return true;
            }
            head_to(l.from, true);
            if (horizontal_distance(here, l.from) < 0.6f || l.kind == "ledge") {
                phase_ = LinkPhase::Ride;
                deck_ = link_;
            }
            return true;
        }
        case LinkPhase::Ride:
            // A lift or a deck carries; a ledge is climbed by pressing on into its face.
            if (l.kind == "ledge") {
                if (walker_ && walker_->climbing) climbed_ledge_ = true;
                head_to(l.to, true);
                if (here.y > l.height + 0.8f) phase_ = LinkPhase::Leave;
            } else if (const infantry::MovingElevator* car = lift ? lift_at(l) : nullptr) {
                // Waits on the car's landing side, then steps off once it is near the top
                // (still going, just after it turns back down).
                const float floor = car->transform().position().y - car->pointB->transform().position().y;
                const bool high = floor > l.height - 2.0f && (car->direction > 0 || floor > l.height - 0.4f);
                const engine::Vec3 wait_at = l.from + engine::normalise(engine::Vec3(l.to.x - l.from.x, 0, l.to.z - l.from.z)) * 0.9f;
                head_to(high ? l.to : wait_at, high || horizontal_distance(here, wait_at) > 0.3f);
                // Off the car and up on the landing (a car missed at the top comes round); off it
                // below its floor, the ride is lost: back to the waiting place.
                const bool aboard = body_ && body_->transform().parent() == &car->object();
                if (!aboard && here.y - 1.0f > l.height - 0.5f) phase_ = LinkPhase::Leave;
                else if (!aboard && here.y < car->transform().position().y - 0.3f) phase_ = LinkPhase::Approach;
            } else {
                head_to(l.to, false);
                if (here.y - 1.0f > l.height - 0.6f || (l.kind == "platform" && horizontal_distance(here, l.to) < 2.5f))
                    phase_ = LinkPhase::Leave;
            }
            return true;
        case LinkPhase::Leave:
            head_to(l.to, true);
            if (horizontal_distance(here, l.to) < 1.0f) link_ = nullptr;
            return link_ != nullptr;
    }
    return false;
}

int AutoplayFoot::living_soldiers() {
    soldiers_.clear();
    world_.find_components(soldiers_);
    return static_cast<int>(std::count_if(soldiers_.begin(), soldiers_.end(), [](auto* s) { return !s->dead; }));
}

engine::Vec2 AutoplayFoot::centre_of(const char* name) const {
    engine::SceneObject* o = world_.find(name);
    auto* rect = o ? o->get_component<engine::RectTransform>() : nullptr;
    return rect ? rect->world_rect().center() : engine::Vec2(-1, -1);
}

// A window that loses focus lifts every finger: one the hand still holds goes down again
// (once the input has had a frame to take the first press).
void AutoplayFoot::press(Finger& f, engine::Vec2 at) {
    if (f.down && (input_.frame() <= f.down_frame + 1 || touching(f))) {
        input_.touch_move(f.id, at);
    } else {
        input_.touch_down(f.id, at);
        f.down_frame = input_.frame();
    }
    f.down = true;
    f.at = at;
}

bool AutoplayFoot::touching(const Finger& f) const {
    for (int i = 0; i < input_.touch_count(); ++i) {
        const engine::Touch& t = input_.touch(i);
        if (t.finger_id == f.id) return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
    }
    return false;
}

void AutoplayFoot::lift(Finger& f) {
    if (f.down) input_.touch_up(f.id);
    f.down = false;
}

// A press this frame, lifted the next.
void AutoplayFoot::tap(Finger& f, const char* button) {
    if (f.down) return lift(f);
    const engine::Vec2 at = centre_of(button);
    if (at.x >= 0) press(f, at);
}

AutoplayFoot::Goal AutoplayFoot::choose_goal() {
    Goal g;
    const engine::Vec3 here = body_->transform().position();
    const platform::PlayerHitPoints* hp = hp_.get();
    if (hp && hp->hitPoints < hp->maxHitPoints / 2) {
        kits_.clear();
        world_.find_components(kits_);
        float best = 1e9f;
        for (auto* k : kits_)
            // Only a kit on its own level: one below a deck is no nearer for being under it.
            if (float d = engine::distance(here, k->transform().position());
                d < best && std::fabs(k->transform().position().y - here.y) < 2.5f) {
                best = d;
                g.object = &k->object();
                g.aim = k->transform().position();
                g.pickup = true;
            }
        if (g.object) return g;
    }
    float best = 1e9f;
    for (platform::CharacterDamage* s : soldiers_) {
        if (s->dead) continue;
        const float d = engine::distance(here, s->transform().position());
        if (d < best) {
            best = d;
            g.object = &s->object();
            g.aim = s->transform().position() + engine::Vec3(0, 0.5f, 0);  // the chest
        }
    }
    return g;
}

bool AutoplayFoot::in_sight(const engine::SceneObject& eye, const Goal& g) const {
    const engine::Vec3 from = eye.transform().position();
    auto hit = engine::physics(world_).linecast(from, g.aim, kSightLayers, engine::QueryTriggers::Ignore);
    return !hit || (hit->object && hit->object->transform().root() == g.object->transform().root());
}

// Up on a deck the ground's navigation mesh does not hold: straight at the goal while nothing
// stands between, else to the nearest place on the deck's middle line (through the landing,
// across the way up) from which the way to the goal is clear (round a baffle's end, say).
engine::Vec3 AutoplayFoot::along_deck(engine::Vec3 here, engine::Vec3 goal, const engine::SceneObject* target) const {
    const auto open = [&](engine::Vec3 from, engine::Vec3 to, const engine::SceneObject* end) {
        auto hit = engine::physics(world_).linecast(from, engine::Vec3(to.x, from.y, to.z), kSightLayers,
                                                    engine::QueryTriggers::Ignore);
        return !hit || (end && hit->object && hit->object->transform().root() == end->transform().root());
    };
    if (!deck_ || open(here, goal, target)) return goal;
    const Link& l = *deck_;
    const engine::Vec3 up = engine::normalise(engine::Vec3(l.to.x - l.from.x, 0, l.to.z - l.from.z));
    const engine::Vec3 along(up.z, 0, -up.x);
    const engine::Vec3 to(l.to.x, here.y, l.to.z);
    const engine::Vec3 mine = to + along * glm::dot(here - to, along);
    for (float step = 0; step <= 8; step += 0.5f)
        for (const float side : {1.0f, -1.0f}) {
            const engine::Vec3 p = mine + along * (step * side);
            if (!open(p, goal, target) || !open(here, p, nullptr)) continue;
            // There already and still blocked (the body is wider than a ray): a little further on.
            return horizontal_distance(here, p) > 0.3f ? p : p + along * (0.5f * (step > 0 ? side : 1.0f));
        }
    return goal;
}

// The deck a way up leads to, at this body's height: none on the ground.
const AutoplayFoot::Link* AutoplayFoot::deck_under(engine::Vec3 here) const {
    const Link* best = nullptr;
    float nearest = 1e9f;
    for (const Link& l : links_)
        if (const float d = horizontal_distance(here, l.to); d < nearest && std::fabs(l.height + 1 - here.y) < 1.2f) {
            nearest = d;
            best = &l;
        }
    return best;
}

// Back down the way it came up: along the deck to its landing, then on over the edge it came
// up by (onto the lift's car, or down a ledge's face).
void AutoplayFoot::get_down(engine::Vec3 here) {
    const Link& l = *deck_;
    if (horizontal_distance(here, l.to) < 0.8f) leaving_deck_ = true;
    const engine::Vec3 to(l.to.x, here.y, l.to.z), from(l.from.x, here.y, l.from.z);
    const engine::Vec3 corner = leaving_deck_ ? from : along_deck(here, to, nullptr);
    const engine::SceneObject* eye = eye_.get();
    look_at(corner + engine::Vec3(0, eye ? eye->transform().position().y - here.y : 0.6f, 0));
    walk(true);
}

// The next turn of the navigation mesh's path (asked again twice a second), or the goal.
engine::Vec3 AutoplayFoot::next_corner(engine::Vec3 from, engine::Vec3 to) {
    const auto* nav = world_.service<engine::NavigationService>();
    if (!nav || !nav->nav_mesh().built()) return to;
    const double now = world_.time().time();
    if (now - path_time_ > 0.5 || horizontal_distance(path_goal_, to) > 2) {
        path_time_ = now;
        path_goal_ = to;
        nav->nav_mesh().find_path(from, to, path_);
    }
    for (const engine::Vec3& c : path_.corners)
        if (horizontal_distance(c, from) > 1.0f) return c;
    return to;
}

// Drags the look finger by what the view still has to turn.
void AutoplayFoot::look_at(engine::Vec3 point) {
    const platform::FPSWalker* w = walker_.get();
    const engine::SceneObject* eye = eye_.get();
    if (!w || !eye) return;
    const engine::Vec3 d = point - eye->transform().position();
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const float pitch = std::atan2(d.y, glm::length(engine::Vec2(d.x, d.z))) * 57.29578f;
    const float dx = std::clamp(engine::delta_angle(w->yaw, yaw) / kDegreesPerPixel, -kMaxDrag, kMaxDrag);
    const float dy = std::clamp(-(pitch - w->pitch) / kDegreesPerPixel, -kMaxDrag, kMaxDrag);
    const engine::Vec2 home{static_cast<float>(input_.screen_width()) * 0.68f,
                            static_cast<float>(input_.screen_height()) * 0.3f};
    if (!look_.down) return press(look_, home);
    if (glm::length(look_.at - home) > kDragRoom) {
        // Lifted and put down at home in the same frame as the other look finger, so that the
        // look finger keeps the mouse the first touch simulates (another finger's moves would
        // turn the view too).
        lift(look_);
        look_.id = look_.id == kLookFingers[0] ? kLookFingers[1] : kLookFingers[0];
        return press(look_, home);
    }
    press(look_, look_.at + engine::Vec2(dx, dy));
}

void AutoplayFoot::walk(bool on, bool back) {
    if (!on) return lift(move_);
    const engine::Vec2 home = centre_of("MoveStick");
    if (home.x < 0) return;
    if (!move_.down) return press(move_, home);
    const bool sidestep = world_.time().time() < sidestep_until_;
    press(move_, home + (back ? engine::Vec2(0, 80) : sidestep ? engine::Vec2(70, -40) : engine::Vec2(0, -80)));
}

void AutoplayFoot::fire(bool on) {
    if (!on) return lift(trigger_);
    const engine::Vec2 at = centre_of("Btn_FootFire");
    if (at.x >= 0) press(trigger_, at);
}

void AutoplayFoot::before_frame() {
    if (finished_ || decided_at_ >= 0) {
        lift(move_), lift(look_), lift(trigger_), lift(thumb_);
        return;
    }
    if (!body_ || !eye_) find_pieces();
    engine::SceneObject* body = body_.get();
    engine::SceneObject* eye = eye_.get();
    if (!body || !eye) return;
    living_soldiers();
    const Goal g = choose_goal();
    if (!g.object) {
        walk(false), fire(false);
        return;
    }
    const engine::Vec3 here = body->transform().position();
    const double now = world_.time().time();
    // A body that has not moved for two seconds of walking steps sideways for one.
    if (now >= stuck_check_) {
        if (move_.down && horizontal_distance(here, last_position_) < 0.5f) sidestep_until_ = now + 1;
        last_position_ = here;
        stuck_check_ = now + 2;
    }
    if (deck_ && !link_ && here.y < 2.5f) {  // down on the ground again
        deck_ = nullptr;
        leaving_deck_ = false;
    }
    // Up on a deck and not riding (or climbed up by the way: a ledge's face is on many paths).
    const bool up_off_link = here.y > 3 && (!link_ || phase_ == LinkPhase::Approach);
    const bool seen = in_sight(*eye, g);
    const float dist = engine::distance(here, g.aim);
    const bool raised = here.y > 3 && std::fabs(g.aim.y - here.y) < 2.5f;
    if (g.pickup) {
        link_ = nullptr;  // a way up is given up for a medical kit
        look_at(raised ? along_deck(here, g.aim, g.object) : g.aim);
        const bool reached = horizontal_distance(here, g.aim) < 1.8f;
        walk(!reached);
        fire(false);
        if (reached) tap(thumb_, "Btn_FootUse");
        return;
    }
    platform::PlayerWeapon* gun = weapon_.get();
    if (gun && gun->bulletsLeft == 0 && !gun->reloading) {
        fire(false);
        tap(thumb_, "Btn_FootReload");
    } else if (thumb_.down) {
        lift(thumb_);
    }
    if (seen && dist < kShootRange) {
        link_ = nullptr;
        look_at(g.aim);
        walk(false);
    } else if (up_off_link && std::fabs(g.aim.y - here.y) >= 2.5f && (deck_ || (deck_ = deck_under(here)))) {
        link_ = nullptr;  // the goal is on another level: down first, then the way there
        get_down(here);
    } else if ((link_ || g.aim.y - here.y > 2.5f) && follow_link(here, g)) {
        // on the way up
    } else {
        // Up on a deck, along it (the ground's path would lead back over the edge it came up by).
        const engine::Vec3 corner = raised ? along_deck(here, g.object->transform().position(), g.object) : next_corner(here, g.object->transform().position());
        look_at(corner + engine::Vec3(0, eye->transform().position().y - here.y, 0));
        const float off = std::fabs(engine::delta_angle(walker_->yaw, std::atan2(corner.x - here.x, corner.z - here.z) * 57.29578f));
        walk(off < 45 || world_.time().time() < sidestep_until_);
    }
    // Fire while the crosshair's ray meets a soldier.
    auto hit = engine::physics(world_).raycast(eye->transform().position(), eye->transform().forward(), 120, kSightLayers,
                                               engine::QueryTriggers::Ignore);
    const bool on_soldier = hit && hit->object && hit->object->get_component_in_parent<platform::CharacterDamage>();
    fire(on_soldier && gun && gun->bulletsLeft > 0 && !gun->reloading);
}

void AutoplayFoot::after_frame() {
    if (finished_) return;
    if (world_.scene_name() != stage_) {
        finished_ = true;
        std::printf("autoplay: the stage was left for %s\n", world_.scene_name().c_str());
        return;
    }
    if (const platform::PlayerWeapon* gun = weapon_.get()) {
        const int used = gun->bulletsPerClip - gun->bulletsLeft;
        if (used > bullets_seen_) shots_fired_ += used - bullets_seen_;
        bullets_seen_ = used;
    }
    killed_ = targets_at_start_ - living_soldiers();
    if (const engine::SceneObject* body = body_.get()) highest_ = std::max(highest_, body->transform().position().y);
    if (decided_at_ < 0) {
        const mission::Outcome o = mission::stage_outcome(world_);
        if (o != mission::Outcome::None) {
            won_ = o == mission::Outcome::Won;
            lost_ = !won_;
            decided_at_ = world_.time().time();
            std::printf("autoplay: %s at %.1f s\n", won_ ? "won" : "lost", decided_at_);
        }
    }
    const double now = world_.time().time();
    if (now >= next_report_) {
        next_report_ += kReportEvery;
        const platform::PlayerHitPoints* hp = hp_.get();
        std::printf("autoplay: %.0f s, %d/%d soldiers down, %d shots, life %.0f\n", now, killed_, targets_at_start_,
                    shots_fired_, hp ? hp->hitPoints : 0.0f);
    }
}

void AutoplayFoot::print_outcome() const {
    std::printf("outcome: %s\n", won_ ? "won" : lost_ ? "lost" : "undecided");
    std::printf("time: %.1f s\n", decided_at_ >= 0 ? decided_at_ : world_.time().time());
    std::printf("targets destroyed: %d/%d\n", killed_, targets_at_start_);
    std::printf("shots: %d (gun %d)\n", shots_fired_, shots_fired_);
    std::printf("ways up: lift %s, ledge %s, highest %.1f\n", rode_lift_ ? "ridden" : "not ridden",
                climbed_ledge_ ? "climbed" : "not climbed", highest_);
}

}  // namespace app
