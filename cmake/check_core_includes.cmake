# The core's layering: a file of app/, store/ or render/ includes only the C++ standard library
# (<name>, no extension, no folder), the seam's own headers (platform/<name>.h, not a backend's
# folder), the shared helpers (base/<name>.h) and the core folders below its own: store/ sees
# store/; render/ sees render/ and store/; app/ sees all three. Anything else (<cairo.h>, <windows.h>, <unistd.h>,
# "platform/posix/...", an include through a macro) is reported, and the check fails. The
# process entries (app/entry_<backend>.cpp) are the one exception: each is compiled into the
# program of its own system only, and hands the backend's process over to the core.
#
# Run as a script: cmake -DMC_SOURCE_ROOT=<folder holding app/ store/ render/> -P <this file>
# CMakeLists.txt runs it at configure time and again at build time whenever a core file changed.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED MC_SOURCE_ROOT)
  message(FATAL_ERROR "check_core_includes: set MC_SOURCE_ROOT")
endif()

set(mc_allowed_app "app|render|store")
set(mc_allowed_render "render|store")
set(mc_allowed_store "store")

set(mc_problems "")
foreach(mc_layer app render store)
  file(GLOB_RECURSE mc_files "${MC_SOURCE_ROOT}/${mc_layer}/*.h" "${MC_SOURCE_ROOT}/${mc_layer}/*.cpp")
  list(FILTER mc_files EXCLUDE REGEX "/app/entry_[a-z0-9]+\\.cpp$")
  foreach(mc_file IN LISTS mc_files)
    file(STRINGS "${mc_file}" mc_lines REGEX "^[ \t]*#[ \t]*include")
    foreach(mc_line IN LISTS mc_lines)
      if(mc_line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([a-z_]+)>")
        continue()  # the standard library
      elseif(mc_line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"platform/[A-Za-z0-9_]+\\.h\"")
        continue()  # the seam
      elseif(mc_line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"base/[A-Za-z0-9_]+\\.h\"")
        continue()  # the helpers the core and the backends share
      elseif(mc_line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(${mc_allowed_${mc_layer}})/[A-Za-z0-9_]+\\.h\"")
        continue()  # the core below
      endif()
      string(STRIP "${mc_line}" mc_line)
      file(RELATIVE_PATH mc_name "${MC_SOURCE_ROOT}" "${mc_file}")
      list(APPEND mc_problems "  ${mc_name}: ${mc_line}")
    endforeach()
  endforeach()
endforeach()

if(mc_problems)
  list(JOIN mc_problems "\n" mc_report)
  message(FATAL_ERROR "The core may include only the standard library, platform/<name>.h and the "
                      "core folders below its own; these includes break that:\n${mc_report}")
endif()
