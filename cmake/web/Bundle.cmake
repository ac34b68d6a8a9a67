# The installable page around the program the web build links: the icons (drawn by
# app/web/icons.mjs), the manifest, the service worker, and index.html with the build's version
# (a hash of every file of the bundle) and its files. A new build thus has a new version, and
# the service worker keeps each version's files in a cache of their own.
# Usage: cmake -DWEB_DIR=... -DPAGE_DIR=... -DNODE=... -P Bundle.cmake
foreach(var WEB_DIR PAGE_DIR NODE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web bundle: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NODE} ${PAGE_DIR}/icons.mjs ${WEB_DIR} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "web bundle: icons.mjs failed (${drawn})")
endif()
file(COPY_FILE ${PAGE_DIR}/manifest.webmanifest ${WEB_DIR}/manifest.webmanifest ONLY_IF_DIFFERENT)

set(files brimly.js brimly.wasm brimly.data manifest.webmanifest
  icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
set(digest "")
foreach(name ${files})
  if(NOT EXISTS ${WEB_DIR}/${name})
    message(FATAL_ERROR "web bundle: ${WEB_DIR}/${name} is missing")
  endif()
  file(SHA256 ${WEB_DIR}/${name} one)
  string(APPEND digest "${name} ${one}\n")
endforeach()
file(SHA256 ${PAGE_DIR}/index.html one)
string(APPEND digest "index.html ${one}\n")
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 BRIMLY_VERSION)

list(JOIN files " " BRIMLY_FILES)
configure_file(${PAGE_DIR}/index.html ${WEB_DIR}/index.html @ONLY)
# The worker is the same for every build: the page tells it its version and files.
file(COPY_FILE ${PAGE_DIR}/sw.js ${WEB_DIR}/sw.js ONLY_IF_DIFFERENT)
message(STATUS "web bundle: version ${BRIMLY_VERSION}")
