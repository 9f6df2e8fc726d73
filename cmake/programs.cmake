# The programs' table, programs.json at the top of the tree: one row per program, read here for
# the build, the install rules and the browser pages, and by scripts/run.sh and rktest.programs.
# Its fields are described in programs.schema.json, which the table names.
#
#   RASTERKIT_PROGRAMS                      the programs' names, in the table's order
#   rasterkit_program_get(NAME FIELD... OUT) the value of a field of NAME's row ("" if absent);
#                                           more FIELD words index into it: size 0 is the width
#   rasterkit_program_list(NAME FIELD... OUT) a field that is a list of texts, as a CMake list
#   rasterkit_program_read_touch(NAME KIND KEY LAYOUT) what touch does on NAME's browser page (below)
#   rasterkit_program_libraries(NAME OUT)   what the target NAME links but the GL stack (below)
#   rasterkit_program_icon_maker(NAME)      the icon maker gen_icon_NAME (below)
#   rasterkit_icon_maker(NAME SOURCES ...)  an icon maker of another picture (below)
#   rasterkit_program_window(NAME TARGET)   writes NAME's window header and puts it on TARGET's
#                                           include path (below)
# The icon makers are host tools (_rasterkit_add_host_tool, with the page functions).
include(${CMAKE_CURRENT_LIST_DIR}/../rasterkit/cmake/rasterkit_web.cmake)

set(RASTERKIT_PROGRAMS_FILE ${CMAKE_CURRENT_LIST_DIR}/../programs.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RASTERKIT_PROGRAMS_FILE})
file(READ ${RASTERKIT_PROGRAMS_FILE} RASTERKIT_PROGRAMS_JSON)

set(RASTERKIT_PROGRAMS)
string(JSON programCount LENGTH "${RASTERKIT_PROGRAMS_JSON}" programs)
math(EXPR lastProgram "${programCount} - 1")
foreach(row RANGE ${lastProgram})
    string(JSON programName GET "${RASTERKIT_PROGRAMS_JSON}" programs ${row} name)
    if(programName IN_LIST RASTERKIT_PROGRAMS)
        message(FATAL_ERROR "programs.json: ${programName} has two rows")
    endif()
    list(APPEND RASTERKIT_PROGRAMS ${programName})
    set(RASTERKIT_PROGRAM_ROW_${programName} ${row})
endforeach()

function(rasterkit_program_get name)
    set(path ${ARGN})
    list(POP_BACK path out)
    if(NOT DEFINED RASTERKIT_PROGRAM_ROW_${name})
        message(FATAL_ERROR "programs.json has no row ${name}")
    endif()
    string(JSON value ERROR_VARIABLE missing
        GET "${RASTERKIT_PROGRAMS_JSON}" programs ${RASTERKIT_PROGRAM_ROW_${name}} ${path})
    if(missing)
        set(value "")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# rasterkit_program_list(NAME FIELD... OUT): the field, a list of texts in the row (such as
# icon, or touch layout), as a CMake list; empty where the row has no such field.
function(rasterkit_program_list name)
    set(path ${ARGN})
    list(POP_BACK path out)
    rasterkit_program_get(${name} ${path} array)
    set(items)
    if(NOT array STREQUAL "")
        string(JSON count LENGTH "${array}")
        if(count GREATER 0)
            math(EXPR last "${count} - 1")
            foreach(i RANGE ${last})
                string(JSON item GET "${array}" ${i})
                list(APPEND items "${item}")
            endforeach()
        endif()
    endif()
    set(${out} "${items}" PARENT_SCOPE)
endfunction()

# rasterkit_program_read_touch(NAME KIND KEY LAYOUT) reads what touch does on NAME's browser page
# (its row's touch, checked here): KIND is "keyboard" (a tap on a key that the program draws
# types its letter; LAYOUT is the list of sources, from the top of the tree, of the program that
# writes where the keys are), "hold" (a finger down on the picture holds KEY, a letter, enter or
# erase) or "" (no touch in the row: touches do nothing).
function(rasterkit_program_read_touch name kindOut keyOut layoutOut)
    rasterkit_program_get(${name} touch touch)
    set(kind "")
    set(key "")
    set(layout)
    if(touch)
        string(JSON kind ERROR_VARIABLE missing GET "${touch}" kind)
        if(kind STREQUAL "keyboard")
            rasterkit_program_list(${name} touch layout layout)
            if(NOT layout)
                message(FATAL_ERROR "programs.json: ${name}'s keyboard touch names no layout")
            endif()
        elseif(kind STREQUAL "hold")
            string(JSON key ERROR_VARIABLE missing GET "${touch}" key)
            if(missing OR NOT key MATCHES "^([a-z]|enter|erase)$")
                message(FATAL_ERROR "programs.json: ${name}'s held key is no letter, enter or "
                    "erase")
            endif()
        else()
            message(FATAL_ERROR "programs.json: ${name}'s touch kind \"${kind}\" is neither "
                "keyboard nor hold")
        endif()
    endif()
    set(${kindOut} "${kind}" PARENT_SCOPE)
    set(${keyOut} "${key}" PARENT_SCOPE)
    set(${layoutOut} "${layout}" PARENT_SCOPE)
