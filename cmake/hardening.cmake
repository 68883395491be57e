# The hardening a Debian package is built with (stack protector, fortified
# libc calls, read-only relocations bound at start), as dpkg-buildflags
# gives it, for the program's own targets (everything under src/): the
# package holds the program alone, and the tests keep the warnings of their
# own build while they link the hardened libraries. On by default for
# Release, the build scripts/run makes and `cpack -G DEB` packages; the test,
# sanitizer and fuzz builds keep their own flags (fortified calls need an
# optimised build, the sanitizers their own checks). A machine without
# dpkg-dev builds without them. Included after every target is defined.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT ZYMO_SANITIZE AND NOT ZYMO_FUZZ)
  set(ZYMO_DEB_HARDENING_DEFAULT ON)
else()
  set(ZYMO_DEB_HARDENING_DEFAULT OFF)
endif()
option(ZYMO_DEB_HARDENING "Build the program with the hardening flags of dpkg-buildflags"
       ${ZYMO_DEB_HARDENING_DEFAULT})

# The targets defined in `dir` and the directories below it.
function(zymo_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zymo_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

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
      separate_arguments(ZYMO_HARDENING_${kind} UNIX_COMMAND "${flags}")
      message(STATUS "Hardening ${kind}: ${flags}")
    endforeach()
    set(programTargets "")
    get_property(topDirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
    foreach(dir IN LISTS topDirs)
      if(dir MATCHES "^${CMAKE_SOURCE_DIR}/src(/|$)")
        zymo_targets_below(${dir} found)
        list(APPEND programTargets ${found})
      endif()
    endforeach()
    foreach(target IN LISTS programTargets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY" OR type STREQUAL "EXECUTABLE")
        target_compile_options(${target} PRIVATE ${ZYMO_HARDENING_CPPFLAGS} ${ZYMO_HARDENING_CXXFLAGS})
      endif()
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${ZYMO_HARDENING_LDFLAGS})
      endif()
    endforeach()
  else()
    message(STATUS "Hardening: no dpkg-buildflags (package dpkg-dev), built without it")
  endif()
endif()
