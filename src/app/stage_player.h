#pragma once
// A play mode of the autoplay: one per player kind of the stage descriptions. Each plays a
// stage only through the screen, as a player does, and says when the stage was decided.
#include <memory>
#include <string>

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

class StagePlayer {
public:
    virtual ~StagePlayer() = default;
    // Around each world.frame().
    virtual void before_frame() = 0;
    virtual void after_frame() = 0;
    // The stage was left (won or lost and the next scene loaded): nothing more to play.
    virtual bool finished() const = 0;
    virtual double decided_at() const = 0;  // game time; -1 while undecided
    virtual void print_outcome() const = 0;
};

// The kind the loaded stage's description names ("player": {"kind": ...}); empty when the
// stage has no description that says.
std::string player_kind_of(const engine::World& world);

// The mode that plays `kind`; an empty kind is the launcher position. Null when no mode
// plays that kind yet.
std::unique_ptr<StagePlayer> make_stage_player(engine::World& world, PlayInput how, const std::string& kind);

}  // namespace app
