# The verifier is the board's, and the replay it verifies is in the tests' folder.
target_link_libraries(bench_verify PRIVATE quillon_board)
target_compile_definitions(bench_verify PRIVATE QUILLON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
