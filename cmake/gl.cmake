# The GL, GLU and GLUT of the system, with GLX and Xlib, as two targets.
#
# rasterkit_gl_headers carries the headers' include directories and links nothing, for code
# that compiles against the headers and gets its entry points elsewhere (the toolkit, the GL
# doubles, the swap counter). rasterkit_gl is the real stack that the programs link. GLX and
# Xlib name and hint the window (rasterkit/window_class.cpp, rasterkit/window_hints.cpp). The
# browser build has neither and defines both targets in rasterkit/web/ instead.

# The toolkit's dependencies, one row each: the CMake package that finds it (with the
# component, or - for none), its imported target, its pkg-config module and the Debian
# package of its development files (alternatives joined by |). The build, the installed CMake
# package, the .pc file, the development package's Depends and the packaging tests all take
# them from here.
set(RASTERKIT_DEPENDENCIES
    OpenGL OpenGL OpenGL::GL gl libgl-dev
    OpenGL - OpenGL::GLU glu libglu1-mesa-dev|libglu-dev
    GLUT - GLUT::GLUT glut libglut-dev
    OpenGL GLX OpenGL::GLX glx libglx-dev
    X11 - X11::X11 x11 libx11-dev
)

# The columns of RASTERKIT_DEPENDENCIES as lists, in its order: RASTERKIT_DEPENDENCY_PACKAGES
# holds each CMake package once, RASTERKIT_DEPENDENCY_<package>_COMPONENTS its components.
set(rows ${RASTERKIT_DEPENDENCIES})
set(RASTERKIT_DEPENDENCY_PACKAGES)
set(RASTERKIT_DEPENDENCY_TARGETS)
set(RASTERKIT_DEPENDENCY_PKG_CONFIG)
set(RASTERKIT_DEPENDENCY_DEBIAN)
while(rows)
    list(POP_FRONT rows package component target module debian)
    if(NOT package IN_LIST RASTERKIT_DEPENDENCY_PACKAGES)
        list(APPEND RASTERKIT_DEPENDENCY_PACKAGES ${package})
        set(RASTERKIT_DEPENDENCY_${package}_COMPONENTS)
    endif()
    if(NOT component STREQUAL "-")
        list(APPEND RASTERKIT_DEPENDENCY_${package}_COMPONENTS ${component})
    endif()
    list(APPEND RASTERKIT_DEPENDENCY_TARGETS ${target})
    list(APPEND RASTERKIT_DEPENDENCY_PKG_CONFIG ${module})
    string(REPLACE "|" " | " debian "${debian}")
    list(APPEND RASTERKIT_DEPENDENCY_DEBIAN "${debian}")
endwhile()
unset(rows)

# GLOBAL: a project that adds this one with add_subdirectory links the same targets.
foreach(package IN LISTS RASTERKIT_DEPENDENCY_PACKAGES)
    set(components)
    if(RASTERKIT_DEPENDENCY_${package}_COMPONENTS)
        set(components COMPONENTS ${RASTERKIT_DEPENDENCY_${package}_COMPONENTS})
    endif()
    find_package(${package} REQUIRED ${components} GLOBAL)
endforeach()

add_library(rasterkit_gl_headers INTERFACE)
add_library(rasterkit_gl INTERFACE)
foreach(target IN LISTS RASTERKIT_DEPENDENCY_TARGETS)
    target_include_directories(rasterkit_gl_headers SYSTEM INTERFACE
        $<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(rasterkit_gl INTERFACE ${target})
endforeach()
