# The page of a program on the toolkit in the browser build (emcmake): rasterkit_add_web_page,
# and the installable app of a directory of pages: rasterkit_add_web_app (docs/rasterkit.md is
# their reference). Names with a leading underscore are internal: _rasterkit_add_host_tool,
# for one, builds the programs that a build runs on the building machine (the app's icon
# scaler, and this repository's icon makers and keyboard layout writers).
#
# Both are defined wherever the toolkit is configured under Emscripten: in this repository, in
# a project that adds this repository or the development package's copy of it (/usr/src/
# rasterkit) with add_subdirectory, and in one that finds the package with find_package. The
# page is the one every program of ours has: the canvas at the window's size, fitted to the
# browser's window at a crisp scale, touches kept from scrolling and zooming, the keys given
# to the program, the title, the heading and the instructions.

# The toolkit's own CMake includes this file from more than one place (its install rules, its
# browser half, this repository's table of programs): it holds only functions and global
# properties, which one reading defines for the whole build.
include_guard(GLOBAL)

# The files that every page loads, written beside each page (the icon); a global property, so
# that the function sees it from any directory that calls it. The style sheet and the shared
# scripts are written into each page instead (RASTERKIT_WEB_PAGE_INLINE), so that the page's
# own work before the program's first frame waits for no file.
set_property(GLOBAL PROPERTY RASTERKIT_WEB_PAGE_FILES favicon.svg)
set_property(GLOBAL PROPERTY RASTERKIT_WEB_PAGE_INLINE site.css page.js terminal.js pointer.js)
# The WebGL and key layers of rasterkit/web/ and the JavaScript libraries linked with them
# (Emscripten's --js-library): what the browser build links in place of the real GL stack,
# listed once for rasterkit/web/CMakeLists.txt and for the development package's copy of the
# sources.
set_property(GLOBAL PROPERTY RASTERKIT_WEB_LAYER_SOURCES webgl.cpp keys.cpp)
set_property(GLOBAL PROPERTY RASTERKIT_WEB_LAYER_HEADERS webgl.h keys.h)
set_property(GLOBAL PROPERTY RASTERKIT_WEB_LAYER_LIBRARIES glut_frames.js glut_keys.js)
# The background of the pages (site.css), which an installed app's window starts with.
set_property(GLOBAL PROPERTY RASTERKIT_WEB_BACKGROUND "#202020")
# The edges of the app icons that rasterkit_add_web_app writes, in pixels: a picture given as a
# file is at least as large as the largest.
set_property(GLOBAL PROPERTY RASTERKIT_WEB_APP_ICON_SIZES 192 512)

