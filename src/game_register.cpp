// Registers every game component with the engine's registry.
namespace platform {
// Gathers the modules' registration functions behind a single entry point, game::register_all,
// which calls them one after another. They are declared here by hand instead of through the
// modules' headers, so a function renamed in its module fails at link time until its declaration
// and call here follow.
void register_components();
}
namespace state {
void register_components();
}
namespace mission {
void register_components();
}
namespace damage {
void register_components();
void register_blasts();
}
namespace missiles {
void register_launchers();
void register_homing();
}
namespace vehicles {
void register_components();
}
namespace minigame {
void register_components();
}
namespace controls {
void register_components();
}
namespace hud {
void register_components();
}
namespace terrain {
void register_components();
}
namespace environment {
void register_components();
}
namespace armour {
void register_components();
}
namespace infantry {
void register_components();
}
namespace aircraft {
void register_components();
}

namespace game {
// A new module needs both a declaration above and a call here; a declaration alone registers
// nothing. The damage and missiles modules each have two functions to call.
void register_all() {
    platform::register_components();
    state::register_components();
    mission::register_components();
    damage::register_components();
    damage::register_blasts();
    missiles::register_launchers();
    missiles::register_homing();
    vehicles::register_components();
    minigame::register_components();
    controls::register_components();
    hud::register_components();
    terrain::register_components();
    environment::register_components();
    armour::register_components();
    infantry::register_components();
    aircraft::register_components();
}
}  // namespace game
