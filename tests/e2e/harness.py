"""End-to-end harness: the real programs in a real window under their own Xvfb server.

Each test starts its own X server on a free display (Xvfb -displayfd), starts a program on it,
finds its window by title, sends real key events through XTEST (xdotool) after giving the
window focus, and reads screenshots back as RGB pixels (xwd and ImageMagick's convert).

The programs are found in RASTERKIT_BIN_DIR (set by CTest), as <dir>/<name>/<name>.

In a sanitizer build a program that reports an error fails the test that ran it: leaving a
Program raises AssertionError when its standard error holds an AddressSanitizer, LeakSanitizer
or UndefinedBehaviorSanitizer report.
"""
import ctypes
import os
import pty
import random
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import tty

BIN_DIR = os.environ.get("RASTERKIT_BIN_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
TIMEOUT = float(os.environ.get("RASTERKIT_E2E_TIMEOUT", "30"))

# What the sanitizers print at the start of a report.
SANITIZER_MARKERS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:")


def program_path(name):
    return os.path.join(BIN_DIR, name, name)


class Display:
    """An Xvfb server of its own; use as a context manager."""

    def __init__(self, extra_args=()):
        self.extra_args = list(extra_args)
        self.proc = None
        self.name = None

    # Display numbers are drawn at random from a wide range rather than taken as the lowest
    # free one: servers of tests running in parallel come and go all the time, and a server
    # shutting down on a number that a new server has just taken can remove the new server's
    # socket. A number that is in use makes Xvfb exit at once; then another is tried.
    DISPLAY_RANGE = (1000, 60000)
    ATTEMPTS = 20

    def __enter__(self):
        for _ in range(self.ATTEMPTS):
            number = random.SystemRandom().randrange(*self.DISPLAY_RANGE)
            if self._start(number):
                self.name = f":{number}"
                return self
        raise RuntimeError(f"Xvfb found no free display in {self.ATTEMPTS} attempts")

    def _start(self, number):
        """Starts Xvfb on display number; True once it is ready, False if it exited."""
        read_fd, write_fd = os.pipe()
        # -noreset: by default the server resets whenever its last client disconnects, and a
        # program that connects during such a reset (after an xdotool search has come and
        # gone, say) fails with "failed to open display".
        args = ["Xvfb", f":{number}", "-displayfd", str(write_fd), "-screen", "0",
                "1280x1024x24", "-nolisten", "tcp", "-noreset"] + self.extra_args
        self.proc = subprocess.Popen(args, pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        reported = b""
        deadline = time.monotonic() + TIMEOUT
        try:
            while not reported.endswith(b"\n"):
                ready, _, _ = select.select([read_fd], [], [],
                                            max(0.0, deadline - time.monotonic()))
                if not ready:
                    raise RuntimeError("Xvfb did not become ready")
                chunk = os.read(read_fd, 16)
                if not chunk:
                    self.proc.wait()
                    return False
                reported += chunk
        finally:
            os.close(read_fd)
        return True

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def describe(self):
        """The server's state, for messages about a client that could not use it."""
        number = self.name[1:]
        alive = "running" if self.proc.poll() is None else f"exited {self.proc.returncode}"
        socket = os.path.exists(f"/tmp/.X11-unix/X{number}")
        return f"Xvfb {self.name} {alive}, socket file {'present' if socket else 'missing'}"

    def env(self, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        if extra:
            env.update(extra)
        return env

    def run(self, *args, **kwargs):
        """Runs an X client (xdotool, xwininfo, ...) against this display."""
        kwargs.setdefault("timeout", TIMEOUT)
        return subprocess.run(list(args), env=self.env(), check=True, capture_output=True, **kwargs)


class Image:
    """An RGB screenshot."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, x0, y0, x1, y1):
        """The pixels of x0..x1-1, y0..y1-1 as a set of colours."""
        return {self.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)}

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8", "rgb:-",
                        path], input=self.data, check=True)


class Program:
    """A program running on a Display; use as a context manager.

    With use_pty the program's standard output is a pseudo-terminal set raw, so that it is line
    buffered as on a user's terminal and arrives frame by frame; read it with read_output().
    Otherwise standard output is collected in a file and read with output().
    """

    def __init__(self, display, name, cwd=None, args=(), use_pty=False, env=None, binary=None):
        self.display = display
        self.name = name
        self.binary = binary or program_path(name)
        self.cwd = cwd
        self.args = list(args)
        self.use_pty = use_pty
        self.extra_env = env or {}
        self.proc = None
        self.window = None
        self.master = None
        self.buffer = b""
        self.log = None
        self.errlog = None

    def __enter__(self):
        env = self.display.env(self.extra_env)
        # The programs open a GL context, and Mesa's driver is unloaded before LeakSanitizer
        # reports, so its start-up allocations show up as leaks of "<unknown module>" that no
        # suppression can name: leak detection is off for them (the last option wins), every
        # other check of a sanitizer build stays on.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        self.errlog = tempfile.TemporaryFile()
        if self.use_pty:
            self.master, slave = pty.openpty()
            tty.setraw(slave)
            stdout = slave
        else:
            # A file, not a pipe: a program that prints every frame must never block on it.
            self.log = tempfile.TemporaryFile()
            stdout = self.log
        self.proc = subprocess.Popen([self.binary] + self.args, cwd=self.cwd, env=env,
                                     stdin=subprocess.DEVNULL, stdout=stdout,
                                     stderr=self.errlog, start_new_session=True)
        if self.use_pty:
            os.close(slave)
        return self

    def __exit__(self, *exc):
        self.stop()
        report = self.sanitizer_report()
        if self.master is not None:
            os.close(self.master)
        if self.log is not None:
            self.log.close()
        self.errlog.close()
        if report is not None:
            raise AssertionError(f"{self.name} reported a sanitizer error:\n{report}")

    def stop(self):
        if self.proc:
            end_process_group(self.proc)

    # --- window -------------------------------------------------------------------------

    def find_window(self, title):
        """Waits for the program's visible window with exactly this title; returns its id."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError(f"{self.name} exited with status {self.proc.returncode}: "
                                   f"{self.errors()[-2000:].decode(errors='replace')}"
                                   f" [{self.display.describe()}]")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    "^" + re.escape(title) + "$"], env=self.display.env(),
                                   capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                self.window = ids[0]
                return self.window
            time.sleep(0.05)
        raise RuntimeError(f"no window titled {title!r}")

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        out = self.display.run("xwininfo", "-id", self.window, text=True).stdout
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", out).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                value("Height"))

    def screenshot(self):
        xwd = self.display.run("xwd", "-id", self.window, "-silent").stdout
        rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                             capture_output=True, check=True, timeout=TIMEOUT).stdout
        _, _, width, height = self.geometry()
        assert len(rgb) == width * height * 3, "unexpected screenshot size"
        return Image(width, height, rgb)

    def screenshot_when(self, ready, timeout=TIMEOUT):
        """Takes screenshots until ready(image) holds (the first frames may still be coming)
        and returns that one; fails after the timeout."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.screenshot()
            if ready(shot):
                return shot
            if time.monotonic() > deadline:
                raise AssertionError("the window never showed the expected picture")
            time.sleep(0.05)

    def close_window(self):
        """Asks the window to close as a window manager would (a WM_DELETE_WINDOW message);
        GLUT then ends the program through exit(), so exit handlers and tools that report at
        exit (valgrind, LeakSanitizer) run as after a user's close."""
        send_delete_window(self.display.name, int(self.window, 0))

    # --- keys ---------------------------------------------------------------------------

    def focus(self):
        self.display.run("xdotool", "windowfocus", "--sync", self.window)

    def key_down(self, *keys):
        self.display.run("xdotool", "keydown", *keys)

    def key_up(self, *keys):
        self.display.run("xdotool", "keyup", *keys)

    def tap(self, *keys, delay_ms=30):
        """Presses and releases each key in turn."""
        self.display.run("xdotool", "key", "--delay", str(delay_ms), *keys)

    # --- output -------------------------------------------------------------------------

    def read_output(self, until=None, timeout=TIMEOUT):
        """Reads the pty until the collected output matches `until` (a bytes regex, or a
        function of the output that returns true) or the timeout passes; returns everything
        read so far."""
        deadline = time.monotonic() + timeout
        while True:
            if until is not None and (until(self.buffer) if callable(until)
                                      else re.search(until, self.buffer, re.S)):
                return self.buffer
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return self.buffer
            ready, _, _ = select.select([self.master], [], [], min(remaining, 0.1))
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    if self.proc.poll() is not None:
                        return self.buffer
                    continue
                self.buffer += chunk

    def read_until_count(self, marker, count, timeout=TIMEOUT):
        """Reads the pty until marker (bytes) occurs count times in the output, or the timeout
        passes; True when it does. A count, not a repeated regex, which would backtrack
        without end while fewer have arrived."""
        self.read_output(until=lambda output: output.count(marker) >= count, timeout=timeout)
        return self.buffer.count(marker) >= count

    def output(self):
        """Everything the program has written to standard output so far (run without a pty)."""
        self.log.seek(0)
        return self.log.read()

    def errors(self):
        """Everything the program has written to standard error so far."""
        self.errlog.seek(0)
        return self.errlog.read()

    def sanitizer_report(self):
        """Standard error as text when it holds a sanitizer report, otherwise None."""
        errors = self.errors()
        if any(marker in errors for marker in SANITIZER_MARKERS):
            return errors.decode(errors="replace")
        return None

    def wait(self, timeout=TIMEOUT):
        """Waits for the program to end; returns (status, output)."""
        status = self.proc.wait(timeout)
        if self.use_pty:
            self.read_output(timeout=0.5)
            return status, self.buffer
        return status, self.output()


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete_window(display_name, window):
    """Sends window the WM_DELETE_WINDOW client message through Xlib."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display_name.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        event = _Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
        x11.XFlush(dpy)
    finally:
        x11.XCloseDisplay(dpy)


FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def frozen_clock(when):
    """Environment for a Program that makes time() return `when` (a UTC date and time such
    as "2026-01-01 00:00:00") in the program, through libfaketime."""
    # libfaketime is loaded ahead of a sanitizer build's runtime; that is intended here.
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    return {"LD_PRELOAD": FAKETIME_LIB, "FAKETIME": when, "TZ": "UTC", "ASAN_OPTIONS": asan}


def end_process_group(proc, timeout=10):
    """Ends a process started in a session of its own, with everything it started: SIGTERM,
    then SIGKILL if it is still there after timeout seconds."""
    if proc.poll() is not None:
        return
    os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def require_tools():
    """Names of the external tools the harness needs that are not installed."""
    return [t for t in ("Xvfb", "xdotool", "xwininfo", "xwd", "convert") if not shutil.which(t)]
