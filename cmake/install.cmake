# What `cmake --install` puts where, and the Debian package made of it.
include(GNUInstallDirs)

install(TARGETS makecover makecover-faxcover makecover-job makecover-reg
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/templates/makecover.INI
        DESTINATION ${CMAKE_INSTALL_DATADIR}/makecover)
if(TARGET mc_labels)
  install(FILES ${CMAKE_BINARY_DIR}/bin/QEVAREC.DLL ${CMAKE_BINARY_DIR}/bin/QEVBREC.DLL
          DESTINATION ${CMAKE_INSTALL_DATADIR}/makecover)
endif()
# The man pages, with the project's version, gzipped as Debian installs them (gzip -n: no name or
# time stamp inside, so that two builds give the same file).
set(mc_man_pages)
foreach(page makecover makecover-faxcover makecover-job makecover-reg)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    COMMAND gzip -9nkf ${page}.1
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
    VERBATIM)
  list(APPEND mc_man_pages ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(mc_man_pages ALL DEPENDS ${mc_man_pages})
install(FILES ${mc_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package of these files (packaging/debian/build-deb.sh): `cmake --build <build>
# --target deb` leaves makecover_<version>_<arch>.deb in the build folder.
add_custom_target(
  deb
  COMMAND ${PROJECT_SOURCE_DIR}/packaging/debian/build-deb.sh ${CMAKE_BINARY_DIR}
  DEPENDS makecover makecover-faxcover makecover-job makecover-reg mc_man_pages
  COMMENT "The Debian package"
  VERBATIM)
