# Debian's hardening flags (dpkg-buildflags with hardening=+all: fortified functions, a strong
# stack protector, format checks, full RELRO with immediate binding; PIE is the compiler's
# default) on everything built here, so that the binary the tests run is the one the package
# ships. The optimisation, debug and path flags stay the build type's. Not in the sanitizer
# build, whose run-times do the checking there.
if(NOT KESTRUNE_SANITIZE)
  find_program(KESTRUNE_DPKG_BUILDFLAGS dpkg-buildflags)
  if(KESTRUNE_DPKG_BUILDFLAGS)
    foreach(_kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${KESTRUNE_DPKG_BUILDFLAGS} --get ${_kind}
        OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(_flags UNIX_COMMAND "${_flags}")
      list(FILTER _flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
      set(_hardening_${_kind} ${_flags})
    endforeach()
    add_compile_options(${_hardening_CPPFLAGS} ${_hardening_CXXFLAGS})
    add_link_options(${_hardening_LDFLAGS})
  else()
    message(WARNING "dpkg-buildflags is missing (package dpkg-dev): built without Debian's hardening flags")
  endif()
endif()
