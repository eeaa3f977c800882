#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown by require() on an empty handle; the engine catches it around every hook,
// so only the step that needed the missing piece is abandoned.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene, template or asset file that cannot be loaded: the message names the file,
// the JSON path and what was expected.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
