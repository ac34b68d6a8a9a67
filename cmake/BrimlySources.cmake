# Gathers every .cpp of the given source folders, so a new file needs no CMake edit.
function(brimly_sources out)
  set(srcs)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# A library's include root: build/include/<library>/ with a link to each header of its folders
# under the header's path below src/ ("core/Gameplay.h"). A folder nested in another library's
# folder (levels/table in levels) stays out of the outer library's root, which a link to the
# whole folder would not give. Made afresh at every configure; a new header re-runs it.
function(brimly_include_root name)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(dir IN LISTS ARGN)
    string(REGEX REPLACE "^src/" "" rel ${dir})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(file ${header} NAME)
      file(MAKE_DIRECTORY ${root}/${rel})
      file(CREATE_LINK ${header} ${root}/${rel}/${file} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${name} PUBLIC ${root})
endfunction()
