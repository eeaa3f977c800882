# Fails when a file of a game folder includes a folder of src/ that its folder does not
# list in cmake/game.cmake. Included by game.cmake (checked at configure time) and run as a
# script by the build (checked again whenever one of the folder's files changes):
#   cmake -DROOT=<src> -DDIR=<folder> -DALLOWED=<a,b> -DSTAMP=<file> -P check_includes.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(separ_src_folders root out)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  set(folders "")
  foreach(e ${entries})
    if(IS_DIRECTORY ${root}/${e})
      list(APPEND folders ${e})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(separ_check_includes root dir allowed)
  separ_src_folders(${root} src_folders)
  file(GLOB_RECURSE files ${root}/${dir}/*.cpp ${root}/${dir}/*.h)
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*" "\\1" folder "${line}")
      if(folder IN_LIST src_folders AND NOT folder IN_LIST allowed)
        file(RELATIVE_PATH rel ${root} ${f})
        message(FATAL_ERROR "src/${rel} includes src/${folder}, which src/${dir} does not list "
                            "(it may include: ${allowed}); the layers are in cmake/game.cmake")
      endif()
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "," ";" allowed "${ALLOWED}")
  separ_check_includes(${ROOT} ${DIR} "${allowed}")
  file(TOUCH ${STAMP})
endif()
