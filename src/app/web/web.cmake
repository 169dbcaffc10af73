# The web build (included by src/app/app.cmake when EMSCRIPTEN is set):
#   quillon_web_backend              what touches the browser (src/platform/backend/web)
#   quillon_web, quillon_web_simd    the page's game: site/quillon.js + .wasm, and
#                                    site/quillon-simd.js + .wasm for browsers with wasm SIMD
#   quillon_site                     the whole page in site/: html, css, manifest, icons, service worker
#   quillon_replay, quillon_replay_simd  the headless game under node, printing the last frame's hash
#   quillon_compose_bench, quillon_compose_bench_simd  the compose bench scene, timed under node
#   quillon_group_bench, quillon_group_bench_simd      each room's pictures made from nothing, timed under node
#   quillon_icons                    writes the page's icons from the art (run by quillon_site)
# Configure with cmake/emscripten.cmake as the toolchain (scripts/web.sh does).
set(web_dir ${CMAKE_SOURCE_DIR}/src/app/web)
set(site_dir ${CMAKE_BINARY_DIR}/site)

# The renderer once more with wasm SIMD; -msse2 makes emscripten map the SSE2
# intrinsics of its row loops onto wasm SIMD, with the same bits as the scalar
# code. A program links it before the game's libraries, so the linker takes
# every renderer symbol from it. Only browsers with SIMD get that program
# (page.js and the service worker test for it), as older ones refuse it whole.
get_target_property(render_sources quillon_render SOURCES)
get_target_property(render_includes quillon_render INCLUDE_DIRECTORIES)
add_library(quillon_render_simd STATIC ${render_sources})
target_include_directories(quillon_render_simd PRIVATE ${render_includes})
target_compile_options(quillon_render_simd PRIVATE -msimd128 -msse2)

file(GLOB backend_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backend/web/*.cpp)
add_library(quillon_web_backend STATIC ${backend_sources})
target_include_directories(quillon_web_backend PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quillon_web_backend PUBLIC quillon_runtime)

set(page_options -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
                 "-sEXPORTED_FUNCTIONS=_main,_malloc,_free")
# Node tools read and write real files and carry their wasm inside the .js.
set(node_tool_options -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# A program in two builds: <name> and <name>_simd.
function(quillon_web_program name sources libraries options)
  foreach(variant plain simd)
    set(target ${name})
    set(first)
    set(more_options)
    if(variant STREQUAL simd)
      set(target ${name}_simd)
      set(first quillon_render_simd)
      set(more_options -msimd128)
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${first} ${libraries})
    target_link_options(${target} PRIVATE ${options} ${more_options})
  endforeach()
endfunction()

quillon_web_program(quillon_web ${web_dir}/web_main.cpp "quillon_web_backend;quillon_app" "${page_options}")
set_target_properties(quillon_web PROPERTIES OUTPUT_NAME quillon SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site_dir})
set_target_properties(quillon_web_simd PROPERTIES OUTPUT_NAME quillon-simd SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site_dir})

quillon_web_program(quillon_replay ${web_dir}/replay_main.cpp "quillon_web_backend;quillon_app" "${node_tool_options}")
quillon_web_program(quillon_compose_bench ${web_dir}/compose_bench.cpp quillon_render "${node_tool_options}")
quillon_web_program(quillon_group_bench ${web_dir}/group_bench.cpp quillon_app "${node_tool_options}")
# The scene is the native compose benchmark's own.
target_include_directories(quillon_compose_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_include_directories(quillon_compose_bench_simd PRIVATE ${CMAKE_SOURCE_DIR}/bench)

add_executable(quillon_icons ${web_dir}/icon_main.cpp)
target_link_libraries(quillon_icons PRIVATE quillon_art)
target_link_options(quillon_icons PRIVATE ${node_tool_options})

find_program(QUILLON_NODE NAMES node nodejs REQUIRED)
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(icons ${site_dir}/icon-192.png ${site_dir}/icon-512.png ${site_dir}/icon-maskable-512.png
          ${site_dir}/apple-touch-icon.png)
add_custom_command(OUTPUT ${icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site_dir}
  COMMAND ${QUILLON_NODE} $<TARGET_FILE:quillon_icons> ${site_dir}
  DEPENDS quillon_icons
  COMMENT "Drawing the page's icons")
add_custom_command(OUTPUT ${site_dir}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DSITE=${site_dir} -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS quillon_web quillon_web_simd ${icons} ${page_files} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  COMMENT "Putting the page together in ${site_dir}")
add_custom_target(quillon_site ALL DEPENDS ${site_dir}/sw.js)
