# The programs' table, programs.json at the top of the tree: one row per program, read here for
# the build, the install rules and the browser pages, and by scripts/run.sh and rktest.programs.
# Its fields are described in programs.schema.json, which the table names.
#
#   RASTERKIT_PROGRAMS                      the programs' names, in the table's order
#   rasterkit_program_get(NAME FIELD... OUT) the value of a field of NAME's row ("" if absent);
#                                           more FIELD words index into it: size 0 is the width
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
