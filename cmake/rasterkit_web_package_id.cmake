# Gives a program's script the same package id at every build, as Emscripten's --js-transform
# (which adds the script's path as the last argument):
#   cmake -DDATA=NAME.data -P rasterkit_web_package_id.cmake SCRIPT
# Emscripten's --preload-file writes a random id of the data package into the script
# ("package_uuid", which only its optional IndexedDB cache of the package reads), so two builds
# of the same sources would differ. It is replaced with one made of the data's SHA-256 digest,
# in the same form (8-4-4-4-12 hex digits), so that it still changes whenever the data does.
math(EXPR last "${CMAKE_ARGC} - 1")
set(SCRIPT "${CMAKE_ARGV${last}}")
file(READ "${SCRIPT}" script)
file(SHA256 "${DATA}" digest)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id
    "${digest}")
string(REGEX REPLACE "\"package_uuid\": *\"[0-9a-f-]*\"" "\"package_uuid\": \"${id}\"" fixed
    "${script}")
if(NOT fixed STREQUAL script)
    file(WRITE "${SCRIPT}" "${fixed}")
endif()
