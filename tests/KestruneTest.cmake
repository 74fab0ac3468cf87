# kestrune_add_test(NAME name SOURCES a.cpp ... [LIBRARIES ...])
# A QtTest executable linked with the app library, run by ctest on the offscreen platform
# (with one desktop-sized screen, tests/support/offscreen-screen.json, where the app's
# window has its normal size; the platform's own screen is smaller) with a private HOME and XDG folders, so no test touches the user's settings or caches,
# and with a session bus address that leads nowhere, so none reaches the user's keyring.
set(KESTRUNE_TEST_SUPPORT_DIR "${CMAKE_CURRENT_LIST_DIR}/support")

function(kestrune_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBRARIES" ${ARGN})
  qt_add_executable(${T_NAME} ${T_SOURCES})
  target_compile_options(${T_NAME} PRIVATE ${KESTRUNE_WARNINGS})
  target_link_libraries(${T_NAME} PRIVATE kestrune kestruneplugin kestrune_testsupport Qt6::Test ${T_LIBRARIES})
  kestrune_precompile_test(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  add_dependencies(kestrune_tests ${T_NAME} kestrune-math)
  set(_home "${CMAKE_BINARY_DIR}/test-home/${T_NAME}")
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${KESTRUNE_TEST_SUPPORT_DIR}/offscreen-screen.json;HOME=${_home};XDG_CONFIG_HOME=${_home}/config;XDG_CACHE_HOME=${_home}/cache;XDG_DATA_HOME=${_home}/data;XDG_RUNTIME_DIR=${_home}-runtime;DBUS_SESSION_BUS_ADDRESS=unix:path=${_home}-runtime/no-session-bus;QT_QUICK_CONTROLS_STYLE=Material;KESTRUNE_MATH_WORKER=$<TARGET_FILE:kestrune-math>"
    FIXTURES_REQUIRED kestrune_test_homes
    TIMEOUT 120)
  if(KESTRUNE_SANITIZE)
    set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT ${KESTRUNE_SANITIZER_ENVIRONMENT})
  endif()
endfunction()

# How sanitized tests run: every finding ends the test process with a failing status and a
# stack trace. Known findings in Qt's and QCoro's own code are listed in tests/sanitizers/.
# Leak checks are off: what this run is for is lifetime faults (use after free, a coroutine
# resumed into a destroyed object), which ASan reports either way. At exit the GUI stack
# (fontconfig, Mesa, GLib types, the QML engine) keeps allocations for the life of the
# process that vary with the machine's libraries; suppressing them by library would also
# hide leaks we make through those libraries, so leaks are better hunted on purpose
# (ASAN_OPTIONS=detect_leaks=1 by hand) than made a flaky gate.
set(_supp "${CMAKE_CURRENT_LIST_DIR}/sanitizers")
# Kept in the cache so that the fuzz targets' seed runs (fuzz/) read it too.
set(KESTRUNE_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:check_initialization_order=1"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${_supp}/ubsan.supp"
  CACHE INTERNAL "How sanitized tests run")

# Every C++ test executable, for builds that want the tests and nothing else
# (the sanitizer build of scripts/test.sh).
if(NOT TARGET kestrune_tests)
  add_custom_target(kestrune_tests)
endif()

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
