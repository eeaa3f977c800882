# The game: one library over every subsystem folder.
set(SEPAR_SUBSYSTEMS state mission damage infantry armour missiles vehicles controls hud
    terrain environment minigame)
set(game_srcs "")
foreach(dir ${SEPAR_SUBSYSTEMS})
  file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND game_srcs ${s})
endforeach()
add_library(separ_game STATIC ${game_srcs} ${CMAKE_CURRENT_SOURCE_DIR}/src/game_register.cpp)
target_include_directories(separ_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_compile_options(separ_game PRIVATE ${SEPAR_WARNINGS})
separ_pch(separ_game ${SEPAR_PCH_ENGINE_HEADERS})
target_link_libraries(separ_game PUBLIC separ_platform)
