# What `cmake --install` puts where, and the Debian package `cpack -G DEB`
# builds from it. The program finds its help file in share/zymo/ beside its
# own bin/ (shell/data_dir.cpp), so the two directories stay side by side.
# The package follows Debian's policy as lintian checks it: a stripped
# program, documentation compressed with `gzip -n9` (no name or time in the
# file, so two builds give the same bytes), a copyright file, a changelog.
include(${CMAKE_CURRENT_LIST_DIR}/hardening.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake)

set(ZYMO_MAINTAINER "ZYMO developers <zymo-dev@zymo-brew.org>")
set(ZYMO_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${ZYMO_DOC_DIR})
# Configured and compressed when CMake runs, not at build time: scripts/run
# builds the program alone, and an install must find them all the same. A
# change of either source runs CMake again.
configure_file(${CMAKE_SOURCE_DIR}/doc/zymo.1.in ${ZYMO_DOC_DIR}/zymo.1 @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
zymo_debian_changelog(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${ZYMO_DOC_DIR}/changelog "${ZYMO_MAINTAINER}")
foreach(doc zymo.1 changelog)
  execute_process(COMMAND gzip -n9 -c ${ZYMO_DOC_DIR}/${doc} OUTPUT_FILE ${ZYMO_DOC_DIR}/${doc}.gz
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip of ${ZYMO_DOC_DIR}/${doc} failed")
  endif()
endforeach()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS zymo RUNTIME DESTINATION bin)
if(EXISTS ${CMAKE_BINARY_DIR}/ZYMOHELP.HLP)
  install(FILES ${CMAKE_BINARY_DIR}/ZYMOHELP.HLP DESTINATION share/zymo)
endif()
install(FILES ${ZYMO_DOC_DIR}/zymo.1.gz DESTINATION share/man/man1)
# The package is Debian-native (its version has no Debian revision): its
# changelog is changelog.gz, in Debian's format.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/copyright
              ${ZYMO_DOC_DIR}/changelog.gz
        DESTINATION share/doc/zymo)

set(CPACK_PACKAGE_NAME zymo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZYMO developers")
set(CPACK_PACKAGE_CONTACT "${ZYMO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home brewer's recipe book and brewing log for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "ZYMO keeps a home brewer's beer recipes, each a free text with its name,
category, method, gravities, batch size and weeks of ageing, and a log of
every brew with its dates, gravities, bitterness, notes and hop additions.
The data live in dBASE III tables that other dBASE tools can read.

It starts recipes from templates, works out hop bitterness on a worksheet,
prints recipe and log reports and bottle labels, exchanges recipes through
plain-text files and BeerXML, and offers a calculator, a calendar and
context help, on a full-screen terminal of at least 80 x 25.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zymo-brew.org)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps (dpkg-dev) works out the library packages and their least
# versions; a machine with only the build packages gets the list the program
# links today, without versions.
find_program(ZYMO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZYMO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6, libxml2")
endif()
include(CPack)
