# quillon_board: the board's verifier, storage and HTTP server, a layer above app (it
# links the game's simulation); quillon-board, the board program, beside quillon.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(OpenSSL REQUIRED)
file(GLOB board_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/board/*.cpp)
list(REMOVE_ITEM board_sources ${CMAKE_SOURCE_DIR}/src/board/main.cpp)
add_library(quillon_board STATIC ${board_sources})
target_include_directories(quillon_board PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quillon_board PUBLIC quillon_app PkgConfig::HTTPLIB nlohmann_json::nlohmann_json SQLite::SQLite3
                      PostgreSQL::PostgreSQL OpenSSL::Crypto Threads::Threads)
add_executable(quillon-board ${CMAKE_SOURCE_DIR}/src/board/main.cpp)
target_link_libraries(quillon-board PRIVATE quillon_board)
