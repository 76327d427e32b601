# Adds every folder below the current one that has its own CMakeLists.txt.
# Test and benchmark folders are leaves that each owner adds on its own.
file(GLOB_RECURSE qv_leaf_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
list(SORT qv_leaf_lists)
foreach(f IN LISTS qv_leaf_lists)
  get_filename_component(d "${f}" DIRECTORY)
  add_subdirectory("${d}")
endforeach()
