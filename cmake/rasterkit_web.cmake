# The page of a program on the toolkit in the browser build (emcmake): rasterkit_add_web_page.
#
# It is defined wherever the toolkit is configured under Emscripten, in this repository and in
# a project that adds this repository with add_subdirectory, and writes the page that every
# program of ours has: the canvas at the window's size, fitted to the browser's window at a
# crisp scale, touches kept from scrolling and zooming, the keys given to the program, the
# title, the heading and the instructions.

# The shared scripts, style sheet and icon that every page loads, written beside each page; a
# global property, so that the function sees it from any directory that calls it.
set_property(GLOBAL PROPERTY RASTERKIT_WEB_PAGE_FILES
    page.js pointer.js terminal.js site.css favicon.svg)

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
# data-key); SCRIPTS are scripts in the same directory that the page loads before page.js.
# TOUCH says what a finger or the mouse does on the canvas (web/site/pointer.js): keyboard, a
# tap on a key that the program draws types its letter, as a script of SCRIPTS lays the keys
# out (rasterkitKeyboard); hold, the key (named as a button's data-key names it: a letter,
# enter or erase) is held while a finger or the mouse button is down; without TOUCH, nothing.
# The page has the browser fetch the program's .js and .wasm from the start, and the files
# named by PRELOAD (such as Emscripten's .data), rather than one after another once its script
# has run; HEAD is more HTML for the page's head (a manifest link, say). ICON is the page's
# favicon, a PNG file beside the page (default: the shared favicon.svg).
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
    # new one, which the GPU process makes while the program loads. The program's script is
    # added there too, so that it compiles while the rest of the page is parsed and set up.
    set(pageContext "{alpha: false, depth: false, stencil: false, antialias: false}")
    set(pagePreload "<link rel=\"preload\" href=\"${pageProgram}.js\" as=\"script\">
<link rel=\"preload\" href=\"${pageProgram}.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin>")
    foreach(file IN LISTS arg_PRELOAD)
        string(APPEND pagePreload "
<link rel=\"preload\" href=\"${file}\" as=\"fetch\" crossorigin>")
    endforeach()
    set(pageTerminal "")
    set(pageRows "")
    if(arg_TERMINAL_ROWS)
        set(pageRows ", ${arg_TERMINAL_ROWS}")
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

    configure_file(${site}/program.html.in ${dir}/${pageProgram}.html @ONLY)
    get_property(pageFiles GLOBAL PROPERTY RASTERKIT_WEB_PAGE_FILES)
    foreach(file IN LISTS pageFiles)
        configure_file(${site}/${file} ${dir}/${file} COPYONLY)
    endforeach()
endfunction()
