# The Windows Installer package (packaging/windows/makecover.wxs) of the Windows build, made with
# msitools' wixl where it is installed: <build>/makecover-<version>-<x64|x86>.msi, from the
# shipped files in <build>/bin (the program, its layout template, the label libraries).
find_program(MC_WIXL NAMES wixl)
if(NOT MC_WIXL OR NOT TARGET mc_labels)
  message(STATUS "wixl not found: no Windows Installer package (install wixl)")
  return()
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(mc_msi_arch x64)
else()
  set(mc_msi_arch x86)
endif()
set(mc_msi ${CMAKE_BINARY_DIR}/makecover-${PROJECT_VERSION}-${mc_msi_arch}.msi)
set(mc_wxs ${PROJECT_SOURCE_DIR}/packaging/windows/makecover.wxs)
add_custom_command(
  OUTPUT ${mc_msi}
  COMMAND ${MC_WIXL} -a ${mc_msi_arch} -D Version=${PROJECT_VERSION} -D Arch=${mc_msi_arch}
          -D SourceDir=bin -o ${mc_msi} ${mc_wxs}
  # wixl takes the files' paths relative to the folder it runs in, and no absolute one.
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${mc_wxs} makecover mc_labels ${CMAKE_BINARY_DIR}/bin/makecover.INI
  COMMENT "Windows Installer package makecover-${PROJECT_VERSION}-${mc_msi_arch}.msi"
  VERBATIM)
add_custom_target(makecover_msi ALL DEPENDS ${mc_msi})
