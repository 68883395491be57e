# The hardening a Debian package is built with (stack protector, fortified
# libc calls, read-only relocations bound at start), as dpkg-buildflags
# gives it. On by default for Release, the build scripts/run makes and
# `cpack -G DEB` packages; the test and sanitizer builds keep their own flags
# (fortified calls need an optimised build, and the sanitizers their own
# checks). A machine without dpkg-dev builds without them.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT ZYMO_SANITIZE AND NOT ZYMO_FUZZ)
  set(ZYMO_DEB_HARDENING_DEFAULT ON)
else()
  set(ZYMO_DEB_HARDENING_DEFAULT OFF)
endif()
option(ZYMO_DEB_HARDENING "Build with the hardening flags of dpkg-buildflags"
       ${ZYMO_DEB_HARDENING_DEFAULT})

if(ZYMO_DEB_HARDENING)
  find_program(ZYMO_DPKG_BUILDFLAGS dpkg-buildflags)
  if(ZYMO_DPKG_BUILDFLAGS)
    # Only the hardening: the build type keeps its optimisation and debug
    # information, and file names stay as the compiler saw them.
    set(ZYMO_BUILDFLAGS_ENV "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                            "DEB_CXXFLAGS_MAINT_STRIP=-g -O2")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ZYMO_BUILDFLAGS_ENV}
                              ${ZYMO_DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
      string(JOIN " " shown ${flags})
      message(STATUS "Hardening ${kind}: ${shown}")
    endforeach()
  else()
    message(STATUS "Hardening: no dpkg-buildflags (package dpkg-dev), built without it")
  endif()
endif()
