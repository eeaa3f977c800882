#pragma once
#include <stdexcept>
#include <string>

#include "engine/log.h"

namespace engine {

// Thrown by require() on an empty handle; the engine catches it around every hook,
// so only the step that needed the missing piece is abandoned.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene, template or asset file that cannot be loaded: the message names the file,
// the JSON path and what was expected, on one line (what it echoes of the file is
// escaped, see escape_text).
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(escape_text(message)) {}
};

}  // namespace engine
