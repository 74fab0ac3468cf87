# Desktop integration: `cmake --install` (and the Debian package, cmake/Package.cmake) puts the
# binary, its launcher entry, its icons, its software-centre metadata and its copyright file
# where desktop environments and package tools look for them. Everything here is the "app"
# component: the demo server and the tests are never installed.
include(GNUInstallDirs)
install(TARGETS kestrune-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT app)
# The math worker is started by the app only, so it stays out of the command path.
install(TARGETS kestrune-math RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kestrune-desktop COMPONENT app)
# The app's one id, org.kestrune.desktop, names the launcher, the metadata and the icon, as
# it names the app's Wayland app id and X11 window class (AppStartup::appId), so that docks and
# software centres tie them together.
install(FILES packaging/org.kestrune.desktop.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT app)
install(FILES packaging/org.kestrune.desktop.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT app)
install(FILES assets/Images/kestrune-desktop.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME org.kestrune.desktop.svg COMPONENT app)
foreach(_size 48 128 256)
  install(FILES packaging/icons/kestrune-desktop-${_size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
    RENAME org.kestrune.desktop.png COMPONENT app)
endforeach()
install(FILES packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrune-desktop COMPONENT app)
# Debian wants the changelog and the manual page compressed, without a time stamp in the archive.
set(_compressed "${CMAKE_BINARY_DIR}/packaging/changelog.gz" "${CMAKE_BINARY_DIR}/packaging/kestrune-desktop.1.gz")
add_custom_command(OUTPUT ${_compressed}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
  COMMAND sh -c "gzip -9n < '${CMAKE_SOURCE_DIR}/packaging/changelog' > '${CMAKE_BINARY_DIR}/packaging/changelog.gz'"
  COMMAND sh -c "gzip -9n < '${CMAKE_SOURCE_DIR}/packaging/kestrune-desktop.1' > '${CMAKE_BINARY_DIR}/packaging/kestrune-desktop.1.gz'"
  DEPENDS packaging/changelog packaging/kestrune-desktop.1 VERBATIM)
add_custom_target(kestrune_package_docs ALL DEPENDS ${_compressed})
install(FILES "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrune-desktop COMPONENT app)
install(FILES "${CMAKE_BINARY_DIR}/packaging/kestrune-desktop.1.gz"
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT app)

# Translations (translations/kestrune-desktop_<language>.ts beside the template) are compiled
# and installed where the app looks for them (AppTranslations).
file(GLOB _translations CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/translations/kestrune-desktop_*.ts")
if(_translations)
  qt_add_lrelease(kestrune-desktop TS_FILES ${_translations} QM_FILES_OUTPUT_VARIABLE _catalogues)
  install(FILES ${_catalogues} DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrune-desktop/translations COMPONENT app)
endif()

include(cmake/Package.cmake)
