# A host add-on module: an ELF shared object with hidden visibility, named as
# the system names it (no "lib" prefix, its own suffix), exporting only the
# entry points marked for export.
function(selvar_module target file_name)
  add_library(${target} MODULE ${ARGN})
  string(REGEX REPLACE "\\.[^.]*$" "" stem "${file_name}")
  string(REGEX MATCH "\\.[^.]*$" suffix "${file_name}")
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${stem}"
    SUFFIX "${suffix}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE zcplatform)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# A test executable of GoogleTest cases, registered with CTest.
function(selvar_test target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    INSTALL_RPATH "${SELVAR_DIST}")
  gtest_discover_tests(${target} WORKING_DIRECTORY "${CMAKE_BINARY_DIR}" DISCOVERY_TIMEOUT 60)
endfunction()
