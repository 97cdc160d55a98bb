# The Windows files' version resources and application manifests, and the Release build's
# separate debug information. Every flag that only GNU tools understand stays in the MinGW
# toolchain files and here.

# Makes <build>/generated/<name>.rc: the version resource (packaging/windows/version.rc.in) and
# the manifest (packaging/windows/manifest.xml.in) of the Windows file `file_name`. `kind` is
# APP or DLL. Sets `out_var` to the .rc file's path.
function(mc_windows_resource name file_name kind description out_var)
  set(MC_RC_INTERNAL_NAME ${name})
  set(MC_RC_FILE_NAME ${file_name})
  set(MC_RC_DESCRIPTION ${description})
  if(kind STREQUAL "APP")
    set(MC_RC_FILE_TYPE "0x1  // VFT_APP")
    set(MC_RC_MANIFEST_ID 1)
  else()
    set(MC_RC_FILE_TYPE "0x2  // VFT_DLL")
    set(MC_RC_MANIFEST_ID 2)
  endif()
  set(MC_RC_MANIFEST ${CMAKE_BINARY_DIR}/generated/${name}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/manifest.xml.in ${MC_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in
                 ${CMAKE_BINARY_DIR}/generated/${name}.rc @ONLY)
  set(${out_var} ${CMAKE_BINARY_DIR}/generated/${name}.rc PARENT_SCOPE)
endfunction()

# A Release program of the Windows build: its debug information moved into <file>.debug beside
# it (found by a debugger through the program's .gnu_debuglink), the program stripped.
function(mc_split_debug_information target)
  if(NOT WIN32 OR MSVC OR NOT CMAKE_OBJCOPY OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    return()
  endif()
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all ${file}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${file}.debug ${file}
    VERBATIM)
endfunction()
