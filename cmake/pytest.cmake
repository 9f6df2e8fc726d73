# rasterkit_add_pytest: one CTest test per pytest module, run by pytest on Debian's interpreter
# (Python3_EXECUTABLE) from the source tree, with the environment every Python test shares.
#
#   rasterkit_add_pytest(MODULE LABEL
#       [NAME test-name]             default LABEL.MODULE
#       [SELECT pytest-node]         one test of the module, e.g. "test_memcheck[molvek]"
#       [TIMEOUT seconds]            default 600
#       [PYTEST_ARGS args...]        before the module, e.g. -s
#       [ENVIRONMENT VAR=value...]   added to RASTERKIT_TEST_ENVIRONMENT
#       [FIXTURES_REQUIRED fixtures...])
#
# MODULE is a file name without .py in the calling folder. RASTERKIT_TEST_ENVIRONMENT (a list
# of VAR=value, set in tests/CMakeLists.txt) is the shared environment.
#
#   rasterkit_pytest_elsewhere(MODULE REASON)
#
# records that a module of the calling folder runs in another build tree, for REASON.
#
# Both record the module in the global property RASTERKIT_PYTEST_MODULES, which
# rasterkit_write_pytest_registry writes to a file for the check that every test_*.py under
# tests/ is registered (tests/support/test_registered.py).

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
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    set_property(GLOBAL APPEND PROPERTY RASTERKIT_PYTEST_MODULES "${relative} ${name}")
endfunction()

function(rasterkit_pytest_elsewhere module reason)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${module}.py)
    set_property(GLOBAL APPEND PROPERTY RASTERKIT_PYTEST_MODULES "${relative} -- ${reason}")
endfunction()

# Writes the registered modules, one "path test-name" or "path -- reason" a line, to file.
function(rasterkit_write_pytest_registry file)
    get_property(modules GLOBAL PROPERTY RASTERKIT_PYTEST_MODULES)
    list(JOIN modules "\n" content)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}\n" @ONLY)
endfunction()
