# Desktop integration: `cmake --install` puts the binary, its launcher entry and its icon
# where desktop environments look for them.
include(GNUInstallDirs)
install(TARGETS kestrune-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/kestrune-desktop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/Images/kestrune-desktop.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
