# Precompiled headers: the standard library, glm and the JSON reader are parsed once per
# target instead of once per file (most of a clean build's time).
option(SEPAR_PCH "Precompile the common headers" ON)

set(SEPAR_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <memory>
    <optional> <span> <string> <string_view> <unordered_map> <vector> <glm/glm.hpp>
    <nlohmann/json.hpp>)

# The engine core's own headers, for the targets above the engine (inside it, a file may
# declare names of its own that these would clash with).
set(SEPAR_PCH_ENGINE_HEADERS "${PROJECT_SOURCE_DIR}/src/engine/world.h" "${PROJECT_SOURCE_DIR}/src/engine/describe.h")

function(separ_pch target)
  if(SEPAR_PCH)
    target_precompile_headers(${target} PRIVATE ${SEPAR_PCH_HEADERS} ${ARGN})
  endif()
endfunction()
