# Gives a program's script the same package id at every build, as Emscripten's --js-transform
# (which adds the script's path as the last argument):
#   cmake -DDATA=NAME.data -P rasterkit_web_package_id.cmake SCRIPT
# Emscripten's --preload-file writes into the script a random id of the data package
# ("package_uuid", which only its optional IndexedDB cache of the package reads) and the data
# file's path in the build directory (as the package's name, which names its run dependency
# and that cache's key), so two builds of the same sources would differ. The id is replaced
# with one made of the data's SHA-256 digest, in the same form (8-4-4-4-12 hex digits), so that
# it still changes whenever the data does, and the path with the file's name.
math(EXPR last "${CMAKE_ARGC} - 1")
set(SCRIPT "${CMAKE_ARGV${last}}")
file(READ "${SCRIPT}" script)
file(SHA256 "${DATA}" digest)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id
    "${digest}")
string(REGEX REPLACE "\"package_uuid\": *\"[0-9a-f-]*\"" "\"package_uuid\": \"${id}\"" fixed
    "${script}")
get_filename_component(name "${DATA}" NAME)
string(REPLACE "." "[.]" namePattern "${name}")
foreach(prefix IN ITEMS "datafile_" "")
    string(REGEX REPLACE "([\"'])${prefix}[^\"']*/${namePattern}" "\\1${prefix}${name}" fixed
        "${fixed}")
endforeach()
if(NOT fixed STREQUAL script)
    file(WRITE "${SCRIPT}" "${fixed}")
endif()