endfunction()

# rasterkit_program_window(NAME TARGET) writes programs/NAME/window.h under
# RASTERKIT_PROGRAMS_INCLUDE_DIR, where the program's code takes its window from: its row's title,
# size and clear colour as the constexpr values windowTitle, windowWidth, windowHeight, clearRed,
# clearGreen and clearBlue of namespace NAME. The directory goes on TARGET's public include path,
# so that the code and everything that links TARGET include "programs/NAME/window.h".
set(RASTERKIT_PROGRAMS_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
function(rasterkit_program_window name target)
    rasterkit_program_get(${name} title title)
    string(REPLACE "\\" "\\\\" title "${title}")
    string(REPLACE "\"" "\\\"" title "${title}")
    rasterkit_program_get(${name} size 0 width)
    rasterkit_program_get(${name} size 1 height)
    # string(JSON) gives a fraction back with 17 significant digits (0.8 as 0.80000000000000004),
    # which as a float literal is the float nearest the table's decimal; a whole number gets a
    # fraction, so that it is a float literal at all.
    set(colour)
    foreach(i RANGE 2)
        rasterkit_program_get(${name} clear ${i} component)
        if(NOT component MATCHES "[.eE]")
            string(APPEND component ".0")
        endif()
        list(APPEND colour ${component}f)
    endforeach()
    list(GET colour 0 red)
    list(GET colour 1 green)
    list(GET colour 2 blue)
    file(CONFIGURE OUTPUT ${RASTERKIT_PROGRAMS_INCLUDE_DIR}/programs/${name}/window.h CONTENT [=[
// @name@ window: the title, size and clear colour of the program's window, written by
// cmake/programs.cmake from the program's row of programs.json; do not edit.
#pragma once

namespace @name@ {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

// The window's title.
constexpr char windowTitle[] = "@title@";

// The window's width and height in pixels, which its projection spans.
constexpr int windowWidth = @width@;
constexpr int windowHeight = @height@;

// The clear colour's red, green and blue (its alpha is 0).
constexpr float clearRed = @red@;
constexpr float clearGreen = @green@;
constexpr float clearBlue = @blue@;

} // namespace @name@
]=] @ONLY)
    target_include_directories(${target} PUBLIC ${RASTERKIT_PROGRAMS_INCLUDE_DIR})
endfunction()

# rasterkit_program_libraries(NAME OUT): the libraries that the program's target NAME links
# besides the real GL stack (rasterkit_gl): the program's code but its main.cpp, which its bench
# and capture tool link with a GL of their own.
function(rasterkit_program_libraries name out)
    get_target_property(libraries ${name} LINK_LIBRARIES)
    if(NOT libraries)
        set(libraries)
    endif()
    list(REMOVE_ITEM libraries rasterkit_gl)
    set(${out} "${libraries}" PARENT_SCOPE)
endfunction()

# rasterkit_icon_maker(NAME SOURCES source... [DEPENDS file...]) makes gen_icon_NAME in the
# calling directory, unless it is there: tools/gen_icon.cpp built for the building machine
# (_rasterkit_add_host_tool) with the sources, from the top of the tree, of the picture (one
# that defines programIcon, and the tables that it draws from), depending on the files of
# DEPENDS too (where its tables are declared). A custom command runs it as
# gen_icon_NAME NAME OUT.png [SIZE [GROUND]] and depends on it.
function(rasterkit_icon_maker name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
    if(TARGET gen_icon_${name})
        return()
    endif()
    list(TRANSFORM arg_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
    _rasterkit_add_host_tool(gen_icon_${name} PNG
        SOURCES ${PROJECT_SOURCE_DIR}/tools/gen_icon.cpp
            ${PROJECT_SOURCE_DIR}/rasterkit/page/icon_picture.cpp ${arg_SOURCES}
        INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}
        DEFINITIONS ICON_PROGRAM=${name}
        DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_icon.h
            ${PROJECT_SOURCE_DIR}/rasterkit/page/icon_picture.h ${arg_DEPENDS})
endfunction()

# rasterkit_program_icon_maker(NAME) makes gen_icon_NAME (rasterkit_icon_maker) with the
# sources of the row's icon (its icon.cpp and the tables that it draws from), or, for a row
# without icon, with tools/default_icon.cpp.
function(rasterkit_program_icon_maker name)
    rasterkit_program_list(${name} icon sources)
    if(NOT sources)
        set(sources tools/default_icon.cpp)
    endif()
    # The tool depends on the program's headers too, where its tables are declared.
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/${name}/*.h)
    rasterkit_icon_maker(${name} SOURCES ${sources} DEPENDS ${headers})
endfunction()
