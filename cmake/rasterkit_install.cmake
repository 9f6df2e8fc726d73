# Install rules of the toolkit for programs outside this repository, all in component dev.
#
# Installed (GNUInstallDirs, relative to the prefix):
#   include/rasterkit/*.h                      the public headers; rasterkit.h includes them all
#   lib/librasterkit.a                         the static library (lib/<multiarch>/ under /usr)
#   lib/cmake/rasterkit/                       the CMake package: find_package(rasterkit)
#   lib/pkgconfig/rasterkit.pc                 pkg-config --cflags --libs rasterkit
#
# A plain `cmake --install` installs them with the programs; `cmake --install BUILD
# --component dev` installs the toolkit alone, and the Debian package librasterkit-dev is
# made of this component. The installed
# rasterkit::rasterkit links the real GL, GLU and GLUT; the build tree's `rasterkit` links no
# GL implementation. The project's warning options are not exported.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

option(RASTERKIT_INSTALL
    "Install rules of the toolkit (component dev); on when this is the top-level project"
    ${PROJECT_IS_TOP_LEVEL})
if(NOT RASTERKIT_INSTALL)
    return()
endif()

set(rasterkitPublicHeaders
    ${PROJECT_SOURCE_DIR}/rasterkit/arith.h
    ${PROJECT_SOURCE_DIR}/rasterkit/font.h
    ${PROJECT_SOURCE_DIR}/rasterkit/glyph.h
    ${PROJECT_SOURCE_DIR}/rasterkit/grid.h
    ${PROJECT_SOURCE_DIR}/rasterkit/heap.h
    ${PROJECT_SOURCE_DIR}/rasterkit/image.h
    ${PROJECT_SOURCE_DIR}/rasterkit/keys.h
    ${PROJECT_SOURCE_DIR}/rasterkit/panel.h
    ${PROJECT_SOURCE_DIR}/rasterkit/quad.h
    ${PROJECT_SOURCE_DIR}/rasterkit/rasterkit.h
    ${PROJECT_SOURCE_DIR}/rasterkit/startup.h
    ${PROJECT_SOURCE_DIR}/rasterkit/window_class.h
)
set(rasterkitCMakeDir ${CMAKE_INSTALL_LIBDIR}/cmake/rasterkit)

# What an installed consumer links besides the library: the real GL stack, found again by the
# package's config file, with GLX and Xlib, which name the window's class.
target_link_libraries(rasterkit INTERFACE
    "$<INSTALL_INTERFACE:OpenGL::GL;OpenGL::GLU;GLUT::GLUT;OpenGL::GLX;X11::X11>")

install(TARGETS rasterkit EXPORT rasterkitTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${rasterkitPublicHeaders}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rasterkit COMPONENT dev)
install(EXPORT rasterkitTargets
    NAMESPACE rasterkit::
    FILE rasterkitTargets.cmake
    DESTINATION ${rasterkitCMakeDir} COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/rasterkitConfig.cmake.in
    ${PROJECT_BINARY_DIR}/cmake/rasterkitConfig.cmake
    INSTALL_DESTINATION ${rasterkitCMakeDir})
# 0.x releases: a consumer asking for 0.1 accepts 0.1.y only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/rasterkitConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMinorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/cmake/rasterkitConfig.cmake
    ${PROJECT_BINARY_DIR}/cmake/rasterkitConfigVersion.cmake
    DESTINATION ${rasterkitCMakeDir} COMPONENT dev)

# The .pc file finds the prefix from its own place, so a tree installed with --prefix, or
# moved, still names its own headers and library.
file(RELATIVE_PATH RASTERKIT_PC_PREFIX_FROM_PCFILEDIR
    /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" RASTERKIT_PC_PREFIX_FROM_PCFILEDIR
    "${RASTERKIT_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/rasterkit.pc.in
    ${PROJECT_BINARY_DIR}/cmake/rasterkit.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/cmake/rasterkit.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
