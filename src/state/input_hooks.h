#pragma once
// Hand-over points to the input and physics layers, which the menus need only in a few
// test scenes. Until those layers are wired they report nothing.
#include <string_view>

namespace engine {
class World;
class Collider;
}

namespace state {

bool key_released(engine::World& world, std::string_view key);
std::string_view collider_object_name(engine::Collider& collider);

}  // namespace state
