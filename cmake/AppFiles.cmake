# Adds the C++ and QML files of one folder under src/ to the app library, so that a new
# screen or class needs no build edit. Called from the top-level CMakeLists.txt: the
# QML compiler's generated sources are only visible in the directory of the target.
function(kestrune_add_folder folder)
  set(_src "${CMAKE_SOURCE_DIR}/src")
  set(_dir "${_src}/${folder}")
  if(folder STREQUAL ".")
    set(_dir "${_src}")
  endif()
  file(GLOB _cpp CONFIGURE_DEPENDS "${_dir}/*.cpp" "${_dir}/*.h")
  list(FILTER _cpp EXCLUDE REGEX "/main\\.cpp$") # the app's entry point is not library code
  file(GLOB _qml CONFIGURE_DEPENDS RELATIVE "${_src}" "${_dir}/*.qml")
  target_sources(kestrune PRIVATE ${_cpp})
  # The generated QML type registrations include headers by their bare names.
  target_include_directories(kestrune PRIVATE "${_dir}")
  # Extra arguments name the folder's QML singletons (file names without ".qml").
  # Each QML file keeps its folder in the module ("Student/Dashboard.qml"), which is
  # how the navigator names screens.
  foreach(_file IN LISTS _qml)
    get_filename_component(_name "${_file}" NAME_WE)
    set_source_files_properties("${_src}/${_file}" PROPERTIES QT_RESOURCE_ALIAS "${_file}")
    if(_name IN_LIST ARGN)
      set_source_files_properties("${_src}/${_file}" PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()
  if(_qml)
    list(TRANSFORM _qml PREPEND "${_src}/")
    qt_target_qml_sources(kestrune QML_FILES ${_qml})
  endif()
endfunction()
