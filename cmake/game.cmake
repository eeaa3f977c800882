# The game: one static library per folder of src/, in layer order. Each folder names the
# game folders it may include; every one of them must be added before it, so the folders
# cannot include each other in a circle. Any folder may include the engine and the platform.
# Each file's `#include "x/..."` lines are checked against its folder's list, at configure
# time and again by the build whenever a file of the folder changes: an include of a folder
# of src/ that is not listed fails.
include(${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)
set(SEPAR_GAME_FOLDERS "")

function(separ_game_folder dir)
  set(deps ${ARGN})
  set(allowed ${dir} engine platform ${deps})
  foreach(dep ${deps})
    if(NOT dep IN_LIST SEPAR_GAME_FOLDERS)
      message(FATAL_ERROR "src/${dir} may include only folders added before it in cmake/game.cmake; "
                          "src/${dep} is not one of them (${SEPAR_GAME_FOLDERS})")
    endif()
  endforeach()
  set(root ${CMAKE_CURRENT_SOURCE_DIR}/src)
  separ_check_includes(${root} ${dir} "${allowed}")

  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/${dir}/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/includes_checked/${dir}.stamp)
  string(REPLACE ";" "," allowed_arg "${allowed}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DDIR=${dir} "-DALLOWED=${allowed_arg}" -DSTAMP=${stamp}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${srcs} ${headers} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of src/${dir}" VERBATIM)
  add_custom_target(separ_${dir}_includes DEPENDS ${stamp})

  add_library(separ_${dir} STATIC ${srcs})
  add_dependencies(separ_${dir} separ_${dir}_includes)
  separ_unity(separ_${dir})
  target_include_directories(separ_${dir} PUBLIC ${root})
  target_compile_options(separ_${dir} PRIVATE ${SEPAR_WARNINGS})
  if(SEPAR_GAME_FOLDERS)
    list(GET SEPAR_GAME_FOLDERS 0 first)
    if(SEPAR_PCH)
      target_precompile_headers(separ_${dir} REUSE_FROM separ_${first})
    endif()
  else()
    separ_pch(separ_${dir} ${SEPAR_PCH_ENGINE_HEADERS})
  endif()
  list(TRANSFORM deps PREPEND separ_)
  target_link_libraries(separ_${dir} PUBLIC separ_platform ${deps})
  set(SEPAR_GAME_FOLDERS ${SEPAR_GAME_FOLDERS} ${dir} PARENT_SCOPE)
endfunction()

# A new subsystem folder is one more line, below every folder it includes.
separ_game_folder(shared)  # what several folders share: counter texts, targets, markers, pause, links
separ_game_folder(terrain)
separ_game_folder(environment)
separ_game_folder(vehicles shared)
separ_game_folder(hud shared)
separ_game_folder(armour shared vehicles environment hud)
separ_game_folder(controls shared environment armour)  # armour: a tapped launcher is re-armed
separ_game_folder(infantry shared terrain environment vehicles hud controls)
separ_game_folder(missiles shared vehicles hud controls)
separ_game_folder(state shared missiles)
separ_game_folder(mission shared hud controls missiles state)
separ_game_folder(damage shared state controls missiles mission terrain hud infantry)  # hud: the vibration choice
# Aircraft sit above missiles and damage: their guns fire homing missiles, and the route
# followers they fly on live below missiles, which reads the routes to lead its targets.
separ_game_folder(aircraft shared vehicles hud controls armour missiles damage environment terrain)
separ_game_folder(minigame shared)

add_library(separ_game STATIC ${CMAKE_CURRENT_SOURCE_DIR}/src/game_register.cpp)
target_compile_options(separ_game PRIVATE ${SEPAR_WARNINGS})
list(TRANSFORM SEPAR_GAME_FOLDERS PREPEND separ_ OUTPUT_VARIABLE game_libs)
target_link_libraries(separ_game PUBLIC ${game_libs})
