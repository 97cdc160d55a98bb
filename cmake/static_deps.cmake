# How the Linux build links the libraries it draws and writes pages with.
#
# A run of makecover is a few milliseconds; loading some thirty shared libraries (libtiff's
# codecs, cairo's X11 libraries) and resolving their symbols is a large part of it. With
# MAKECOVER_STATIC_DEPS (the default) the libraries named in mc_static_archives are linked from
# the static archives Debian's -dev packages ship, taking only the objects the program calls, and
# every other library the packages name is linked shared and only where something is used from it
# (--as-needed): cairo's X11 backends are never called, so no X11 library is loaded. The cost is
# that a security update of one of these libraries needs the program rebuilt (README,
# Performance). MAKECOVER_STATIC_DEPS=OFF links every library shared, as pkg-config gives it.
option(MAKECOVER_STATIC_DEPS
       "Link cairo, pixman, libtiff and its codecs, FreeType, fontconfig, FriBidi, libpng, SQLite, expat and zlib statically"
       ON)

# The libraries taken from their static archive, where one is installed.
set(mc_static_archives cairo pixman-1 tiff webp sharpyuv Lerc jbig zstd lzma jpeg deflate freetype
                       fontconfig expat png16 z sqlite3 brotlidec brotlicommon bz2 fribidi)

# Sets `out_var` to the target that links the libraries of the pkg-config modules found as
# `prefix` by pkg_check_modules(<prefix> IMPORTED_TARGET ...): their imported target, or with
# MAKECOVER_STATIC_DEPS an interface target of the same flags over the static archives.
function(mc_pkg_target prefix out_var)
  if(NOT MAKECOVER_STATIC_DEPS OR WIN32)
    set(${out_var} PkgConfig::${prefix} PARENT_SCOPE)
    return()
  endif()
  set(static_target mc_static_${prefix})
  if(NOT TARGET ${static_target})
    add_library(${static_target} INTERFACE IMPORTED GLOBAL)
    set(libraries "")
    foreach(name IN LISTS ${prefix}_STATIC_LIBRARIES)
      set(archive "")
      if(name IN_LIST mc_static_archives)
        find_library(mc_archive_${name} NAMES lib${name}.a HINTS ${${prefix}_STATIC_LIBRARY_DIRS})
        set(archive ${mc_archive_${name}})
      endif()
      if(archive)
        list(APPEND libraries ${archive})
      else()
        list(APPEND libraries ${name})
      endif()
    endforeach()
    set_target_properties(
      ${static_target}
      PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${${prefix}_STATIC_INCLUDE_DIRS}"
                 INTERFACE_COMPILE_OPTIONS "${${prefix}_STATIC_CFLAGS_OTHER}"
                 INTERFACE_LINK_LIBRARIES "${libraries}"
                 INTERFACE_LINK_OPTIONS "LINKER:--as-needed;${${prefix}_STATIC_LDFLAGS_OTHER}")
  endif()
  set(${out_var} ${static_target} PARENT_SCOPE)
endfunction()

# Links `target` (with `scope`) to the libraries of the modules found as `prefix`.
function(mc_link_pkg target scope prefix)
  mc_pkg_target(${prefix} linked)
  target_link_libraries(${target} ${scope} ${linked})
endfunction()

# A program of the package also takes the C++ runtime (libstdc++, libgcc) from its static
# archive: two fewer libraries to load and relocate at every start. Not in the sanitizer and fuzz
# builds, whose runtimes expect the shared one.
function(mc_static_runtime target)
  if(MAKECOVER_STATIC_DEPS AND NOT WIN32 AND NOT MAKECOVER_SANITIZE AND NOT MAKECOVER_FUZZ
     AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
