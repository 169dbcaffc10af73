# The golden replays' inputs bring the games to their screens.
target_compile_definitions(bench_screens PRIVATE QUILLON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
