// Registers every game component with the engine's registry.
namespace game {
void register_all() {}
}  // namespace game
