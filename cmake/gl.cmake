# The GL, GLU and GLUT of the system, with GLX and Xlib, as two targets.
#
# rasterkit_gl_headers carries the headers' include directories and links nothing, for code
# that compiles against the headers and gets its entry points elsewhere (the toolkit, the GL
# doubles, the swap counter). rasterkit_gl is the real stack that the programs link. GLX and
# Xlib name the window's class (rasterkit/window_class.cpp); a browser build has neither.

# GLOBAL: a project that adds this one with add_subdirectory links the same targets.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLOBAL)
find_package(GLUT REQUIRED GLOBAL)

add_library(rasterkit_gl_headers INTERFACE)
target_include_directories(rasterkit_gl_headers SYSTEM INTERFACE
    $<TARGET_PROPERTY:OpenGL::GL,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:GLUT::GLUT,INTERFACE_INCLUDE_DIRECTORIES>
)

add_library(rasterkit_gl INTERFACE)
target_link_libraries(rasterkit_gl INTERFACE OpenGL::GL OpenGL::GLU GLUT::GLUT)

if(NOT EMSCRIPTEN)
    find_package(OpenGL REQUIRED COMPONENTS GLX GLOBAL)
    find_package(X11 REQUIRED GLOBAL)
    target_include_directories(rasterkit_gl_headers SYSTEM INTERFACE
        $<TARGET_PROPERTY:X11::X11,INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(rasterkit_gl INTERFACE OpenGL::GLX X11::X11)
endif()
