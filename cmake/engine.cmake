# The engine and the platform stand-ins, over their libraries.
separ_library(separ_engine engine)
target_link_libraries(separ_engine PUBLIC glm::glm nlohmann_json::nlohmann_json SQLite::SQLite3)

separ_library(separ_platform platform)
target_link_libraries(separ_platform PUBLIC separ_engine)
