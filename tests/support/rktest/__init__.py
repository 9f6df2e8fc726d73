"""rktest: what the Python tests, tools/snapshot.py and bench/frame_bench.py share.

Modules:
  programs  the three programs: names, titles, window sizes and positions, where the binaries
            are (RASTERKIT_BIN_DIR), the source tree, the common timeout
  xserver   an Xvfb server of its own (Display) and the X side through python-xlib: window
            search by title, geometry, properties (WM_CLASS), focus, XTEST key events,
            screenshots as PIL images, WM_DELETE_WINDOW, unmap and map
  process   a running program (Program), optionally on a raw pseudo-terminal; the terminal
            readers; the process-group stopper; the frozen clock; sanitizer report detection
  dumps     molvek's terminal dump and zembrix's course listing and array lines
  tables    integer tables read back from generated C++ sources; the GL entry point table
  tools     require_tools(), require_module(), unavailable(): what is missing fails under
            CI=true and skips otherwise
  images    the picture comparison: how two pictures differ, naming the first pixels
  browser   the browser tests' side: the built site (WEB_DIR) on a local HTTP server,
            headless Chromium through Selenium (fixed clock, real key events each awaited,
            auto-repeated presses, phone emulation, the terminal panel, canvas screenshots,
            console errors)
  waiting   poll(): waiting for a condition with a deadline
  clock     the frozen second of the tests (FROZEN) and its libfaketime form
  colours   the programs' colours as sets of the bytes a framebuffer may hold
  native    native windows captured for comparison (korvamin's frame, molvek after keys) and
            the overlapping presses that the native and the browser tests type into molvek
  swaps     a program's frames counted by its buffer swaps (tests/support/swap_counter.cpp)
  site      the built site whole: its precache list, its cache filled, a visit then offline
  firefox   Firefox ESR under Xvfb through tools/npm/firefox.mjs
  desktop   what a window tells the window manager (class, size hints, process, icon), read as
            a taskbar reads it, against the program's row and icon files
  digests   comparing large bytes with a failure that names the first difference
  packages  the packaging tests' side: the installed layout, the packages, the consumer's and
            the example's pictures, builds against the installed or unpacked toolkit
  scripts   the environment a test runs one of scripts/ with
  storm     key storms: seeded random key events for a program in a real window
  plugin    pytest fixtures (display, program); tests/conftest.py loads them

The package is found through PYTHONPATH=tests/support (set by CTest, the scripts and pytest's
`pythonpath` option in pytest.ini at the repository root).
"""
