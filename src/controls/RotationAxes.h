#pragma once

namespace controls {

// Which drag or mouse axes a look component turns by.
enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

}  // namespace controls
