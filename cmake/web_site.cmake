# Puts the web page together: copies the page's files from SOURCE into SITE,
# beside the game and the icons the build made there, and writes the service
# worker with the lists of files to keep offline and a version taken from
# their contents, so that a changed game replaces the copy a phone keeps.
#   cmake -DSOURCE=<repo>/web -DSITE=<build>/site -P cmake/web_site.cmake
set(page_files index.html style.css page.js manifest.webmanifest)
foreach(name ${page_files})
  configure_file(${SOURCE}/${name} ${SITE}/${name} COPYONLY)
endforeach()

set(shell_files ${page_files} icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
set(game_files quillon.js quillon.wasm quillon-simd.js quillon-simd.wasm)
set(digests "")
foreach(name ${shell_files} ${game_files})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "the page needs ${SITE}/${name}")
  endif()
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name}=${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 QUILLON_SITE_VERSION)
set(QUILLON_SHELL_FILES "")
foreach(name ${shell_files})
  string(APPEND QUILLON_SHELL_FILES "  \"./${name}\",\n")
endforeach()
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
