# Cross-building for 64-bit ARM Linux phones (Phosh, Plasma Mobile, postmarketOS)
# with Debian's cross toolchain (crossbuild-essential-arm64) against a sysroot of
# arm64 Debian packages. scripts/phone.sh makes the sysroot in out/phone/sysroot;
# ZELVO_SYSROOT (a cache variable or the environment) names another.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT ZELVO_SYSROOT)
  if(DEFINED ENV{ZELVO_SYSROOT})
    set(ZELVO_SYSROOT $ENV{ZELVO_SYSROOT})
  else()
    set(ZELVO_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../out/phone/sysroot)
  endif()
endif()
get_filename_component(ZELVO_SYSROOT ${ZELVO_SYSROOT} ABSOLUTE)
set(ZELVO_SYSROOT ${ZELVO_SYSROOT} CACHE PATH "Root of the arm64 libraries and headers")
# try_compile projects read this file again: they get the sysroot through the environment.
set(ENV{ZELVO_SYSROOT} ${ZELVO_SYSROOT})

set(CMAKE_SYSROOT ${ZELVO_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${ZELVO_SYSROOT})
# Programs run on the build machine (rsvg-convert, sox); everything linked comes from the sysroot.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files only and prefixes their paths with it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ZELVO_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${ZELVO_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ZELVO_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The package is an arm64 one: its dependencies are arm64 packages.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
