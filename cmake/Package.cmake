# The Debian package of the app (scripts/package.sh runs CPack): build/kestrune-desktop_<version>_amd64.deb
# with the "app" component only. Its Depends are what dpkg-shlibdeps finds in the linked
# libraries, plus what the app loads at run time: QML modules, Qt plug-ins (the X11 and the
# Wayland platforms: a Wayland desktop with no X server needs the latter), the speech
# model and voice, and the GStreamer plug-ins that play the school's H.264/AAC videos and
# MP3 episodes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune-desktop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kestrune)
set(CPACK_PACKAGE_CONTACT "Kestrune Desktop developers <desktop@kestrune.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the Kestrune online school")
set(CPACK_PACKAGE_DESCRIPTION
  "Students watch tutorial videos (streamed or saved offline), open documents,\n\
listen to podcasts, take exams and review their history, and ask an AI tutor\n\
by typing, speaking or sending a photo. Parents see their children's\n\
subscriptions and exam logs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The binary is stripped and its debug information goes into the kestrune-desktop-dbgsym
# package beside it (a .ddeb, found by the binary's build id). CPack's DEB generator strips
# what it splits, so the files reach it unstripped.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};app;/")
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kestrune.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(_runtime
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtcore
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qtmultimedia qml6-module-qtquick-pdf
  qml6-module-qtcharts qml6-module-qt-labs-lottieqt qml6-module-qttexttospeech
  qt6-qpa-plugins qt6-wayland qt6-image-formats-plugins libqt6sql6-sqlite qt6-speech-flite-plugin
  pocketsphinx-en-us libsecret-1-0
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav)
list(JOIN _runtime ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Qt's own catalogues: the toolkit's dialogs and buttons in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
include(CPack)
