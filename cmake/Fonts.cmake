# Bundles the typefaces into the app's resources so it looks the same on every machine.
# PT Sans, Lato and the Material icon font come from Debian packages, Poppins from npm
# (scripts/install-deps.sh puts it under .deps/). Licence files travel beside the fonts.
set(KESTRUNE_FONT_SOURCES
  "/usr/share/fonts/truetype/paratype/PTS55F.ttf|PTSans-Regular.ttf"
  "/usr/share/fonts/truetype/paratype/PTS56F.ttf|PTSans-Italic.ttf"
  "/usr/share/fonts/truetype/paratype/PTS75F.ttf|PTSans-Bold.ttf"
  "/usr/share/fonts/truetype/paratype/PTS76F.ttf|PTSans-BoldItalic.ttf"
  "/usr/share/doc/fonts-paratype/copyright|PTSans-LICENSE.txt"
  "/usr/share/fonts/truetype/lato/Lato-Regular.ttf|Lato-Regular.ttf"
  "/usr/share/fonts/truetype/lato/Lato-Medium.ttf|Lato-Medium.ttf"
  "/usr/share/fonts/truetype/lato/Lato-Bold.ttf|Lato-Bold.ttf"
  "/usr/share/doc/fonts-lato/copyright|Lato-LICENSE.txt"
  "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf|MaterialIcons-Regular.ttf"
  "/usr/share/doc/fonts-material-design-icons-iconfont/copyright|MaterialIcons-LICENSE.txt"
  "${CMAKE_SOURCE_DIR}/.deps/poppins/package/400Regular/Poppins_400Regular.ttf|Poppins-Regular.ttf"
  "${CMAKE_SOURCE_DIR}/.deps/poppins/package/500Medium/Poppins_500Medium.ttf|Poppins-Medium.ttf"
  "${CMAKE_SOURCE_DIR}/.deps/poppins/package/600SemiBold/Poppins_600SemiBold.ttf|Poppins-SemiBold.ttf"
  "${CMAKE_SOURCE_DIR}/.deps/poppins/package/700Bold/Poppins_700Bold.ttf|Poppins-Bold.ttf"
  "${CMAKE_SOURCE_DIR}/.deps/poppins/package/LICENSE_FONT|Poppins-LICENSE.txt"
)

set(_font_dir "${CMAKE_BINARY_DIR}/fonts")
set(KESTRUNE_FONT_FILES "")
foreach(entry IN LISTS KESTRUNE_FONT_SOURCES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 src)
  list(GET parts 1 dst)
  if(NOT EXISTS "${src}")
    message(FATAL_ERROR "Missing ${src}: run scripts/install-deps.sh first")
  endif()
  configure_file("${src}" "${_font_dir}/${dst}" COPYONLY)
  list(APPEND KESTRUNE_FONT_FILES "${_font_dir}/${dst}")
endforeach()

qt_add_resources(kestrune kestrune_fonts
  PREFIX /fonts
  BASE "${_font_dir}"
  FILES ${KESTRUNE_FONT_FILES}
)

# The app's own font rules (src/AppStartup.cpp) keep the system's copies of these typefaces
# and web-font files out of its fonts. Where there is no fontconfig (Windows, macOS), the
# bundled files are the only copies the app registers and the rules are not needed.
find_package(Fontconfig)
if(Fontconfig_FOUND)
  target_link_libraries(kestrune PRIVATE Fontconfig::Fontconfig)
  target_compile_definitions(kestrune PRIVATE KESTRUNE_FONTCONFIG)
endif()
