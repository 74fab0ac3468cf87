# The tutor's math engine: MathJax and our entry script (tools/mathjax) bundled with
# esbuild into one script at build time, embedded as the resource ":/math/kestrune-math.js"
# of the math worker, kestrune-math (src/MathWorker), which the app starts as a process of
# its own. It draws MathJax's SVG with librsvg.
# The npm packages come from tools/mathjax/package-lock.json through scripts/install-deps.sh;
# the bundle is a build product and never committed.
set(_mathjax_dir "${CMAKE_SOURCE_DIR}/tools/mathjax")
find_program(KESTRUNE_NODE NAMES node nodejs)
if(NOT KESTRUNE_NODE)
  message(FATAL_ERROR "Node.js is needed to bundle the math engine: run scripts/install-deps.sh first")
endif()
if(NOT EXISTS "${_mathjax_dir}/node_modules/.package-lock.json"
   OR NOT EXISTS "${_mathjax_dir}/node_modules/mathjax-full/package.json"
   OR NOT EXISTS "${_mathjax_dir}/node_modules/esbuild/package.json")
  message(FATAL_ERROR "The npm packages of the math engine are missing from ${_mathjax_dir}/node_modules: run scripts/install-deps.sh first")
endif()

set(_math_dir "${CMAKE_BINARY_DIR}/math")
set(_math_bundle "${_math_dir}/kestrune-math.js")
add_custom_command(
  OUTPUT "${_math_bundle}"
  COMMAND "${KESTRUNE_NODE}" "${_mathjax_dir}/build.mjs" "${_math_bundle}"
  DEPENDS
    "${_mathjax_dir}/build.mjs" "${_mathjax_dir}/entry.js" "${_mathjax_dir}/attributes.js" "${_mathjax_dir}/strings.js"
    "${_mathjax_dir}/package-lock.json" "${_mathjax_dir}/node_modules/.package-lock.json"
  COMMENT "Bundling the math engine"
  VERBATIM)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
qt_add_executable(kestrune-math
  src/MathWorker/main.cpp src/MathWorker/MathEngine.cpp src/MathWorker/MathPicture.cpp
  src/Student/Tutor/MathProtocol.cpp)
target_compile_options(kestrune-math PRIVATE ${KESTRUNE_WARNINGS})
target_include_directories(kestrune-math PRIVATE "${CMAKE_SOURCE_DIR}/src")
# GLib's headers (under librsvg's) name a member `signals`, which Qt's keywords would take.
target_compile_definitions(kestrune-math PRIVATE QT_NO_KEYWORDS)
target_link_libraries(kestrune-math PRIVATE Qt6::Core Qt6::Qml PkgConfig::RSVG)
set_target_properties(kestrune-math PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
qt_add_resources(kestrune-math kestrune_math PREFIX /math BASE "${_math_dir}" FILES "${_math_bundle}")
