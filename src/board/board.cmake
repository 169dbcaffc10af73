# quillon_board: the board's verifier (and what the board program builds on),
# a layer above app; quillon-board, the board program, beside quillon.
file(GLOB board_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/board/*.cpp)
list(REMOVE_ITEM board_sources ${CMAKE_SOURCE_DIR}/src/board/main.cpp)
add_library(quillon_board STATIC ${board_sources})
target_include_directories(quillon_board PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quillon_board PUBLIC quillon_app)
add_executable(quillon-board ${CMAKE_SOURCE_DIR}/src/board/main.cpp)
target_link_libraries(quillon-board PRIVATE quillon_board)
