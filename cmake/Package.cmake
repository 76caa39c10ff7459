# The Debian package: `cpack -G DEB` in a build folder, after building. Its dependencies come from
# dpkg-shlibdeps, its binary is stripped, and it holds what Debian asks of every package: the copyright
# notice, a compressed changelog and the command's manual page.
include(GNUInstallDirs)

set(VORLA_PACKAGE_MAINTAINER "Vorla developers <developers@vorla.app>" CACHE STRING
  "Maintainer named in the Debian package")

set(vorla_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/vorla)
install(FILES ${PROJECT_SOURCE_DIR}/src/Resources/Package/copyright DESTINATION ${vorla_doc_dir})
configure_file(${PROJECT_SOURCE_DIR}/src/Resources/Package/changelog.in changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/Resources/Package/vorla.1.in vorla.1 @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
foreach(document IN ITEMS changelog vorla.1)
  add_custom_command(OUTPUT ${document}.gz
    # No name or time stamp in the archive: the same text makes the same bytes.
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/${document} > ${document}.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${document}
    VERBATIM)
endforeach()
add_custom_target(vorla_package_documents ALL
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/vorla.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${vorla_doc_dir})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vorla.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorla)
set(CPACK_PACKAGE_VENDOR "Vorla")
set(CPACK_PACKAGE_CONTACT "${VORLA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Vorla keeps track of threads: pieces of ongoing work that you move forward
or wait on. It lives in the system tray; a global hot key brings up a
floating overlay where you find a thread by typing, write a status update,
resolve, snooze and set reminders. Everything stays in one SQLite file.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vorla)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its Wayland platform as a plugin, which no library dependency names: Vorla runs on it on a
# Wayland desktop without XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
