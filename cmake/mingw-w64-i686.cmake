# Cross build for 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686,
# binutils-mingw-w64-i686):
#   cmake -S . -B build-win/cross32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# The same program as the 64-bit build, for a 32-bit Windows and its 32-bit fax drivers.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
