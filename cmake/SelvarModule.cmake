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
  # Sanitizer runtimes come from the program that loads the module.
  if(NOT SELVAR_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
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

# One part of the system (a folder): its sources as an object library with
# hidden visibility, and its tests/ as a test program that links the
# framework's objects and the given further parts.
#   selvar_system_part(selvar_skirts [DEPENDS selvar_x ...])
function(selvar_system_part target)
  cmake_parse_arguments(PART "" "" "DEPENDS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT src)
    set(src "${PROJECT_SOURCE_DIR}/platform/src/empty.cpp")
  endif()
  add_library(${target} OBJECT ${src})
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC selvar_framework ${PART_DEPENDS})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(SELVAR_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
    if(tests)
      set(objects $<TARGET_OBJECTS:${target}> $<TARGET_OBJECTS:selvar_common> $<TARGET_OBJECTS:selvar_framework>)
      foreach(dep ${PART_DEPENDS})
        list(APPEND objects $<TARGET_OBJECTS:${dep}>)
      endforeach()
      selvar_test(${target}_tests ${tests} ${objects})
      target_link_libraries(${target}_tests PRIVATE zcplatform ${target})
      target_compile_definitions(${target}_tests PRIVATE SELVAR_DEFAULTS_FILE="${SELVAR_DEFAULTS}")
      add_dependencies(${target}_tests selvar_config)
    endif()
  endif()
endfunction()
