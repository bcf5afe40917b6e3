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

# qv_add_gtest(<name> SOURCES ... LIBS ... [WINDOWS])
# One test executable, its cases registered with CTest one by one, and the whole program run
# once more in one process (label "whole"), so that state one test leaves to the next cannot
# pass unseen. Every test starts from a fresh process's state (motionlib/testing).
# WINDOWS: window tests, on one QApplication (tests/support). They run whole a third time
# (label "fonts") on a machine whose fonts are wider and larger than the ones the windows were
# laid out with: the families the windows name become a wider one (a fontconfig file), on a
# screen of 120 dots per inch instead of 96, so every point size comes out a quarter larger.
# The windows keep their sizes and texts there too.
function(qv_add_gtest name)
  cmake_parse_arguments(ARG "WINDOWS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qv_fresh_test_state GTest::gtest GTest::gmock GTest::gtest_main
                                        qv_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  add_test(NAME ${name}/whole COMMAND ${name})
  set_tests_properties(${name}/whole PROPERTIES TIMEOUT 900 LABELS whole)
  if(ARG_WINDOWS)
    target_link_libraries(${name} PRIVATE qv_qt_test_environment)
    set(fonts ${PROJECT_SOURCE_DIR}/tests/fonts)
    add_test(NAME ${name}/wider-larger-fonts COMMAND ${name})
    set_tests_properties(${name}/wider-larger-fonts PROPERTIES TIMEOUT 900 LABELS "whole;fonts" ENVIRONMENT
      "FONTCONFIG_FILE=${fonts}/wider-fonts.conf;QT_QPA_PLATFORM=offscreen:configfile=${fonts}/larger-fonts-screen.json;QT_ENABLE_HIGHDPI_SCALING=0")
  endif()
endfunction()
