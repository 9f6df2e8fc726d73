# The programs' table, programs.json at the top of the tree: one row per program, read here for
# the build, the install rules and the browser pages, and by scripts/run.sh and rktest.programs.
# Its fields are described in programs.schema.json, which the table names.
#
#   RASTERKIT_PROGRAMS                      the programs' names, in the table's order
#   rasterkit_program_get(NAME FIELD... OUT) the value of a field of NAME's row ("" if absent);
#                                           more FIELD words index into it: size 0 is the width
#   rasterkit_program_read_touch(NAME KIND KEY LAYOUT)
#                                           what touch does on NAME's browser page (below)
#   rasterkit_program_window(NAME TARGET)   writes NAME's window header and puts it on TARGET's
#                                           include path (below)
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
            string(JSON count ERROR_VARIABLE missing LENGTH "${touch}" layout)
            if(missing OR count EQUAL 0)
                message(FATAL_ERROR "programs.json: ${name}'s keyboard touch names no layout")
            endif()
            math(EXPR last "${count} - 1")
            foreach(i RANGE ${last})
                string(JSON source GET "${touch}" layout ${i})
                list(APPEND layout ${source})
            endforeach()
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
