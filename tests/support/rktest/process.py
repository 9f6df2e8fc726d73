"""A program running on a Display, its terminal, and the clean-up of its process group.

    from rktest.process import Program
    with Display() as display, Program(display, "molvek", cwd=d, use_pty=True) as prog:
        prog.find_window()                     # the window titled as in rktest.programs
        prog.read_output(until=rb"Index: \\d+\\n")
        prog.key_down("a"); prog.screenshot() ...

With use_pty the program's standard output is a pseudo-terminal set raw, so that it is line
buffered as on a user's terminal and arrives frame by frame; read it with read_output() (or
continuously on a thread with Drain). Otherwise standard output goes to a file read with
output(). Frames are counted by a marker the program prints once a frame, or, with
count_swaps, by its buffer swaps (rktest.swaps): frames(), wait_frames(), and
tap_each_drawn(), which sends each key event once the frame of the one before is drawn.
Leaving a Program ends its process group (end_process_group) and raises AssertionError when
its standard error holds an AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer
report. frozen_clock() is the environment that fixes time().
"""
import os
import pty
import re
import select
import signal
import subprocess
import tempfile
import threading
import time
import tty

from rktest import programs
from rktest.clock import FROZEN, faketime
from rktest.programs import TIMEOUT
from rktest.swaps import SwapFile
from rktest.tools import FAKETIME_LIB
from rktest.waiting import poll

# What the sanitizers print at the start of a report.
SANITIZER_MARKERS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:")


def sanitizer_report(errors):
    """errors (bytes of standard error) as text when it holds a sanitizer report, else None."""
    if any(marker in errors for marker in SANITIZER_MARKERS):
        return errors.decode(errors="replace")
    return None


def is_sanitized(path):
    """True when the program at path was built with AddressSanitizer."""
    if not os.path.exists(path):
        return False
    with open(path, "rb") as f:
        return b"__asan_init" in f.read()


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


def frozen_clock(second=FROZEN):
    """Environment for a Program that makes time() return `second` (seconds since the epoch,
    by default the tests' frozen one) in the program, through libfaketime."""
    return {"LD_PRELOAD": FAKETIME_LIB, "FAKETIME": faketime(second), "TZ": "UTC"}


def read_chunk(fd, timeout):
    """Up to 64 KiB from fd once it is readable within timeout seconds: b"" when nothing
    came, None at the end of the terminal (its other side closed)."""
    ready, _, _ = select.select([fd], [], [], max(0.0, timeout))
    if not ready:
        return b""
    try:
        chunk = os.read(fd, 1 << 16)
    except OSError:
        return None
    return chunk or None


