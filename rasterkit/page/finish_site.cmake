# Finishes the built site (cmake -P): writes the service worker from its template and, with
# COMPRESS, every file of the site compressed beside itself.
#   -DSITE=DIR -DFILES=a,b,c -DTEMPLATE=sw.js.in [-DCOMPRESS=ON -DGZIP=... -DBROTLI=...]
# The service worker's cache is named after a digest of the names and contents of FILES, so
# that any change of any file gives a new cache, which replaces the old one at the next visit.
# The compressed files are NAME.gz (gzip -9, no name or time stored, so that they are the same
# at every build) and NAME.br (brotli -q 11), for servers that send such files as they are.
string(REPLACE "," ";" files "${FILES}")
set(digests "")
set(precacheFiles "")
foreach(file IN LISTS files)
    if(NOT EXISTS "${SITE}/${file}")
        message(FATAL_ERROR "finish_site: ${SITE}/${file} is missing")
    endif()
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND digests "${file} ${digest}\n")
    string(APPEND precacheFiles "\n  \"${file}\",")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 digest)
set(cacheName "rasterkit-${digest}")
string(APPEND precacheFiles "\n")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)

if(COMPRESS)
    foreach(file IN LISTS files ITEMS sw.js)
        execute_process(COMMAND "${GZIP}" -9 -n -k -f "${SITE}/${file}" COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${SITE}/${file}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
