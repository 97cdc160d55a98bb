# What `cmake --install` puts where, and the Debian package CPack makes of it.
include(GNUInstallDirs)

install(TARGETS makecover makecover-faxcover makecover-job makecover-reg
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/templates/makecover.INI
        DESTINATION ${CMAKE_INSTALL_DATADIR}/makecover)
if(TARGET mc_labels)
  install(FILES ${CMAKE_BINARY_DIR}/bin/QEVAREC.DLL ${CMAKE_BINARY_DIR}/bin/QEVBREC.DLL
          DESTINATION ${CMAKE_INSTALL_DATADIR}/makecover)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/makecover.1 ${PROJECT_SOURCE_DIR}/docs/man/makecover-faxcover.1
              ${PROJECT_SOURCE_DIR}/docs/man/makecover-job.1 ${PROJECT_SOURCE_DIR}/docs/man/makecover-reg.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME makecover)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "makecover developers <makecover@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fax cover pages for a fax printer driver, and a cover page command for HylaFAX")
set(CPACK_PACKAGE_DESCRIPTION
    "makecover prints fax cover pages. makecover-faxcover is a cover page command (CoverCmd) for HylaFAX's sendfax and writes the same pages as PostScript, PDF, TIFF Class F, TIFF G4 or PNG for other fax senders.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The shared libraries the programs link come from dpkg-shlibdeps; the fonts are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# A statically linked fontconfig still reads the system's font configuration (/etc/fonts), which
# the shared library's package would otherwise have brought.
if(MAKECOVER_STATIC_DEPS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fontconfig-config")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hylafax-client")
include(CPack)
