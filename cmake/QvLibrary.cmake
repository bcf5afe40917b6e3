# qv_export_library(<target> VERSION_SCRIPT <file>)
# A library that exports a flat C interface: only the names its version script lists are
# visible, and calls between its own exports bind inside the library, so a program's own
# function of the same name cannot take their place.
function(qv_export_library target)
  cmake_parse_arguments(ARG "" "VERSION_SCRIPT" "" ${ARGN})
  target_link_libraries(${target} PRIVATE qv_warnings)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  if(ARG_VERSION_SCRIPT)
    target_link_options(${target} PRIVATE -Wl,--version-script=${ARG_VERSION_SCRIPT})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARG_VERSION_SCRIPT})
  endif()
endfunction()

# qv_add_gtest(<name> SOURCES ... LIBS ...)
# One test executable, its cases registered with CTest one by one.
function(qv_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main qv_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# qv_add_subfolders(): every direct subfolder of the current folder that has a CMakeLists.txt
# joins the build, so a new benchmark, fuzzer or stand-in needs no edit here. A macro, so
# that the subfolders see the variables of the folder that calls it.
macro(qv_add_subfolders)
  file(GLOB _qv_children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_qv_child ${_qv_children})
    if(EXISTS ${_qv_child}/CMakeLists.txt)
      add_subdirectory(${_qv_child})
    endif()
  endforeach()
endmacro()
