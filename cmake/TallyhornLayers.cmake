# tallyhorn_layer(target folder): makes the headers of `folder` (a path from
# the project's root, such as ui/win32) reachable by the same path, and only
# from the target and what links it. The folder is linked into a folder of
# the build tree of the target's own, layers/<target>/<folder>, and that
# folder is the target's include directory. No target has the project's
# root on its include path, so a file that includes a header of a library
# its own does not link (a window another window's, a helper a window's, the
# core a window's) finds no such file, and the build stops there: the layers
# of docs/architecture.md can only point down.
function(tallyhorn_layer target folder)
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
