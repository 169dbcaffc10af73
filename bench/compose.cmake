# The comparison renderers: only this benchmark links them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(compose_deps REQUIRED IMPORTED_TARGET sdl2 cairo)
target_link_libraries(bench_compose PRIVATE PkgConfig::compose_deps)
