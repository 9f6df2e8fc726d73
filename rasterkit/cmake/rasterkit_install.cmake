# Install rules of the toolkit for programs outside this repository, all in component dev.
#
# Installed (GNUInstallDirs, relative to the prefix):
#   include/rasterkit/*.h                      the public headers; rasterkit.h includes them all
#   lib/librasterkit.a                         the static library (lib/<multiarch>/ under /usr)
#   lib/cmake/rasterkit/                       the CMake package: find_package(rasterkit)
#   lib/pkgconfig/rasterkit.pc                 pkg-config --cflags --libs rasterkit
#   share/doc/librasterkit-dev/                the guide and the example (packaging/, with
#                                              the component dev only)
#   src/rasterkit/                             the sources of the browser build: the toolkit,
#                                              the WebGL and key layers, the page files and
#                                              their CMake, for add_subdirectory
#   share/rasterkit-emscripten/lib/cmake/rasterkit/
#                                              the CMake package under emcmake, which adds
#                                              src/rasterkit: share/rasterkit-emscripten is a
#                                              prefix of its own, which a browser build names
#                                              in CMAKE_FIND_ROOT_PATH (Emscripten's CMake
#                                              searches the roots of that list only)
#
# A plain `cmake --install` installs them with the programs; `cmake --install BUILD
# --component dev` installs the toolkit alone, and the Debian package librasterkit-dev is
# made of this component. The installed rasterkit::rasterkit (the target rasterkit_core,
# exported under the name rasterkit) links the real GL, GLU and GLUT, as the build tree's
# rasterkit::rasterkit does. The project's warning options are not exported.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

option(RASTERKIT_INSTALL
    "Install rules of the toolkit (component dev); on when this is the top-level project"
    ${PROJECT_IS_TOP_LEVEL})
if(NOT RASTERKIT_INSTALL)
    return()
endif()

set(rasterkitCMakeDir ${CMAKE_INSTALL_LIBDIR}/cmake/rasterkit)

# What an installed consumer links besides the library: the real GL stack with GLX and Xlib,
# which name the window's class (cmake/gl.cmake's RASTERKIT_DEPENDENCIES), found again by the
# package's config file.
target_link_libraries(rasterkit_core INTERFACE
    "$<INSTALL_INTERFACE:${RASTERKIT_DEPENDENCY_TARGETS}>")
set(RASTERKIT_FIND_DEPENDENCIES)
foreach(package IN LISTS RASTERKIT_DEPENDENCY_PACKAGES)
    set(components "")
    if(RASTERKIT_DEPENDENCY_${package}_COMPONENTS)
        list(JOIN RASTERKIT_DEPENDENCY_${package}_COMPONENTS " " components)
        set(components " COMPONENTS ${components}")
    endif()
    string(APPEND RASTERKIT_FIND_DEPENDENCIES "find_dependency(${package}${components})\n")
endforeach()
list(JOIN RASTERKIT_DEPENDENCY_PKG_CONFIG " " RASTERKIT_PC_REQUIRES)

