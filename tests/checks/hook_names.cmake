cmake_minimum_required(VERSION 3.25)
# Every function named on_... in src/ is an engine hook or one of the few names listed
# here, so a slip the compile-time check does not know (engine/hooks.h) still fails CI.
# Run: cmake -DSRC=<src folder> -P hook_names.cmake
set(not_hooks
    on_input          # engine::System, once a frame before the hooks
    on_nav_mesh       # NavAgent / NavMeshAgent: placed on the mesh
    on_unit_sphere on_sphere on_normal  # math and mesh helpers
    on_mesh_released  # render assets callback
    on_menu on_list   # the campaign autoplay's screen tests
    on_screen)        # CoinHolder: the one on the equipment screen
file(READ ${SRC}/engine/hooks.h hooks_h)
string(REGEX MATCH "#define SEPAR_ENGINE_HOOKS.*#define SEPAR_NOT_HOOKS" hook_block "${hooks_h}")
string(REGEX MATCHALL "X\\((on_[A-Za-z0-9_]+)," hook_entries "${hook_block}")
set(hooks "")
foreach(e ${hook_entries})
  string(REGEX REPLACE "X\\((on_[A-Za-z0-9_]+)," "\\1" n "${e}")
  list(APPEND hooks ${n})
endforeach()
list(LENGTH hooks n_hooks)
if(n_hooks LESS 10)
  message(FATAL_ERROR "hook_names: could not read the hook list from engine/hooks.h")
endif()
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp)
list(REMOVE_ITEM files ${SRC}/engine/hooks.h)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "on_[A-Za-z0-9_]+[ \t]*\\(")
  foreach(line ${lines})
    string(REGEX MATCHALL "(^|[ \t:*&~])on_[A-Za-z0-9_]+[ \t]*\\(" found "${line}")
    foreach(m ${found})
      string(REGEX REPLACE ".*(on_[A-Za-z0-9_]+).*" "\\1" name "${m}")
      if(NOT name IN_LIST hooks AND NOT name IN_LIST not_hooks)
        file(RELATIVE_PATH rel ${SRC} ${f})
        list(APPEND bad "${rel}: ${name}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  list(JOIN hooks " " known)
  message(FATAL_ERROR "names like hooks that are none (a hook misspelled?):\n  ${text}\n"
                      "the hooks are: ${known}\n"
                      "a function that is truly no hook goes into tests/checks/hook_names.cmake")
endif()
message(STATUS "hook_names: ${n_hooks} hooks, no other on_ names")
