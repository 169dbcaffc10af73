# Debian's emscripten as a CMake toolchain:
#   cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release
# Its linker runs JavaScript tools that find their node modules only through
# NODE_PATH, so every link (and the compiler checks made here) gets it.
set(QUILLON_NODE_PATH /usr/share/nodejs CACHE PATH "Where Debian keeps the node modules emscripten's tools need")
set(ENV{NODE_PATH} ${QUILLON_NODE_PATH})

if(NOT EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "emscripten is missing: install Debian's emscripten package (bash scripts/deps.sh web)")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUILLON_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUILLON_NODE_PATH})

# This emscripten's C++ library has no floating-point from_chars/to_chars;
# a <charconv> of our own, found before the library's, adds them (see that folder).
get_filename_component(quillon_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${quillon_root}/src/platform/backend/web/compat)