# _rasterkit_add_host_tool(NAME SOURCES file... [INCLUDE_DIRECTORIES dir...]
#     [DEFINITIONS name[=value]...] [DEPENDS file...] [PNG])
# builds NAME, a program that the build itself runs on the building machine (an app icon
# scaler, an icon maker, a keyboard layout writer), from the C++17 SOURCES (absolute paths),
# with INCLUDE_DIRECTORIES on its include path and the preprocessor DEFINITIONS; PNG links it
# with libpng. In a native build it is the executable target NAME. Under Emscripten, whose
# compiler makes no program for the building machine, NAME is an imported executable that the
# building machine's own C++ compiler (RASTERKIT_HOST_CXX) makes as NAME-host in the calling
# directory's build directory, again whenever SOURCES or DEPENDS (the headers they include)
# change. Either way a custom command runs it as COMMAND NAME and waits for it with DEPENDS
# NAME. Warnings are errors where RASTERKIT_WERROR is on.
function(_rasterkit_add_host_tool name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PNG" "" "SOURCES;INCLUDE_DIRECTORIES;DEFINITIONS;DEPENDS")
    _rasterkit_web_check_arguments(_rasterkit_add_host_tool)
    if(NOT arg_SOURCES)
        message(FATAL_ERROR "_rasterkit_add_host_tool(${name}): SOURCES is required")
    endif()
    if(NOT CMAKE_CROSSCOMPILING)
        add_executable(${name} ${arg_SOURCES})
        target_compile_features(${name} PRIVATE cxx_std_17)
        target_compile_options(${name} PRIVATE -Wall -Wextra $<$<BOOL:${RASTERKIT_WERROR}>:-Werror>)
        target_include_directories(${name} PRIVATE ${arg_INCLUDE_DIRECTORIES})
        target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
        if(arg_PNG)
            find_package(PNG REQUIRED)
            target_link_libraries(${name} PRIVATE PNG::PNG)
        endif()
        return()
    endif()
    find_program(RASTERKIT_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
    if(NOT RASTERKIT_HOST_CXX)
        message(FATAL_ERROR "_rasterkit_add_host_tool(${name}): no C++ compiler for this machine "
            "(Debian: apt-get install g++)")
    endif()
    set(libraries)
    if(arg_PNG)
        find_path(RASTERKIT_HOST_PNG_INCLUDE png.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
        if(NOT RASTERKIT_HOST_PNG_INCLUDE)
            message(FATAL_ERROR "_rasterkit_add_host_tool(${name}): no libpng headers for this "
                "machine (Debian: apt-get install libpng-dev)")
        endif()
        set(libraries -lpng)
    endif()
    set(flags -std=c++17 -O1 -Wall -Wextra)
    if(RASTERKIT_WERROR)
        list(APPEND flags -Werror)
    endif()
    set(includes ${arg_INCLUDE_DIRECTORIES})
    list(TRANSFORM includes PREPEND -I)
    set(definitions ${arg_DEFINITIONS})
    list(TRANSFORM definitions PREPEND -D)
    # The file's name is not the target's: CMake would take a dependency on a file named as
    # a target, at that target's location, for a dependency on the target itself.
    set(tool ${CMAKE_CURRENT_BINARY_DIR}/${name}-host)
    add_custom_command(OUTPUT ${tool}
        COMMAND ${RASTERKIT_HOST_CXX} ${flags} ${includes} ${definitions} ${arg_SOURCES}
            ${libraries} -o ${tool}
        DEPENDS ${arg_SOURCES} ${arg_DEPENDS}
        COMMENT "Building ${name} for this machine"
        VERBATIM)
    add_custom_target(${name}_host DEPENDS ${tool})
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${tool})
    add_dependencies(${name} ${name}_host)
endfunction()

# `text` written into `out` as it stands in a page as text, also inside an attribute's double
# quotes: the characters that HTML gives a meaning there as character references.
function(_rasterkit_web_html_text out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# `text` written into `out` as the inside of a JSON string: the backslash, the double quote and
# the line and tab controls escaped.
function(_rasterkit_web_json_text out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# rasterkit_write_web_html(OUTPUT file TEMPLATE file): writes the page of TEMPLATE, configured
# with @VAR@ from the caller's variables (and @pageStyle@, the site's style sheet), with its
# Content-Security-Policy meta tag right after <meta charset>: the policy below, with each
# inline script and style sheet of the page allowed by its SHA-256 digest, so that the browser
# runs those and no other. The digests are the page kit's inline_hashes.py's, run with this
# machine's Python 3 on the configured page, which it reads from a file in the calling
# directory's CMakeFiles/. The file is written only when its text changes.
function(rasterkit_write_web_html)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;TEMPLATE" "")
    set(site ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../page)
    cmake_path(ABSOLUTE_PATH arg_TEMPLATE BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    file(READ ${site}/site.css pageStyle)
    file(READ ${arg_TEMPLATE} template)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_TEMPLATE}
        ${site}/site.css ${site}/inline_hashes.py)
    string(CONFIGURE "${template}" html @ONLY)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    string(MD5 name "${arg_OUTPUT}")
    set(unhashed ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/rasterkit-page-${name}.html)
    file(WRITE ${unhashed} "${html}")
    execute_process(COMMAND ${Python3_EXECUTABLE} ${site}/inline_hashes.py ${unhashed}
            "${arg_OUTPUT} (from ${arg_TEMPLATE})"
        OUTPUT_VARIABLE found ERROR_VARIABLE error RESULT_VARIABLE failed)
    if(failed)
        string(STRIP "${error}" error)
        message(FATAL_ERROR "rasterkit_write_web_html: ${error}")
    endif()
    # The script prints a line a digest, `script SOURCE` or `style SOURCE`; the policy lists each
    # source after a space.
    set(scripts "")
    set(styles "")
    string(REPLACE "\n" ";" found "${found}")
    foreach(line IN LISTS found)
        if(line MATCHES "^(script|style) (.+)$")
            string(APPEND ${CMAKE_MATCH_1}s " ${CMAKE_MATCH_2}")
        endif()
    endforeach()
    # 'wasm-unsafe-eval' lets the browser compile the program's WebAssembly; nothing
    # evaluates JavaScript from text. frame-ancestors is left to the server's header, as a
    # meta tag's is ignored.
    set(policy "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'${scripts}; \
style-src 'self'${styles}; img-src 'self' data:; object-src 'none'; base-uri 'none'")
    set(charset "<meta charset=\"utf-8\">")
    string(FIND "${html}" "${charset}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "rasterkit_write_web_html: ${arg_TEMPLATE} has no ${charset}")
    endif()
    string(REPLACE "${charset}" "${charset}
<meta http-equiv=\"Content-Security-Policy\" content=\"${policy}\">" html "${html}")
    file(CONFIGURE OUTPUT ${arg_OUTPUT} CONTENT "@html@" @ONLY)
endfunction()

# The HTML file named by option `option` of `function`, read into `out`: relative to the
# calling directory; a file that does not exist, or one that is a whole page (with its own
# <html>, <head> or <body>) rather than the part of one the page takes, stops the
# configuration. The configuration runs again when the file changes.
function(_rasterkit_web_read_html function option file out)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${file} OR IS_DIRECTORY ${file})
        message(FATAL_ERROR "${function}: the ${option} file ${file} does not exist")
    endif()
    file(READ ${file} html)
    string(STRIP "${html}" html)
    string(TOLOWER "${html}" lower)
    if(lower MATCHES "<(!doctype|html|head|body)[ >]")
        message(FATAL_ERROR "${function}: the ${option} file ${file} is a whole page (it has "
            "<${CMAKE_MATCH_1}>): give only the HTML the page holds")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    set(${out} "${html}" PARENT_SCOPE)
endfunction()

# Stops the configuration when a call of `function` had words that are no option of it or an
# option without its value.
function(_rasterkit_web_check_arguments function)
    if(arg_UNPARSED_ARGUMENTS)
        list(JOIN arg_UNPARSED_ARGUMENTS " " words)
        message(FATAL_ERROR "${function}: unknown option or extra value: ${words}")
    endif()
    if(arg_KEYWORDS_MISSING_VALUES)
        list(JOIN arg_KEYWORDS_MISSING_VALUES " " words)
        message(FATAL_ERROR "${function}: no value given for ${words}")
    endif()
endfunction()

# The width and height, into `outWidth` and `outHeight`, of the PNG file `file` named by option
# `option` of `function` (an absolute path): the big-endian 32-bit numbers at bytes 16 and 20
# of the file, in its first chunk, IHDR. A file that does not exist or is no PNG stops the
# configuration.
function(_rasterkit_web_png_size function option file outWidth outHeight)
    if(NOT EXISTS ${file} OR IS_DIRECTORY ${file})
        message(FATAL_ERROR "${function}: the ${option} file ${file} does not exist")
    endif()
    file(READ ${file} header LIMIT 24 HEX)
    string(REPEAT "[0-9a-f]" 8 number)
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452(${number})(${number})$")
        message(FATAL_ERROR "${function}: the ${option} file ${file} is not a PNG file")
    endif()
    math(EXPR width "0x${CMAKE_MATCH_1}")
    math(EXPR height "0x${CMAKE_MATCH_2}")
    set(${outWidth} ${width} PARENT_SCOPE)
    set(${outHeight} ${height} PARENT_SCOPE)
endfunction()

# Stops the configuration unless `icon`, named by option `option` of `function`, is a square
# PNG file at least as large as the largest app icon; the output of a custom command of the
# calling directory is checked when it is built (square; a smaller one is scaled up).
function(_rasterkit_web_check_icon function option icon)
    get_source_file_property(generated ${icon} GENERATED)
    if(generated)
        return()
    endif()
    _rasterkit_web_png_size(${function} ${option} ${icon} width height)
    if(NOT width EQUAL height)
        message(FATAL_ERROR "${function}: the ${option} file ${icon} is ${width} x ${height} "
            "pixels, not square")
    endif()
    get_property(sizes GLOBAL PROPERTY RASTERKIT_WEB_APP_ICON_SIZES)
    set(largest 0)
    foreach(size IN LISTS sizes)
        if(size GREATER largest)
            set(largest ${size})
        endif()
    endforeach()
    if(width LESS largest)
        message(FATAL_ERROR "${function}: the ${option} file ${icon} is ${width} x ${height} "
            "pixels, smaller than the ${largest} x ${largest} app icon")
    endif()
endfunction()

# A file of a page, named by option `option` of `function` as `file` (relative to the calling
# directory, or absolute), put into the page's folder `dir`: its name there into `out`. A file
# already in `dir` is used as it is; another is copied there, when the project is configured,
# or, for the output of a custom command of the calling directory, when it is built (by the
# target `target`). A file that does not exist stops the configuration.
function(_rasterkit_web_page_file function option file dir target out)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(GET file FILENAME name)
    cmake_path(GET file PARENT_PATH folder)
    get_source_file_property(generated ${file} GENERATED)
    if(NOT generated AND (NOT EXISTS ${file} OR IS_DIRECTORY ${file}))
        message(FATAL_ERROR "${function}: the ${option} file ${file} does not exist")
    endif()
    if(NOT folder STREQUAL dir AND generated)
        add_custom_command(OUTPUT ${dir}/${name}
            COMMAND ${CMAKE_COMMAND} -E copy ${file} ${dir}/${name}
            DEPENDS ${file}
            COMMENT "Copying ${name} to the page's folder"
            VERBATIM)
        set_property(TARGET ${target} APPEND PROPERTY SOURCES ${dir}/${name})
    elseif(NOT folder STREQUAL dir)
        configure_file(${file} ${dir}/${name} COPYONLY)
    endif()
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# The HTML for the head of every page of an app: the theme colour, the manifest, and the
# service worker's registration once the page has loaded (so that its precaching does not
# compete with the program's first frame). Each page names its own touch icon
# (_rasterkit_web_touch_icon).
function(_rasterkit_web_app_head out)
    get_property(background GLOBAL PROPERTY RASTERKIT_WEB_BACKGROUND)
    set(${out} "<meta name=\"theme-color\" content=\"${background}\">
<link rel=\"manifest\" href=\"site.webmanifest\">
<script>if (\"serviceWorker\" in navigator) addEventListener(\"load\", function () { navigator.serviceWorker.register(\"sw.js\"); });</script>"
        PARENT_SCOPE)
endfunction()

# The HTML that names png as the icon a phone's home screen shows for the page.
function(_rasterkit_web_touch_icon out png)
    set(${out} "<link rel=\"apple-touch-icon\" href=\"${png}\">" PARENT_SCOPE)
endfunction()

# rasterkit_add_web_app(DIRECTORY dir NAME name START page ICON png FILES file...
#     [SHORT_NAME name] [DESCRIPTION text] [DEPENDS dependency...] [COMPRESS])
# makes the pages of DIRECTORY an app that a browser installs and that works offline after one
# visit; one app per directory.
#   NAME, SHORT_NAME, DESCRIPTION  the manifest's texts (SHORT_NAME: NAME unless given)
#   START                          the start page, relative to DIRECTORY
#   ICON                           a square PNG file at least as large as the largest icon,
#                                  or the output of a custom command of the calling directory:
#                                  the picture of the app's icons
#   FILES                          the files of DIRECTORY the service worker caches, besides
#                                  the manifest and the icons
#   DEPENDS                        the targets and files that FILES come from
#   COMPRESS                       every file also written compressed beside itself (NAME.gz,
#                                  NAME.br)
# It writes site.webmanifest (standalone display), the icons icon-192.png and icon-512.png
# and the maskable icon-maskable-192.png and icon-maskable-512.png (resampled by
# rasterkit/page/app_icon.cpp; the maskable ones at half the size on the pages' background),
# and, once FILES are built, sw.js. The pages register the worker with the head of
# _rasterkit_web_app_head.
function(rasterkit_add_web_app)
    set(function rasterkit_add_web_app)
    cmake_parse_arguments(PARSE_ARGV 0 arg "COMPRESS"
        "DIRECTORY;NAME;SHORT_NAME;DESCRIPTION;START;ICON" "FILES;DEPENDS")
    _rasterkit_web_check_arguments(${function})
    foreach(required IN ITEMS DIRECTORY NAME START ICON FILES)
        if(NOT arg_${required})
            message(FATAL_ERROR "${function}: ${required} is required")
        endif()
    endforeach()
    set(site ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../page)
    set(dir ${arg_DIRECTORY})
    get_property(taken GLOBAL PROPERTY RASTERKIT_WEB_APP_DIRECTORIES)
    if(dir IN_LIST taken)
        message(FATAL_ERROR "${function}: ${dir} already has an app (one app per directory)")
    endif()
    set_property(GLOBAL APPEND PROPERTY RASTERKIT_WEB_APP_DIRECTORIES ${dir})

    set(icon ${arg_ICON})
    cmake_path(ABSOLUTE_PATH icon BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    _rasterkit_web_check_icon(${function} ICON ${icon})

    # The icon scaler, built once per build tree for the building machine.
    if(NOT TARGET rasterkit_app_icon)
        _rasterkit_add_host_tool(rasterkit_app_icon PNG
            SOURCES ${site}/app_icon.cpp ${site}/icon_picture.cpp DEPENDS ${site}/icon_picture.h)
    endif()
    # For any use, and maskable: the picture at half the size on the pages' background.
    get_property(background GLOBAL PROPERTY RASTERKIT_WEB_BACKGROUND)
    string(SUBSTRING ${background} 1 -1 ground)
    set(icons)
    set(iconNames)
    get_property(sizes GLOBAL PROPERTY RASTERKIT_WEB_APP_ICON_SIZES)
    foreach(size IN LISTS sizes)
        foreach(kind IN ITEMS any maskable)
            set(name icon-${size}.png)
            set(colour)
            if(kind STREQUAL "maskable")
                set(name icon-maskable-${size}.png)
                set(colour ${ground})
            endif()
            add_custom_command(OUTPUT ${dir}/${name}
                COMMAND rasterkit_app_icon ${icon} ${dir}/${name} ${size} ${colour}
                DEPENDS ${icon} rasterkit_app_icon
                COMMENT "Drawing the ${size}-pixel app icon (${kind})"
                VERBATIM)
            list(APPEND icons ${dir}/${name})
            list(APPEND iconNames ${name})
        endforeach()
    endforeach()

    # The manifest's strings, written as JSON strings whatever characters they hold.
    _rasterkit_web_json_text(appName "${arg_NAME}")
    set(appShortName "${appName}")
    if(arg_SHORT_NAME)
        _rasterkit_web_json_text(appShortName "${arg_SHORT_NAME}")
    endif()
    _rasterkit_web_json_text(appDescription "${arg_DESCRIPTION}")
    _rasterkit_web_json_text(appStart "${arg_START}")
    get_property(appBackground GLOBAL PROPERTY RASTERKIT_WEB_BACKGROUND)
    configure_file(${site}/site.webmanifest.in ${dir}/site.webmanifest @ONLY)

    # The service worker, once every file is built: its cache is named after their contents.
    set(files ${arg_FILES} site.webmanifest ${iconNames})
    list(JOIN files "," fileList)
    set(compress)
    if(arg_COMPRESS)
        find_program(GZIP_EXECUTABLE gzip REQUIRED)
        find_program(BROTLI_EXECUTABLE brotli REQUIRED)
        set(compress -DCOMPRESS=ON -DGZIP=${GZIP_EXECUTABLE} -DBROTLI=${BROTLI_EXECUTABLE})
    endif()
    string(MD5 name "${dir}")
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/rasterkit-app-${name}.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DSITE=${dir} -DFILES=${fileList} -DTEMPLATE=${site}/sw.js.in
            ${compress} -P ${site}/finish_site.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${arg_DEPENDS} ${icons} ${site}/sw.js.in ${site}/finish_site.cmake
        COMMENT "Writing the service worker of ${dir}"
        VERBATIM)
    add_custom_target(rasterkit_app_${name} ALL DEPENDS ${stamp})
endfunction()

# rasterkit_add_web_page(TARGET target WIDTH width HEIGHT height [option value...])
# writes the program's page, TARGET.html, with its .js and .wasm and the page's other files,
# into a folder of their own (DIRECTORY). Its options are described once, in the toolkit's
# guide (docs/rasterkit.md, "In the browser", installed as
# /usr/share/doc/librasterkit-dev/rasterkit.md); every one is checked here when the project
# is configured.
function(rasterkit_add_web_page)
    set(function rasterkit_add_web_page)
    cmake_parse_arguments(PARSE_ARGV 0 arg "INDEX_LINK"
        "TARGET;DIRECTORY;WIDTH;HEIGHT;TITLE;HEADING;LABEL;DESCRIPTION;HELP;TERMINAL_ROWS;TERMINAL_SUMMARY;CONTROLS;HEAD;ICON;APP_ICON"
        "SCRIPTS;PRELOAD;TOUCH")
    _rasterkit_web_check_arguments(${function})
    foreach(required IN ITEMS TARGET WIDTH HEIGHT)
        if(NOT DEFINED arg_${required})
            message(FATAL_ERROR "${function}: ${required} is required")
        endif()
    endforeach()
    if(NOT TARGET ${arg_TARGET})
        message(FATAL_ERROR "${function}: TARGET ${arg_TARGET} is no target")
    endif()
    foreach(number IN ITEMS WIDTH HEIGHT TERMINAL_ROWS)
        if(DEFINED arg_${number} AND NOT arg_${number} MATCHES "^[1-9][0-9]*$")
            message(FATAL_ERROR "${function}: ${number} ${arg_${number}} is not a whole number of 1 or more")
        endif()
    endforeach()
    if(arg_TERMINAL_SUMMARY AND NOT arg_TERMINAL_ROWS)
        message(FATAL_ERROR "${function}: TERMINAL_SUMMARY needs TERMINAL_ROWS")
    endif()
    set(site ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../page)

    # The page's folder, which the program's .js and .wasm are linked into: nothing but the
    # page's files is written there, so that it can be served as it is.
    set(dir web)
    if(arg_DIRECTORY)
        set(dir ${arg_DIRECTORY})
    endif()
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NORMALIZE)
    string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
    set_property(TARGET ${arg_TARGET} PROPERTY RUNTIME_OUTPUT_DIRECTORY ${dir})
    get_target_property(pageProgram ${arg_TARGET} OUTPUT_NAME)
    if(NOT pageProgram)
        set(pageProgram ${arg_TARGET})
    endif()

    # Debian's Emscripten runs its JS optimizer on Node.js with Debian's acorn, which only
    # Debian's own Node.js finds by itself: wherever Debian's acorn is there, the target is
    # linked with /usr/share/nodejs on NODE_PATH, whichever Node.js comes first on PATH.
    find_path(RASTERKIT_DEBIAN_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(RASTERKIT_DEBIAN_NODE_MODULES)
        set(nodePath ${RASTERKIT_DEBIAN_NODE_MODULES})
        if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
            string(APPEND nodePath ":$ENV{NODE_PATH}")
        endif()
        set_property(TARGET ${arg_TARGET} PROPERTY CXX_LINKER_LAUNCHER
            ${CMAKE_COMMAND} -E env NODE_PATH=${nodePath})
    endif()

    # The texts as given (the app's manifest takes them so), and as they stand in the page:
    # as text, whatever characters HTML gives a meaning they hold.
    set(title "${pageProgram}")
    if(arg_TITLE)
        set(title "${arg_TITLE}")
    endif()
    set(description "${title}")
    if(arg_DESCRIPTION)
        set(description "${arg_DESCRIPTION}")
    endif()
    _rasterkit_web_html_text(pageTitle "${title}")
    set(pageHeading "${pageTitle}")
    if(arg_HEADING)
        _rasterkit_web_html_text(pageHeading "${arg_HEADING}")
    endif()
    set(pageLabel "${pageTitle}")
    if(arg_LABEL)
        _rasterkit_web_html_text(pageLabel "${arg_LABEL}")
    endif()
    _rasterkit_web_html_text(pageDescription "${description}")
    set(pageWidth ${arg_WIDTH})
    set(pageHeight ${arg_HEIGHT})
    foreach(option IN ITEMS HELP CONTROLS HEAD)
        set(page${option} "")
        if(arg_${option})
            _rasterkit_web_read_html(${function} ${option} ${arg_${option}} page${option})
        endif()
    endforeach()
    set(pageHelp "${pageHELP}")
    set(pageControls "${pageCONTROLS}")
    set(pageHead "${pageHEAD}")
    if(arg_APP_ICON)
        _rasterkit_web_app_head(appHead)
        _rasterkit_web_touch_icon(touchIcon icon-192.png)
        string(PREPEND pageHead "${appHead}\n${touchIcon}\n")
    endif()
    set(pageIcon "<link rel=\"icon\" href=\"favicon.svg\" type=\"image/svg+xml\">")
    set(iconName)
    if(arg_ICON)
        cmake_path(ABSOLUTE_PATH arg_ICON BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
        get_source_file_property(generated ${arg_ICON} GENERATED)
        if(NOT generated)
            _rasterkit_web_png_size(${function} ICON ${arg_ICON} width height)
        endif()
        _rasterkit_web_page_file(${function} ICON ${arg_ICON} ${dir} ${arg_TARGET} iconName)
        set(pageIcon "<link rel=\"icon\" href=\"${iconName}\" type=\"image/png\">")
    endif()
    if(arg_APP_ICON)
        cmake_path(ABSOLUTE_PATH arg_APP_ICON BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
        _rasterkit_web_check_icon(${function} APP_ICON ${arg_APP_ICON})
    endif()
    list(POP_FRONT arg_TOUCH touch touchKey)
    if(touch STREQUAL "keyboard" AND NOT arg_TOUCH AND NOT touchKey)
        set(pageTouch " data-touch=\"keyboard\"")
    elseif(touch STREQUAL "hold" AND NOT arg_TOUCH AND touchKey MATCHES "^[a-z]+$")
        set(pageTouch " data-touch=\"hold\" data-touch-key=\"${touchKey}\"")
    elseif(touch)
        message(FATAL_ERROR "${function}: TOUCH is keyboard or hold KEY (a key's "
            "name), not ${touch} ${touchKey} ${arg_TOUCH}")
    else()
        set(pageTouch "")
    endif()
    set(pageIndexLink "")
    if(arg_INDEX_LINK)
        set(pageIndexLink " <a href=\"index.html\">All programs</a>")
    endif()
    set(scripts)
    foreach(script IN LISTS arg_SCRIPTS)
        _rasterkit_web_page_file(${function} SCRIPTS ${script} ${dir} ${arg_TARGET} script)
        list(APPEND scripts ${script})
    endforeach()
    set(pageScripts "")
    foreach(script IN LISTS scripts)
        string(APPEND pageScripts "<script src=\"${script}\"></script>")
    endforeach()
    # The page makes the canvas's WebGL context as soon as the canvas is parsed
    # (program.html.in), with the attributes Emscripten's GLUT asks for with the toolkit's
    # display mode (GLUT_DOUBLE | GLUT_RGB), so that glutCreateWindow gets it back at once; the
    # program's files are preloaded from the head.
    set(pageContext "{alpha: false, depth: false, stencil: false, antialias: false}")
    set(pagePreload "<link rel=\"preload\" href=\"${pageProgram}.js\" as=\"script\">
<link rel=\"preload\" href=\"${pageProgram}.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin>")
    foreach(file IN LISTS arg_PRELOAD)
        string(APPEND pagePreload "
<link rel=\"preload\" href=\"${file}\" as=\"fetch\" crossorigin>")
    endforeach()
    foreach(script IN LISTS scripts)
        string(APPEND pagePreload "
<link rel=\"preload\" href=\"${script}\" as=\"script\">")
    endforeach()
    set(pageTerminal "")
    set(pageRows "")
    if(arg_TERMINAL_ROWS)
        set(pageRows "${arg_TERMINAL_ROWS}")
        if(arg_TERMINAL_SUMMARY)
            set(pageTerminal "<details class=\"panel\">
<summary>${arg_TERMINAL_SUMMARY}</summary>
<pre id=\"terminal\"></pre>
</details>")
        else()
            set(pageTerminal "<section class=\"panel\" aria-label=\"Standard output\">
<pre id=\"terminal\" tabindex=\"0\"></pre>
</section>")
        endif()
    endif()

    # The shared scripts, written into the page after its main part: they fit the canvas
    # before the page is first shown, and set up the panel and the pointer.
    set(pageCode "")
    get_property(pageInline GLOBAL PROPERTY RASTERKIT_WEB_PAGE_INLINE)
    foreach(file IN LISTS pageInline)
        if(file MATCHES "[.]js$")
            file(READ ${site}/${file} code)
            string(APPEND pageCode "${code}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${site}/${file})
        endif()
    endforeach()
    rasterkit_write_web_html(TEMPLATE ${site}/program.html.in OUTPUT ${dir}/${pageProgram}.html)
    # The program's own data package (--preload-file) gets an id made from its contents, not
    # Emscripten's random one, so that every build of the same sources writes the same script:
    # Emscripten runs the script below on the program's JavaScript before optimizing it.
    if("${pageProgram}.data" IN_LIST arg_PRELOAD)
        set(packageId ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/rasterkit_web_package_id.cmake)
        target_link_options(${arg_TARGET} PRIVATE "SHELL:--js-transform \"${CMAKE_COMMAND} \
-DDATA=${dir}/${pageProgram}.data -P ${packageId}\"")
        set_property(TARGET ${arg_TARGET} APPEND PROPERTY LINK_DEPENDS ${packageId})
    endif()
    get_property(pageFiles GLOBAL PROPERTY RASTERKIT_WEB_PAGE_FILES)
    foreach(file IN LISTS pageFiles)
        configure_file(${site}/${file} ${dir}/${file} COPYONLY)
    endforeach()

    if(arg_APP_ICON)
        rasterkit_add_web_app(DIRECTORY ${dir} NAME "${title}" DESCRIPTION "${description}"
            START ${pageProgram}.html ICON ${arg_APP_ICON}
            FILES ${pageProgram}.html ${pageProgram}.js ${pageProgram}.wasm ${pageFiles}
                ${iconName} ${scripts} ${arg_PRELOAD}
            DEPENDS ${arg_TARGET})
    endif()
endfunction()
