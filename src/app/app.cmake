# quillon_app: what every program that runs the game shares (the rooms, the
# command line); the tests and benchmarks link it too. The programs' main()s
# are not in it: the desktop binary's here, the web programs' in web/.
file(GLOB app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(REMOVE_ITEM app_sources ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/no_window.cpp)
add_library(quillon_app STATIC ${app_sources})
target_include_directories(quillon_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quillon_app PUBLIC quillon_game)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/version.cpp PROPERTIES
  COMPILE_DEFINITIONS QUILLON_VERSION="${PROJECT_VERSION}")

# The window's world board client talks HTTP on a worker thread (Debian's cpp-httplib,
# with OpenSSL). It is a module beside the binary, loaded only when a board is set.
if(NOT EMSCRIPTEN)
  set(http_board_source ${CMAKE_SOURCE_DIR}/src/platform/backend/sdl/http_board.cpp)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(WINDOW_HTTP REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
  add_library(quillon_http_board MODULE ${http_board_source})
  target_include_directories(quillon_http_board PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(quillon_http_board PRIVATE PkgConfig::WINDOW_HTTP Threads::Threads)
endif()

# The desktop binary: the window when SDL2 is there, and always the headless tool.
if(QUILLON_SDL)
  find_package(SDL2 REQUIRED)
  file(GLOB sdl_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backend/sdl/*.cpp)
  list(REMOVE_ITEM sdl_sources ${http_board_source})
  add_library(quillon_sdl STATIC ${sdl_sources})
  target_include_directories(quillon_sdl PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(quillon_sdl PUBLIC quillon_runtime SDL2::SDL2 ${CMAKE_DL_LIBS})
  target_compile_definitions(quillon_sdl PRIVATE
    QUILLON_HTTP_BOARD_MODULE="$<TARGET_FILE_NAME:quillon_http_board>")
  add_executable(quillon ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  target_link_libraries(quillon PRIVATE quillon_app quillon_sdl)
  add_dependencies(quillon quillon_http_board)
elseif(EMSCRIPTEN)
  include(${CMAKE_SOURCE_DIR}/src/app/web/web.cmake)
else()
  add_executable(quillon ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/no_window.cpp
                         ${CMAKE_SOURCE_DIR}/src/platform/backend/sdl/window_board.cpp)
  target_link_libraries(quillon PRIVATE quillon_app ${CMAKE_DL_LIBS})
  target_compile_definitions(quillon PRIVATE
    QUILLON_HTTP_BOARD_MODULE="$<TARGET_FILE_NAME:quillon_http_board>")
  add_dependencies(quillon quillon_http_board)
endif()
