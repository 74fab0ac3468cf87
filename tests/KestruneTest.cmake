# kestrune_add_test(NAME name SOURCES a.cpp ... [LIBRARIES ...])
# A QtTest executable linked with the app library, run by ctest on the offscreen platform
# with a private HOME and XDG folders, so no test touches the user's settings or caches,
# and with a session bus address that leads nowhere, so none reaches the user's keyring.
function(kestrune_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBRARIES" ${ARGN})
  qt_add_executable(${T_NAME} ${T_SOURCES})
  target_compile_options(${T_NAME} PRIVATE ${KESTRUNE_WARNINGS})
  target_link_libraries(${T_NAME} PRIVATE kestrune kestruneplugin kestrune_testsupport Qt6::Test ${T_LIBRARIES})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(_home "${CMAKE_BINARY_DIR}/test-home/${T_NAME}")
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${_home};XDG_CONFIG_HOME=${_home}/config;XDG_CACHE_HOME=${_home}/cache;XDG_DATA_HOME=${_home}/data;XDG_RUNTIME_DIR=${_home}-runtime;DBUS_SESSION_BUS_ADDRESS=unix:path=${_home}-runtime/no-session-bus;QT_QUICK_CONTROLS_STYLE=Material"
    FIXTURES_REQUIRED kestrune_test_homes
    TIMEOUT 120)
endfunction()

# Fresh private homes before every run.
if(NOT TEST kestrune_test_homes_setup)
  add_test(NAME kestrune_test_homes_setup
    COMMAND sh -c "rm -rf '${CMAKE_BINARY_DIR}/test-home' && mkdir -p '${CMAKE_BINARY_DIR}/test-home'")
  set_tests_properties(kestrune_test_homes_setup PROPERTIES FIXTURES_SETUP kestrune_test_homes)
endif()

# Makes one test of every tst_*.cpp in the calling folder.
function(kestrune_add_folder_tests)
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  foreach(_test IN LISTS _tests)
    get_filename_component(_name "${_test}" NAME_WE)
    kestrune_add_test(NAME ${_name} SOURCES ${_test})
  endforeach()
endfunction()