class Program:
    """A program running on a Display; use as a context manager."""

    def __init__(self, display, name, cwd=None, args=(), use_pty=False, env=None, binary=None,
                 count_swaps=False):
        self.display = display
        self.name = name
        self.binary = binary or programs.program_path(name)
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
        self.swaps = SwapFile() if count_swaps else None

    def __enter__(self):
        env = self.display.env(self.extra_env)
        if self.swaps is not None:
            env = self.swaps.env(env)
        # The programs open a GL context, and Mesa's driver is unloaded before LeakSanitizer
        # reports, so its start-up allocations show up as leaks of "<unknown module>" that no
        # suppression can name: leak detection is off for them (the last option wins), every
        # other check of a sanitizer build stays on. A preloaded library (libfaketime, the swap
        # counter) comes ahead of a sanitizer build's runtime; that is intended here.
        options = [env.get("ASAN_OPTIONS"), "detect_leaks=0"]
        if env.get("LD_PRELOAD"):
            options.append("verify_asan_link_order=0")
        env["ASAN_OPTIONS"] = ":".join(filter(None, options))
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
        if self.swaps is not None:
            self.swaps.close()
        self.errlog.close()
        if report is not None:
            raise AssertionError(f"{self.name} reported a sanitizer error:\n{report}")

    def stop(self):
        """Ends the program and everything it started."""
        if self.proc:
            end_process_group(self.proc)

    def check_running(self):
        """Fails unless the program is still running and has reported no sanitizer error."""
        report = self.sanitizer_report()
        if report is not None:
            raise AssertionError(f"{self.name} reported a sanitizer error:\n{report}")
        if self.proc.poll() is not None:
            raise AssertionError(f"{self.name} ended with status {self.proc.returncode}")

    # --- window -------------------------------------------------------------------------

    def find_window(self, title=None, timeout=3 * TIMEOUT):
        """Waits for the program's visible window with exactly this title (by default the
        program's own from rktest.programs); returns its id. The wait is long: on a busy
        machine a program's start (and a window manager's framing of it) can take many
        seconds, and a window that comes ends it at once."""
        title = title if title is not None else programs.PROGRAMS[self.name].title

        def alive():
            if self.proc.poll() is not None:
                raise RuntimeError(f"{self.name} exited with status {self.proc.returncode}: "
                                   f"{self.errors()[-2000:].decode(errors='replace')}"
                                   f" [{self.display.describe()}]")

        self.window = self.display.wait_window(title, timeout=timeout, alive=alive)
        return self.window

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        return self.display.geometry(self.window)

    def wm_class(self):
        """The window's WM_CLASS as (instance, class), or None."""
        return self.display.wm_class(self.window)

    def screenshot(self):
        """The window's pixels as a PIL image in RGB."""
        return self.display.screenshot(self.window)

    def screenshot_when(self, ready, timeout=TIMEOUT):
        """Takes screenshots until ready(image) holds (the first frames may still be coming)
        and returns that one; fails after the timeout."""
        shot, shown = poll(self.screenshot, ready, timeout)
        if not shown:
            raise AssertionError("the window never showed the expected picture")
        return shot

    def close_window(self):
        """Asks the window to close as a window manager would (a WM_DELETE_WINDOW message);
        GLUT then ends the program through exit(), so exit handlers and tools that report at
        exit (valgrind, LeakSanitizer) run as after a user's close."""
        self.display.close_window(self.window)

    def remap(self):
        """Unmaps and maps the window again and gives it focus back: the X server then drops
        the window's pixels, so a correct picture afterwards is a frame drawn after the map."""
        self.display.unmap(self.window)
        self.display.map(self.window)
        self.focus()

    # --- keys ---------------------------------------------------------------------------

    def focus(self):
        self.display.focus(self.window)

    def key_down(self, *keys):
        self.display.key_down(*keys)

    def key_up(self, *keys):
        self.display.key_up(*keys)

    def tap(self, *keys, delay_ms=30):
        """Presses and releases each key in turn."""
        self.display.tap(*keys, delay_ms=delay_ms)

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
            chunk = read_chunk(self.master, min(remaining, 0.1))
            if chunk is None:
                if self.proc.poll() is not None:
                    return self.buffer
                time.sleep(0.01)
                continue
            self.buffer += chunk

    def read_until_count(self, marker, count, timeout=TIMEOUT):
        """Reads the pty until marker (bytes) occurs count times in the output, or the timeout
        passes; True when it does. A count, not a repeated regex, which would backtrack
        without end while fewer have arrived."""
        self.read_output(until=lambda output: output.count(marker) >= count, timeout=timeout)
        return self.buffer.count(marker) >= count

    def read_available(self):
        """Reads what the pty holds now, without waiting; returns everything read so far."""
        while True:
            chunk = read_chunk(self.master, 0)
            if not chunk:
                return self.buffer
            self.buffer += chunk

    def frames(self, marker=None):
        """The frames drawn so far: without a marker, the buffer swaps (count_swaps);
        otherwise the occurrences of marker (bytes the program prints once a frame, such as
        molvek's dump start) on its terminal (use_pty: output to a file is fully buffered,
        and arrives many frames at once)."""
        if marker is None:
            if self.swaps is None:
                raise ValueError(f"{self.name}: frames are counted by a marker or by swaps "
                                 "(count_swaps)")
            return self.swaps.count()
        if not self.use_pty:
            raise ValueError(f"{self.name}: a marker is counted on a terminal (use_pty) only")
        return self.read_available().count(marker)

    def wait_frames(self, count, marker=None, timeout=TIMEOUT):
        """Waits until the program has drawn `count` frames (counted as frames() counts them);
        True when it has."""
        if marker is not None:
            self.frames(marker)  # refused as frames() refuses it
            return self.read_until_count(marker, count, timeout)
        return poll(lambda: self.frames(), lambda frames: frames >= count, timeout, 0.01)[1]

    def send_drawn(self, send, key, marker=None, timeout=TIMEOUT):
        """Sends one key event (send is key_down or key_up) and waits until the program has
        drawn one more frame than before it (counted as frames(marker) counts them). Fails
        when that frame does not come."""
        frames = self.frames(marker)
        send(key)
        if not self.wait_frames(frames + 1, marker, timeout):
            raise AssertionError(f"{self.name} drew no frame for the key event of {key!r}")

    def tap_each_drawn(self, marker, *keys, timeout=TIMEOUT):
        """Presses and releases each key in turn, each event drawn before the next is sent
        (send_drawn). GLUT handles the events that are waiting together before it draws, so a
        press and its release sent too close together on a busy machine would make one frame
        in which the key was never down. Fails when a frame does not come."""
        for key in keys:
            self.send_drawn(self.key_down, key, marker, timeout)
            self.send_drawn(self.key_up, key, marker, timeout)

    def focus_drawn(self, marker=None, key="space", attempts=5, timeout=TIMEOUT):
        """Gives the window the focus, and again until a press and a release of `key` (one
        that changes nothing in the program) have each drawn a frame: a focus given while the
        window is still settling can be lost. Fails after `attempts`."""
        for _ in range(attempts):
            self.focus()
            try:
                self.tap_each_drawn(marker, key, timeout=timeout)
                return
            except AssertionError:
                continue
        raise AssertionError(f"the {self.name} window never took key events")

    def settle(self, quiet=0.7, limit=10):
        """Reads the pty until nothing new comes for `quiet` seconds (the window system may
        ask for one more repaint just after the window appears); returns the output."""
        for _ in range(limit):
            before = len(self.buffer)
            self.read_output(timeout=quiet)
            if len(self.buffer) == before:
                break
        return self.buffer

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
        return sanitizer_report(self.errors())

    def wait(self, timeout=TIMEOUT):
        """Waits for the program to end; returns (status, output)."""
        status = self.proc.wait(timeout)
        if self.use_pty:
            self.read_output(timeout=0.5)
            return status, self.buffer
        return status, self.output()


class Drain:
    """Reads a pty-backed Program's terminal continuously on a thread of its own, so that the
    program never blocks on a full terminal while keys are being sent; use as a context
    manager and read the collected bytes with data()."""

    def __init__(self, prog):
        self.prog = prog
        self.chunks = []
        self.lock = threading.Lock()
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._read, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.done.set()
        self.thread.join(5)

    def _read(self):
        while not self.done.is_set():
            chunk = read_chunk(self.prog.master, 0.1)
            if chunk is None:
                return
            if chunk:
                with self.lock:
                    self.chunks.append(chunk)

    def data(self):
        with self.lock:
            joined = b"".join(self.chunks)
            self.chunks = [joined]
        return joined

    def wait_for(self, condition, timeout=30.0):
        """Waits until condition(data) holds; returns the data, or fails after the timeout."""
        data, came = poll(self.data, condition, timeout)
        if not came:
            raise AssertionError(f"{self.prog.name}: the expected output never came")
        return data
