# The browser build (the `web` preset, made by scripts/web). Header-only nlohmann/json and stb
# come from the machine's Debian packages through links in the build tree: the whole of
# /usr/include would bring the host's C library into a WebAssembly build. SDL2 is the one
# scripts/web built from Debian's source (SDL2_DIR); emscripten's own port would download it.

set(BRIMLY_WEB_DIR ${CMAKE_BINARY_DIR}/web CACHE PATH "Where the page, .js, .wasm and .data go")

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "web: /usr/include/${dir} is missing (scripts/web installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${web_headers})
add_library(brimly_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementation.cpp)
target_include_directories(brimly_web_stb SYSTEM PUBLIC ${web_headers}/stb)
add_library(Stb::stb ALIAS brimly_web_stb)

# libc++ of Debian's emscripten has coroutines only as <experimental/coroutine>.
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_include_file_cxx(coroutine BRIMLY_HAVE_COROUTINE)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT BRIMLY_HAVE_COROUTINE)
  target_include_directories(brimly_options SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web/include)
  # clang 14 then warns, once per coroutine, that it takes the experimental traits.
  target_compile_options(brimly_options INTERFACE -Wno-deprecated-experimental-coroutine)
endif()
# A task awaiting another resumes it by symmetric transfer, a guaranteed tail call: WebAssembly
# has those only with its tail-call feature (Chrome 112, Firefox 121, Safari 18.2 on).
target_compile_options(brimly_options INTERFACE -mtail-call)
target_link_options(brimly_options INTERFACE -mtail-call)

# The game reports bad input by exceptions, so they are caught in the browser too (emscripten
# turns catching off by default).
target_compile_options(brimly_options INTERFACE -fexceptions)
target_link_options(brimly_options INTERFACE -fexceptions)

# The page: brimly.js, brimly.wasm, brimly.data (the font, at the path the desktop reads it
# from) and our own index.html. The .js output, not emscripten's .html: its minifier fails on
# Debian's emscripten 3.1.6.
function(brimly_web_program)
  add_executable(brimly-web app/web/main.cpp)
  target_link_libraries(brimly-web PRIVATE brimly_sim brimly_web brimly_sdl)
  set_target_properties(brimly-web PROPERTIES OUTPUT_NAME brimly SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${BRIMLY_WEB_DIR})
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(preload)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    list(APPEND preload "SHELL:--preload-file ${fonts}/${font}@${fonts}/${font}")
  endforeach()
  # Every picture, painted at build time by the page's own painters compiled for node (the
  # same bytes the page would paint), shipped in brimly.data under /shipped: the page paints
  # none at its start (145 KB more to download, gzipped).
  find_program(BRIMLY_NODE NAMES node nodejs REQUIRED)
  add_executable(brimly-paint app/web/paint.cpp)
  target_link_libraries(brimly-paint PRIVATE brimly_content)
  target_link_options(brimly-paint PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
  set(shipped ${CMAKE_BINARY_DIR}/shipped)
  set(shipped_files ${shipped}/painted)
  list(APPEND preload "SHELL:--preload-file ${shipped}/paint-cache@/shipped/paint-cache")
  # Without node's fetch: emscripten 3.1.6 would fetch the .wasm by its file name through it.
  add_custom_command(OUTPUT ${shipped_files}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shipped}/paint-cache
    COMMAND ${BRIMLY_NODE} --no-experimental-fetch $<TARGET_FILE:brimly-paint> ${shipped}
    COMMAND ${CMAKE_COMMAND} -E touch ${shipped_files}
    DEPENDS brimly-paint COMMENT "Painting the pictures the page ships" VERBATIM)
  add_custom_target(brimly-shipped-pictures DEPENDS ${shipped_files})
  # storage.js keeps the data folder in localStorage; the page calls brimly_sim through ccall.
  set(storage ${CMAKE_CURRENT_SOURCE_DIR}/app/web/storage.js)
  # canvas.js asks for a WebGL canvas that keeps its pixels between frames.
  set(canvas ${CMAKE_CURRENT_SOURCE_DIR}/app/web/canvas.js)
  target_link_options(brimly-web PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 ${preload}
    "SHELL:--pre-js ${storage}" "SHELL:--pre-js ${canvas}" -sEXPORTED_RUNTIME_METHODS=ccall
    # SDL 2.26's audio calls helpers of emscripten's library that 3.1.6 leaves out unless asked
    # for; the list is in a file, as their names start with a "$" the shell would take.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/app/web/library-functions.json")
  set_property(TARGET brimly-web APPEND PROPERTY LINK_DEPENDS ${storage} ${canvas}
    ${CMAKE_CURRENT_SOURCE_DIR}/app/web/library-functions.json ${shipped_files})
  add_dependencies(brimly-web brimly-shipped-pictures)
  # The page around it (cmake/web/Bundle.cmake): icons, manifest, the service worker and
  # index.html with the build's version; made again whenever the program or a page file changes.
  find_program(BRIMLY_NODE NAMES node nodejs REQUIRED)
  set(page_dir ${CMAKE_CURRENT_SOURCE_DIR}/app/web)
  set(page_files ${page_dir}/index.html ${page_dir}/sw.js ${page_dir}/manifest.webmanifest ${page_dir}/icons.mjs)
  add_custom_command(OUTPUT ${BRIMLY_WEB_DIR}/index.html ${BRIMLY_WEB_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${BRIMLY_WEB_DIR} -DPAGE_DIR=${page_dir} -DNODE=${BRIMLY_NODE}
      -P ${CMAKE_SOURCE_DIR}/cmake/web/Bundle.cmake
    DEPENDS brimly-web $<TARGET_FILE:brimly-web> ${page_files} ${CMAKE_SOURCE_DIR}/cmake/web/Bundle.cmake
    VERBATIM)
  add_custom_target(brimly-web-page ALL DEPENDS ${BRIMLY_WEB_DIR}/index.html ${BRIMLY_WEB_DIR}/sw.js)
endfunction()