# The headers are the file set of rasterkit/CMakeLists.txt, under include/rasterkit/.
install(TARGETS rasterkit_core EXPORT rasterkitTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(EXPORT rasterkitTargets
    NAMESPACE rasterkit::
    FILE rasterkitTargets.cmake
    DESTINATION ${rasterkitCMakeDir} COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/rasterkit/cmake/rasterkitConfig.cmake.in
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

# The browser build's sources, as the repository holds them: the root CMakeLists.txt, which
# configures the toolkit only when another project adds it, the toolkit's directory with its
# web/ (the WebGL and key layers), page/ (the page function's files) and cmake/. The list is
# the targets' own, with the files that the CMake of these directories reads.
get_target_property(toolkitSources rasterkit_core SOURCES)
get_target_property(toolkitHeaders rasterkit_core HEADER_SET)
list(FILTER toolkitSources INCLUDE REGEX "[.]cpp$")
list(TRANSFORM toolkitSources PREPEND rasterkit/)
set(RASTERKIT_BROWSER_SOURCES CMakeLists.txt rasterkit/CMakeLists.txt ${toolkitSources}
    rasterkit/gl_entry_points.h
    cmake/gl.cmake cmake/compile_options.cmake rasterkit/cmake/rasterkit_install.cmake rasterkit/cmake/rasterkit_web.cmake
    rasterkit/cmake/rasterkit_web_package_id.cmake
    rasterkit/web/CMakeLists.txt
    rasterkit/page/program.html.in rasterkit/page/site.webmanifest.in rasterkit/page/sw.js.in
    rasterkit/page/finish_site.cmake rasterkit/page/inline_hashes.py rasterkit/page/app_icon.cpp
    rasterkit/page/icon_picture.cpp rasterkit/page/icon_picture.h)
# The page files' and the web layers' lists are the page function's file's (the native build
# does not include it itself).
include(${PROJECT_SOURCE_DIR}/rasterkit/cmake/rasterkit_web.cmake)
get_property(pageFiles GLOBAL PROPERTY RASTERKIT_WEB_PAGE_FILES)
get_property(pageInline GLOBAL PROPERTY RASTERKIT_WEB_PAGE_INLINE)
list(APPEND pageFiles ${pageInline})
foreach(file IN LISTS pageFiles)
    list(APPEND RASTERKIT_BROWSER_SOURCES rasterkit/page/${file})
endforeach()
foreach(kind IN ITEMS SOURCES HEADERS LIBRARIES)
    get_property(layerFiles GLOBAL PROPERTY RASTERKIT_WEB_LAYER_${kind})
    foreach(file IN LISTS layerFiles)
        list(APPEND RASTERKIT_BROWSER_SOURCES rasterkit/web/${file})
    endforeach()
endforeach()
foreach(header IN LISTS toolkitHeaders)
    file(RELATIVE_PATH header ${PROJECT_SOURCE_DIR} ${header})
    list(APPEND RASTERKIT_BROWSER_SOURCES ${header})
endforeach()
set(rasterkitSourceDir src/rasterkit)
foreach(file IN LISTS RASTERKIT_BROWSER_SOURCES)
    get_filename_component(subdir ${file} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${file} DESTINATION ${rasterkitSourceDir}/${subdir}
        COMPONENT dev)
endforeach()

# The package under emcmake, in a prefix of its own (Emscripten's cache, where its CMake looks
# by default, belongs to the emscripten package, and emcc --clear-cache empties it); it adds
# the sources above, and accepts 0.1.y as the native one does, whatever the pointer size.
set(rasterkitWebCMakeDir ${CMAKE_INSTALL_DATADIR}/rasterkit-emscripten/lib/cmake/rasterkit)
set(RASTERKIT_SOURCE_DIR ${rasterkitSourceDir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/rasterkit/cmake/rasterkitWebConfig.cmake.in
    ${PROJECT_BINARY_DIR}/cmake/web/rasterkitConfig.cmake
    INSTALL_DESTINATION ${rasterkitWebCMakeDir}
    PATH_VARS RASTERKIT_SOURCE_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/web/rasterkitConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMinorVersion
    ARCH_INDEPENDENT)
install(FILES
    ${PROJECT_BINARY_DIR}/cmake/web/rasterkitConfig.cmake
    ${PROJECT_BINARY_DIR}/cmake/web/rasterkitConfigVersion.cmake
    DESTINATION ${rasterkitWebCMakeDir} COMPONENT dev)

# The .pc file. Installed under /usr or /usr/local, which no one moves, it names its prefix
# plainly, so that pkg-config prints the paths as other packages' files do (nothing at all for
# /usr, whose directories the compiler searches anyway). Installed anywhere else, it finds the
# prefix from its own place, so that a tree installed with --prefix, or moved, names its own
# headers and library. The choice is made at install time, where the prefix is known.
file(RELATIVE_PATH prefixFromPcFileDir /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" prefixFromPcFileDir "${prefixFromPcFileDir}")
set(RASTERKIT_PC_PREFIX "@RASTERKIT_PC_PREFIX@")
configure_file(${PROJECT_SOURCE_DIR}/rasterkit/cmake/rasterkit.pc.in
    ${PROJECT_BINARY_DIR}/cmake/rasterkit.pc.in @ONLY)
install(CODE "
    if(CMAKE_INSTALL_PREFIX MATCHES [[^/usr(/local)?$]])
        set(RASTERKIT_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
        string(MAKE_C_IDENTIFIER \"\${CMAKE_INSTALL_PREFIX}\" kind)
    else()
        set(RASTERKIT_PC_PREFIX [[\${pcfiledir}/${prefixFromPcFileDir}]])
        set(kind relocatable)
    endif()
    # One file for each destination, so that installs into other prefixes at the same time
    # (the packaging tests run several) do not write the same file.
    string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(pcFile \"${PROJECT_BINARY_DIR}/cmake/pc-\${kind}-\${destination}/rasterkit.pc\")
    configure_file(\"${PROJECT_BINARY_DIR}/cmake/rasterkit.pc.in\" \"\${pcFile}\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
        TYPE FILE FILES \"\${pcFile}\")"
    COMPONENT dev)

# What the packaging tests expect of the installed toolkit, from the lists above: the headers
# under include/, the pkg-config modules the .pc file requires, the Debian packages of the
# development package's Depends and the sources under src/rasterkit/.
get_target_property(headers rasterkit_core HEADER_SET)
set(manifestHeaders)
foreach(header IN LISTS headers)
    file(RELATIVE_PATH header ${PROJECT_SOURCE_DIR} ${header})
    list(APPEND manifestHeaders "\"${header}\"")
endforeach()
list(JOIN manifestHeaders ", " manifestHeaders)
list(TRANSFORM RASTERKIT_DEPENDENCY_PKG_CONFIG REPLACE "(.+)" "\"\\1\"" OUTPUT_VARIABLE modules)
list(JOIN modules ", " modules)
list(TRANSFORM RASTERKIT_DEPENDENCY_DEBIAN REPLACE "(.+)" "\"\\1\"" OUTPUT_VARIABLE debian)
list(JOIN debian ", " debian)
list(TRANSFORM RASTERKIT_BROWSER_SOURCES REPLACE "(.+)" "\"\\1\"" OUTPUT_VARIABLE sources)
list(JOIN sources ", " sources)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cmake/rasterkit-dev.json CONTENT
    "{\"headers\": [${manifestHeaders}], \"pkg_config\": [${modules}], \"debian\": [${debian}], \"sources\": [${sources}]}\n")
# The same Debian packages as the substitution variable of the development package's Depends
# (debian/control's ${rasterkit:Depends}), which debian/rules hands to dh_gencontrol.
list(JOIN RASTERKIT_DEPENDENCY_DEBIAN ", " debianDepends)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cmake/rasterkit-dev.substvars CONTENT
    "rasterkit:Depends=${debianDepends}\n")
