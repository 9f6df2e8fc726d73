# The page of a program on the toolkit in the browser build (emcmake): rasterkit_add_web_page.
#
# It is defined wherever the toolkit is configured under Emscripten, in this repository and in
# a project that adds this repository with add_subdirectory, and writes the page that every
# program of ours has: the canvas at the window's size, fitted to the browser's window at a
# crisp scale, touches kept from scrolling and zooming, the keys given to the program, the
# title, the heading and the instructions.

# The files that every page loads, written beside each page (the icon); a global property, so
# that the function sees it from any directory that calls it. The style sheet and the shared
# scripts are written into each page instead (RASTERKIT_WEB_PAGE_INLINE), so that the page's
# own work before the program's first frame waits for no file.
set_property(GLOBAL PROPERTY RASTERKIT_WEB_PAGE_FILES favicon.svg)
set_property(GLOBAL PROPERTY RASTERKIT_WEB_PAGE_INLINE site.css page.js terminal.js pointer.js)

# _rasterkit_web_hash(text out): out = the CSP source of text's SHA-256 digest,
# 'sha256-BASE64'. CMake gives the digest in hex; this turns it into base64, three bytes (six
# hex digits) at a time.
function(_rasterkit_web_hash text out)
    string(SHA256 hex "${text}")
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    set(encoded "")
    foreach(at RANGE 0 63 6)
        string(SUBSTRING "${hex}" ${at} 6 group)
        string(LENGTH "${group}" digits)
        math(EXPR bits "${digits} * 4")
        math(EXPR value "0x${group}")
        # Padded with zero bits to whole six-bit characters; the missing ones are '='.
        math(EXPR chars "(${bits} + 5) / 6")
        math(EXPR value "${value} << (${chars} * 6 - ${bits})")
        math(EXPR last "${chars} - 1")
        foreach(i RANGE ${last})
            math(EXPR index "(${value} >> ((${last} - ${i}) * 6)) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 char)
            string(APPEND encoded "${char}")
        endforeach()
        if(chars LESS 4)
            math(EXPR pad "4 - ${chars}")
            string(REPEAT "=" ${pad} padding)
            string(APPEND encoded "${padding}")
        endif()
    endforeach()
    set(${out} "'sha256-${encoded}'" PARENT_SCOPE)
endfunction()

# _rasterkit_web_inline_hashes(html tag out): out = the hashes of the contents of every
# <TAG ...>...</TAG> of html that is inline (a <script src=...> is not), one after another with
# a space before each.
function(_rasterkit_web_inline_hashes html tag out)
    set(hashes "")
    set(rest "${html}")
    while(TRUE)
        string(FIND "${rest}" "<${tag}" start)
        if(start EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${rest}" ${start} -1 rest)
        string(FIND "${rest}" ">" open)
        math(EXPR open "${open} + 1")
        string(SUBSTRING "${rest}" 0 ${open} startTag)
        string(SUBSTRING "${rest}" ${open} -1 rest)
        if(NOT startTag MATCHES "^<${tag}[ >]")
            continue()
        endif()
        string(FIND "${rest}" "</${tag}>" end)
        if(end EQUAL -1)
            message(FATAL_ERROR "rasterkit_write_web_html: ${startTag} without its end tag")
        endif()
        string(SUBSTRING "${rest}" 0 ${end} content)
        string(SUBSTRING "${rest}" ${end} -1 rest)
        if(NOT startTag MATCHES " src=")
            _rasterkit_web_hash("${content}" hash)
            string(APPEND hashes " ${hash}")
        endif()
    endwhile()
    set(${out} "${hashes}" PARENT_SCOPE)
endfunction()

# rasterkit_write_web_html(OUTPUT file TEMPLATE file): writes the page of TEMPLATE, configured
# with @VAR@ from the caller's variables (and @pageStyle@, the site's style sheet), with its
# Content-Security-Policy meta tag right after <meta charset>: the policy above, with each
# inline script and style sheet of the page allowed by its SHA-256 digest, so that the browser
# runs those and no other. The file is written only when its text changes.
function(rasterkit_write_web_html)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;TEMPLATE" "")
    set(site ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../web/site)
    file(READ ${site}/site.css pageStyle)
    file(READ ${arg_TEMPLATE} template)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_TEMPLATE}
        ${site}/site.css)
    string(CONFIGURE "${template}" html @ONLY)
    _rasterkit_web_inline_hashes("${html}" script scripts)
    _rasterkit_web_inline_hashes("${html}" style styles)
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

