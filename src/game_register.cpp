// Registers every game component with the engine's registry.
namespace platform {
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
}
namespace minigame {
void register_components();
}

namespace game {
void register_all() {
    platform::register_components();
    state::register_components();
    mission::register_components();
    damage::register_components();
    minigame::register_components();
}
}  // namespace game
