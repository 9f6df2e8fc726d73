# The pytest modules as CTest tests, one test per module, run by pytest on Debian's interpreter
# (Python3_EXECUTABLE) from the source tree, with the environment every Python test shares
# (RASTERKIT_TEST_ENVIRONMENT, set in tests/CMakeLists.txt).
#
#   rasterkit_add_pytests(LABEL [EXCLUDE module...] [options of rasterkit_add_pytest...])
#       every test_*.py of the calling folder but the excluded ones, as LABEL.MODULE; a module
#       added to the folder is picked up at the next build (CONFIGURE_DEPENDS)
#
#   rasterkit_add_pytest(MODULE LABEL
#       [NAME test-name]             default LABEL.MODULE
#       [SELECT pytest-node]         one test of the module, e.g. "test_memcheck[molvek]"
#       [TIMEOUT seconds]            default 600
#       [PYTEST_ARGS args...]        before the module, e.g. -s
#       [ENVIRONMENT VAR=value...]   added to RASTERKIT_TEST_ENVIRONMENT
#       [FIXTURES_REQUIRED fixtures...])
#       one module (MODULE is a file name without .py in the calling folder), with its COST
#       from the table below when it is there

# About how long the longest modules take, in seconds, as a dev run on two cores measured them.
# CTest starts the costliest tests first (COST) where it has no times of its own (a fresh build
# tree, as every run in a release's bare root has; later runs take CTest's record of the last
# ones), so that a long module does not start last and leave the other cores idle at the end.
# A module missing here starts after these; a figure off by some seconds only reorders.
set(_RASTERKIT_PYTEST_COSTS
    package.test_toolkit_web 64
    web.test_web_audits 40
    web.test_web_molvek 39
    web.test_web_zembrix 35
    web.test_web_touch 35
    web.test_web_csp 34
    web.test_web_pages 34
    web.test_web_player_paths 30
    web.test_web_frames 28
    package.test_added_program 21
    web.test_web_reproducible 20
    web.test_web_korvamin 15
    web.test_web_webkit 15
    valgrind.zembrix 14
    valgrind.molvek 13
    web.test_web_firefox 13
    package.test_toolkit_guide 12
    web.test_web_failed_start 11
    support.test_rktest 11
    web.test_web_new_game 10
    valgrind.korvamin 10
    web.test_web_offline 9)

function(rasterkit_add_pytests label)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT"
        "EXCLUDE;PYTEST_ARGS;ENVIRONMENT;FIXTURES_REQUIRED")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "rasterkit_add_pytests(${label}): unknown ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(options)
    foreach(option IN ITEMS TIMEOUT PYTEST_ARGS ENVIRONMENT FIXTURES_REQUIRED)
        if(DEFINED arg_${option})
            list(APPEND options ${option} ${arg_${option}})
        endif()
    endforeach()
    file(GLOB modules CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/test_*.py)
    list(SORT modules)
    foreach(file IN LISTS modules)
        string(REGEX REPLACE "[.]py$" "" module ${file})
        if(NOT module IN_LIST arg_EXCLUDE)
            rasterkit_add_pytest(${module} ${label} ${options})
        endif()
    endforeach()
endfunction()

function(rasterkit_add_pytest module label)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "NAME;SELECT;TIMEOUT"
        "PYTEST_ARGS;ENVIRONMENT;FIXTURES_REQUIRED")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "rasterkit_add_pytest(${module}): unknown ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${module}.py)
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "rasterkit_add_pytest: no module ${path}")
    endif()
    set(name ${label}.${module})
    if(arg_NAME)
        set(name ${arg_NAME})
    endif()
    set(node ${path})
    if(arg_SELECT)
        set(node ${path}::${arg_SELECT})
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 600)
    endif()
    add_test(NAME ${name}
        COMMAND ${Python3_EXECUTABLE} -m pytest -v ${arg_PYTEST_ARGS} ${node}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES
        LABELS ${label}
        TIMEOUT ${arg_TIMEOUT}
        ENVIRONMENT "${RASTERKIT_TEST_ENVIRONMENT};${arg_ENVIRONMENT}")
    if(arg_FIXTURES_REQUIRED)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${arg_FIXTURES_REQUIRED}")
    endif()
    list(FIND _RASTERKIT_PYTEST_COSTS ${name} at)
    if(at GREATER -1)
        math(EXPR at "${at} + 1")
        list(GET _RASTERKIT_PYTEST_COSTS ${at} cost)
        set_tests_properties(${name} PROPERTIES COST ${cost})
    endif()
endfunction()
