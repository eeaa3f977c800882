# The engine and the platform stand-ins, over their libraries.
separ_library(separ_engine engine)
separ_unity(separ_engine ALONE src/engine/store.cpp src/engine/audio/spatial.cpp src/engine/audio/recipe_render.cpp
            src/engine/navigation/nav_mesh.cpp src/engine/physics/physics_world.cpp)
target_link_libraries(separ_engine PUBLIC glm::glm nlohmann_json::nlohmann_json SQLite::SQLite3)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(separ_engine PUBLIC PkgConfig::BULLET)
# 2D physics (Box2D) and navigation meshes (Recast/Detour; path corridors live in DetourCrowd).
find_package(box2d REQUIRED)
find_path(SEPAR_RECAST_INCLUDE Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(SEPAR_RECAST_LIB Recast REQUIRED)
find_library(SEPAR_DETOUR_LIB Detour REQUIRED)
find_library(SEPAR_DETOUR_CROWD_LIB DetourCrowd REQUIRED)
target_include_directories(separ_engine SYSTEM PRIVATE ${SEPAR_RECAST_INCLUDE})
target_link_libraries(separ_engine PRIVATE box2d::box2d ${SEPAR_RECAST_LIB} ${SEPAR_DETOUR_LIB}
                      ${SEPAR_DETOUR_CROWD_LIB})
# Sound output: our mixer played through SDL2_mixer.
pkg_check_modules(SEPAR_AUDIO_LIBS REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer)
target_link_libraries(separ_engine PRIVATE PkgConfig::SEPAR_AUDIO_LIBS)
# Window, OpenGL loading and offscreen contexts (stb_image_write is header-only).
pkg_check_modules(SEPAR_RENDER_LIBS REQUIRED IMPORTED_TARGET sdl2 epoxy egl)
target_link_libraries(separ_engine PUBLIC PkgConfig::SEPAR_RENDER_LIBS)

separ_library(separ_platform platform)
separ_unity(separ_platform)
target_link_libraries(separ_platform PUBLIC separ_engine)
# Right-to-left text: bidi levels, shaping and glyph rasterising.
pkg_check_modules(SEPAR_TEXT_LIBS REQUIRED IMPORTED_TARGET fribidi harfbuzz freetype2)
target_link_libraries(separ_platform PUBLIC PkgConfig::SEPAR_TEXT_LIBS)
