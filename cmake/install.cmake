# What `cmake --install` puts where, and the Debian package `cpack -G DEB`
# builds from it. The program finds its help file in share/zymo/ beside its
# own bin/ (shell/data_dir.cpp), so the two directories stay side by side.
install(TARGETS zymo RUNTIME DESTINATION bin)
if(EXISTS ${CMAKE_BINARY_DIR}/ZYMOHELP.HLP)
  install(FILES ${CMAKE_BINARY_DIR}/ZYMOHELP.HLP DESTINATION share/zymo)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/doc/zymo.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/zymo)

set(CPACK_PACKAGE_NAME zymo)
set(CPACK_PACKAGE_VENDOR "ZYMO")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home brewer's recipe book and brewing log for the terminal")
set(CPACK_PACKAGE_CONTACT "ZYMO developers <zymo@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# dpkg-shlibdeps (dpkg-dev) works out the library packages; a machine with
# only the build packages gets the list the program links today.
find_program(ZYMO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZYMO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6, libxml2")
endif()
include(CPack)
