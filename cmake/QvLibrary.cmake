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
