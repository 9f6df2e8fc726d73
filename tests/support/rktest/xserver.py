"""An Xvfb server of its own, and the X side of the tests through python-xlib.

    from rktest.xserver import Display
    with Display(["-r"]) as display:           # -r: no key auto-repeat
        window = display.wait_window("MOLVEK")  # the visible window with this exact title
        display.geometry(window)                # (x, y, width, height) on the screen
        display.focus(window)
        display.key_down("a"); display.key_up("a"); display.tap("p", "Return")
        shot = display.screenshot(window)       # a PIL image in RGB
        display.wm_class(window)                # (instance, class) or None
        display.close_window(window)            # WM_DELETE_WINDOW, as a window manager

Windows are integer ids. Keys are keysym names as in X (a, Return, BackSpace, Left, F1, ...,
and shift, ctrl, alt for the left modifiers), sent through XTEST. The server runs with
-noreset; one connection of python-xlib per Display serves every request.
"""
import os
import random
import select
import subprocess
import tempfile
import time

from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib import error as xerror
from Xlib.ext import xtest
from Xlib.protocol import event as xevent
from PIL import Image

from rktest.programs import TIMEOUT
from rktest.waiting import poll

KEY_ALIASES = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L", "super": "Super_L"}


class Display:
    """An Xvfb server of its own on a free display; use as a context manager."""

    # Display numbers are drawn at random from a wide range rather than taken as the lowest
    # free one: servers of tests running in parallel come and go all the time, and a server
    # shutting down on a number that a new server has just taken can remove the new server's
    # socket. A number that is in use makes Xvfb exit at once, saying so; then another is
    # tried. Any other early exit is an error that carries what Xvfb printed.
    DISPLAY_RANGE = (1000, 60000)
    ATTEMPTS = 20
    # What Xvfb prints when the number is taken: its lock file ("Server is already active for
    # display N") or its socket ("server already running", "Cannot establish any listening
    # sockets").
    IN_USE = (b"already active", b"server already running",
              b"Cannot establish any listening sockets")

    def __init__(self, extra_args=()):
        self.extra_args = list(extra_args)
        self.proc = None
        self.name = None
        self.errlog = None
        self._x = None

    def __enter__(self):
        for _ in range(self.ATTEMPTS):
            number = random.SystemRandom().randrange(*self.DISPLAY_RANGE)
            if self._start(number):
                self.name = f":{number}"
                return self
        raise RuntimeError(f"Xvfb found no free display in {self.ATTEMPTS} attempts")

    def errors(self):
        """What the server has written to its standard error so far."""
        # pread leaves the file offset, which the server shares, where the server put it.
        fd = self.errlog.fileno()
        return os.pread(fd, os.fstat(fd).st_size, 0)

    def _start(self, number):
        """Starts Xvfb on display number; True once it is ready, False if it exited because
        the number is in use. Raises with Xvfb's standard error when it exits otherwise."""
        read_fd, write_fd = os.pipe()
        # -noreset: by default the server resets whenever its last client disconnects, and a
        # program that connects during such a reset fails with "failed to open display".
        args = ["Xvfb", f":{number}", "-displayfd", str(write_fd), "-screen", "0",
                "1280x1024x24", "-nolisten", "tcp", "-noreset"] + self.extra_args
        # A file, not a pipe: a server that logs while tests run must never block on it.
        if self.errlog is not None:
            self.errlog.close()
        self.errlog = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(args, pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                                     stderr=self.errlog, start_new_session=True)
        os.close(write_fd)
        reported = b""
        deadline = time.monotonic() + TIMEOUT
        try:
            while not reported.endswith(b"\n"):
                ready, _, _ = select.select([read_fd], [], [],
                                            max(0.0, deadline - time.monotonic()))
                if not ready:
                    self.proc.kill()
                    self.proc.wait()
                    raise RuntimeError(f"Xvfb did not become ready in {TIMEOUT} s: "
                                       f"{self.errors().decode(errors='replace')}")
                chunk = os.read(read_fd, 16)
                if not chunk:
                    status = self.proc.wait()
                    said = self.errors()
                    if any(marker in said for marker in self.IN_USE):
                        return False
                    raise RuntimeError(f"Xvfb {' '.join(args)} exited with status {status}: "
                                       f"{said.decode(errors='replace').strip()}")
                reported += chunk
        finally:
            os.close(read_fd)
        return True

    def __exit__(self, *exc):
        if self._x is not None:
            try:
                self._x.close()
            except (xerror.ConnectionClosedError, OSError):
                pass
            self._x = None
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.errlog is not None:
            self.errlog.close()
            self.errlog = None

    def describe(self):
        """The server's state, for messages about a client that could not use it."""
        number = self.name[1:]
        alive = "running" if self.proc.poll() is None else f"exited {self.proc.returncode}"
        socket = os.path.exists(f"/tmp/.X11-unix/X{number}")
        said = self.errors()[-500:].decode(errors="replace").strip() if self.errlog else ""
        return (f"Xvfb {self.name} {alive}, socket file {'present' if socket else 'missing'}"
                + (f", its standard error: {said}" if said else ""))

    def env(self, extra=None):
        """The environment of a client of this server: ours with DISPLAY set, plus extra."""
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        if extra:
            env.update(extra)
        return env

    # --- the connection -----------------------------------------------------------------

    @property
    def x(self):
        """The python-xlib connection to this server, opened on first use."""
        if self._x is None:
            self._x = xdisplay.Display(self.name)
        return self._x

    def _window(self, window):
        return self.x.create_resource_object("window", window)

    # --- windows ------------------------------------------------------------------------

    def windows(self, title):
        """Ids of the viewable windows whose name is exactly `title`, in stacking order."""
        found, pending = [], [self.x.screen().root]
        while pending:
            parent = pending.pop(0)
            try:
                children = parent.query_tree().children
            except xerror.BadWindow:
                continue
            for child in children:
                try:
                    if (child.get_attributes().map_state == X.IsViewable
                            and child.get_wm_name() == title):
                        found.append(child.id)
                except xerror.BadWindow:
                    continue
                pending.append(child)
        return found

    def wait_window(self, title, known=(), timeout=TIMEOUT, alive=None):
        """Waits for a viewable window titled `title` that is not among `known`; returns its
        id. alive(), if given, is called on each try and may raise to end the wait."""
        def new_windows():
            if alive is not None:
                alive()
            return [w for w in self.windows(title) if w not in known]

        new, found = poll(new_windows, bool, timeout, 0.02)
        if not found:
            raise RuntimeError(f"no window titled {title!r}")
        return new[0]

    def geometry(self, window):
        """(x, y, width, height) of the window's inside on the screen."""
        win = self._window(window)
        size = win.get_geometry()
        origin = self.x.screen().root.translate_coords(win, 0, 0)
        return origin.x, origin.y, size.width, size.height

    def name_of(self, window):
        """The window's name (WM_NAME)."""
        return self._window(window).get_wm_name()

    def wm_class(self, window):
        """The window's WM_CLASS as (instance, class), or None when it has none."""
        return self._window(window).get_wm_class()

    def window_property(self, window, name):
        """The value of the window's property `name` (bytes, str or a list of numbers), or
        None when it is not set."""
        atom = self.x.intern_atom(name)
        prop = self._window(window).get_full_property(atom, X.AnyPropertyType)
        return None if prop is None else prop.value

    def focus(self, window, timeout=TIMEOUT):
        """Gives the window the input focus and waits until the server reports it has it."""
        def focused():
            self._window(window).set_input_focus(X.RevertToParent, X.CurrentTime)
            self.x.sync()
            return self.x.get_input_focus().focus.id == window

        if not poll(focused, bool, timeout, 0.01)[1]:
            raise RuntimeError(f"window {window:#x} did not take the focus")

    def raise_window(self, window):
        """Puts the window on top of its siblings."""
        self._window(window).configure(stack_mode=X.Above)
        self.x.sync()

    def _wait_map_state(self, window, viewable, timeout):
        def is_viewable():
            return self._window(window).get_attributes().map_state == X.IsViewable

        if not poll(is_viewable, lambda now: now == viewable, timeout, 0.01)[1]:
            state = "mapped" if viewable else "unmapped"
            raise RuntimeError(f"window {window:#x} was not {state}")

    def unmap(self, window, timeout=TIMEOUT):
        """Unmaps the window and waits until it is no longer viewable."""
        self._window(window).unmap()
        self.x.sync()
        self._wait_map_state(window, False, timeout)

    def map(self, window, timeout=TIMEOUT):
        """Maps the window and waits until it is viewable."""
        self._window(window).map()
        self.x.sync()
        self._wait_map_state(window, True, timeout)

    def close_window(self, window):
        """Asks the window to close as a window manager would: a WM_DELETE_WINDOW message."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        message = xevent.ClientMessage(window=self._window(window), client_type=protocols,
                                       data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self._window(window).send_event(message, event_mask=0)
        self.x.sync()

    # --- keys ---------------------------------------------------------------------------

    def keycode(self, key):
        """(keycode, whether Shift is needed) of the key named `key`."""
        keysym = XK.string_to_keysym(KEY_ALIASES.get(key, key))
        code = self.x.keysym_to_keycode(keysym) if keysym else 0
        if not code:
            raise ValueError(f"no key for {key!r}")
        shifted = (self.x.keycode_to_keysym(code, 0) != keysym
                   and self.x.keycode_to_keysym(code, 1) == keysym)
        return code, shifted

    def key_event(self, key, down):
        """Sends one key press (down) or release of the key named `key` through XTEST; a key
        that needs Shift is pressed inside Shift."""
        code, shifted = self.keycode(key)
        shift = self.keycode("Shift_L")[0] if shifted else None
        if shift and down:
            xtest.fake_input(self.x, X.KeyPress, shift)
        self.fake_key(code, down, sync=False)
        if shift and not down:
            xtest.fake_input(self.x, X.KeyRelease, shift)
        self.x.sync()

    def fake_key(self, code, down, sync=True):
        """Sends one press or release of the keycode through XTEST; with sync, waits until
        the server has handled it, otherwise only flushes it out."""
        xtest.fake_input(self.x, X.KeyPress if down else X.KeyRelease, code)
        if sync:
            self.x.sync()
        else:
            self.x.flush()

    def key_down(self, *keys):
        """Presses each key in turn and keeps them held."""
        for key in keys:
            self.key_event(key, True)

    def key_up(self, *keys):
        """Releases each key in turn."""
        for key in keys:
            self.key_event(key, False)

    def tap(self, *keys, delay_ms=30):
        """Presses and releases each key in turn, delay_ms apart (half of it while held)."""
        for key in keys:
            self.key_event(key, True)
            time.sleep(delay_ms / 2000)
            self.key_event(key, False)
            time.sleep(delay_ms / 2000)

    # --- pictures -----------------------------------------------------------------------

    def screenshot(self, window):
        """The window's pixels as a PIL image in RGB."""
        win = self._window(window)
        size = win.get_geometry()
        reply = win.get_image(0, 0, size.width, size.height, X.ZPixmap, 0xFFFFFFFF)
        formats = {f.depth: f.bits_per_pixel for f in self.x.display.info.pixmap_formats}
        if (reply.depth, formats.get(reply.depth)) != (24, 32) or \
                self.x.display.info.image_byte_order != X.LSBFirst:
            raise RuntimeError("the screen is not 24-bit TrueColor in 32-bit pixels")
        return Image.frombytes("RGB", (size.width, size.height), reply.data, "raw", "BGRX")


def region(image, x0, y0, x1, y1):
    """The colours of the pixels x0..x1-1, y0..y1-1 of a PIL image, as a set."""
    box = image.crop((x0, y0, x1, y1))
    return {colour for _, colour in box.getcolors(maxcolors=box.width * box.height)}
