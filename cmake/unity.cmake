# Unity builds: the files of one source folder are compiled as one translation unit, so the
# headers and the templates they instantiate are compiled once per folder instead of once per
# file (about half of a clean build's time).
#
# So every file of a folder shares one unit with the others: names at file scope, those in an
# anonymous namespace and `static` ones included, must differ between the files of a folder.
# A file that cannot follow this is listed in the folder's call to separ_unity below and is
# compiled alone. A clash shows as a "redefinition" or "ambiguous" error naming both files;
# SEPAR_UNITY=OFF builds every file alone (e.g. to check a file's own includes).
option(SEPAR_UNITY "Compile the files of each source folder as one unit" ON)

# separ_unity(TARGET [ALONE file...]): groups TARGET's sources by folder. ALONE names the
# files (relative to the current source folder) that are compiled on their own.
function(separ_unity target)
  if(NOT SEPAR_UNITY)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALONE")
  set(alone "")
  foreach(f ${arg_ALONE})
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND alone ${abs})
  endforeach()
  get_target_property(srcs ${target} SOURCES)
  foreach(src ${srcs})
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(abs IN_LIST alone OR NOT abs MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(dir ${abs} DIRECTORY)
    file(RELATIVE_PATH group ${PROJECT_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${target}_${group}" group)
    set_property(SOURCE ${src} PROPERTY UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes a file included into the unit for a header and warns that a coroutine frame
  # holding a type of the file's anonymous namespace has no linkage: true of one file alone too.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