# rasterkit_add_web_page(TARGET target WIDTH width HEIGHT height
#     [TITLE title] [LABEL name] [DESCRIPTION text] [HELP file] [INDEX_LINK]
#     [TERMINAL_ROWS rows [TERMINAL_SUMMARY text]] [CONTROLS html] [SCRIPTS script...]
#     [TOUCH keyboard | TOUCH hold key]
#     [PRELOAD file...] [HEAD html] [ICON png])
# writes TARGET.html and the shared files beside the target's .js and .wasm (its
# RUNTIME_OUTPUT_DIRECTORY, or its build directory). WIDTH and HEIGHT are the program's window
# size; TITLE, the window's title, is the page's (default: the target's name); LABEL the
# canvas's accessible name (default: the title); DESCRIPTION the page's meta description
# (default: the title); HELP a file of HTML with the instructions;
# INDEX_LINK links the page to index.html. TERMINAL_ROWS shows the program's standard output
# in a panel of that many rows (otherwise it is dropped), behind a closed disclosure saying
# TERMINAL_SUMMARY when given; CONTROLS is HTML placed with the canvas (buttons with
# data-key); SCRIPTS are scripts in the same directory that the page loads before it starts
# its input (rasterkitStart).
# TOUCH says what a finger or the mouse does on the canvas (web/site/pointer.js): keyboard, a
# tap on a key that the program draws types its letter, as a script of SCRIPTS lays the keys
# out (rasterkitKeyboard); hold, the key (named as a button's data-key names it: a letter,
# enter or erase) is held while a finger or the mouse button is down; without TOUCH, nothing.
# The page has the browser fetch the program's .js and .wasm from the start, and the files
# named by PRELOAD (such as Emscripten's .data) and SCRIPTS, rather than one after another once
# its script has run; HEAD is more HTML for the page's head (a manifest link, say). ICON is
# the page's favicon, a PNG file beside the page (default: the shared favicon.svg).
function(rasterkit_add_web_page)
    cmake_parse_arguments(PARSE_ARGV 0 arg "INDEX_LINK"
        "TARGET;WIDTH;HEIGHT;TITLE;LABEL;DESCRIPTION;HELP;TERMINAL_ROWS;TERMINAL_SUMMARY;CONTROLS;HEAD;ICON"
        "SCRIPTS;PRELOAD;TOUCH")
    foreach(required IN ITEMS TARGET WIDTH HEIGHT)
        if(NOT arg_${required})
            message(FATAL_ERROR "rasterkit_add_web_page: ${required} is required")
        endif()
    endforeach()
    set(site ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../web/site)

    get_target_property(dir ${arg_TARGET} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT dir)
        get_target_property(dir ${arg_TARGET} BINARY_DIR)
    endif()
    get_target_property(pageProgram ${arg_TARGET} OUTPUT_NAME)
    if(NOT pageProgram)
        set(pageProgram ${arg_TARGET})
    endif()

    set(pageTitle ${pageProgram})
    if(arg_TITLE)
        set(pageTitle ${arg_TITLE})
    endif()
    set(pageLabel ${pageTitle})
    if(arg_LABEL)
        set(pageLabel ${arg_LABEL})
    endif()
    set(pageDescription ${pageTitle})
    if(arg_DESCRIPTION)
        set(pageDescription ${arg_DESCRIPTION})
    endif()
    set(pageWidth ${arg_WIDTH})
    set(pageHeight ${arg_HEIGHT})
    set(pageHelp "")
    if(arg_HELP)
        file(READ ${arg_HELP} pageHelp)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_HELP})
    endif()
    set(pageIndexLink "")
    if(arg_INDEX_LINK)
        set(pageIndexLink " <a href=\"index.html\">All programs</a>")
    endif()
    set(pageControls "${arg_CONTROLS}")
    set(pageScripts "")
    foreach(script IN LISTS arg_SCRIPTS)
        string(APPEND pageScripts "<script src=\"${script}\"></script>")
    endforeach()
    set(pageHead "${arg_HEAD}")
    set(pageIcon "<link rel=\"icon\" href=\"favicon.svg\" type=\"image/svg+xml\">")
    if(arg_ICON)
        set(pageIcon "<link rel=\"icon\" href=\"${arg_ICON}\" type=\"image/png\">")
    endif()
    list(POP_FRONT arg_TOUCH touch touchKey)
    if(touch STREQUAL "keyboard" AND NOT arg_TOUCH AND NOT touchKey)
        set(pageTouch " data-touch=\"keyboard\"")
    elseif(touch STREQUAL "hold" AND NOT arg_TOUCH AND touchKey MATCHES "^[a-z]+$")
        set(pageTouch " data-touch=\"hold\" data-touch-key=\"${touchKey}\"")
    elseif(touch)
        message(FATAL_ERROR "rasterkit_add_web_page: TOUCH is keyboard or hold KEY (a key's "
            "name), not ${touch} ${touchKey} ${arg_TOUCH}")
    else()
        set(pageTouch "")
    endif()
    # The page creates the canvas's WebGL context as soon as the canvas is parsed, while the
    # program's files are still arriving, with the attributes Emscripten's GLUT asks for with
    # the toolkit's display mode (GLUT_DOUBLE | GLUT_RGB: no alpha, depth, stencil or
    # multisampling); glutCreateWindow then gets this context back instead of waiting for a
    # new one, which the GPU process makes while the program loads. The program's script
    # comes right after it, run by the parser before the rest of the page, so that its
    # WebAssembly compiles while the rest of the page is parsed and fitted.
    set(pageContext "{alpha: false, depth: false, stencil: false, antialias: false}")
    set(pagePreload "<link rel=\"preload\" href=\"${pageProgram}.js\" as=\"script\">
<link rel=\"preload\" href=\"${pageProgram}.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin>")
    foreach(file IN LISTS arg_PRELOAD)
        string(APPEND pagePreload "
<link rel=\"preload\" href=\"${file}\" as=\"fetch\" crossorigin>")
    endforeach()
    foreach(script IN LISTS arg_SCRIPTS)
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
endfunction()
