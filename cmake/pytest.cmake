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
#       one module (MODULE is a file name without .py in the calling folder)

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
endfunction()
