#!/usr/bin/env python3
"""What a frame costs: the programs beside their floor, in real windows under Xvfb.

Runs, from a build directory made with the benchmarks:

1. The Google Benchmark binaries (the programs' display and the toolkit's heavy operations
   against the null GL), repeated, keeping the medians: our own CPU time per frame.
2. For each program, in the same Xvfb server and one after another, three windows of the same
   size: the program itself, (a) an empty GLUT frame (clear and swap) and (b) a GLUT program
   that submits the program's captured call stream from an array. Frames are counted by the
   swap_counter LD_PRELOAD library. Continuous programs (korvamin, zembrix) give frames per
   second; the word game (molvek) gives the time from a key event (XTEST) to the end of the
   swap of the frame it causes.
3. Start-up of each: time from spawn to the end of the first swap, and peak resident memory
   (VmHWM) after the run, beside the empty program that opens the same window.

Every run is repeated; the figures are medians. Nothing is asserted: this prints a table and
writes the raw figures as JSON.
"""
import argparse
import contextlib
import ctypes
import json
import mmap
import os
import platform
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402  (Xvfb on a free display)

PROGRAMS = {
    # name: title, size, clear colour, continuous, frames to run before capturing, cwd
    "korvamin": ("KORVAMIN", (800, 600), (1.0, 1.0, 1.0), True, 0, None),
    "zembrix": ("zembrix", (800, 600), (0.3, 0.3, 0.3), True, 300, None),
    "molvek": ("MOLVEK", (400, 600), (0.8, 0.8, 0.8), False, 0, "molvek"),
}


def median(values):
    return statistics.median(values) if values else float("nan")


# --- CPU cost against the null GL ------------------------------------------------------------

def run_cpu_benches(build, binaries, reps, min_time):
    """Median CPU time in ns of every benchmark case, by name."""
    results = {}
    for binary in binaries:
        path = os.path.join(build, "bench", binary)
        if not os.path.exists(path):
            continue
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            subprocess.run([path, f"--benchmark_repetitions={reps}",
                            "--benchmark_report_aggregates_only=true",
                            f"--benchmark_min_time={min_time}", f"--benchmark_out={out.name}",
                            "--benchmark_out_format=json"], check=True,
                           stdout=subprocess.DEVNULL)
            data = json.load(open(out.name))
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
        # CPU time, not wall time: on a shared machine the wall time also counts the moments
        # the benchmark was not running at all. One repetition has no median aggregate.
        for b in data["benchmarks"]:
            if b.get("aggregate_name", "median") == "median":
                name = b.get("run_name", b["name"])
                results[f"{binary}:{name}"] = b["cpu_time"] * scale[b["time_unit"]]
    return results


# --- real windows ----------------------------------------------------------------------------

class Xlib:
    """The few Xlib and XTEST calls that send a real key event, through ctypes."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open " + display_name)

    def keycode(self, name):
        return self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))

    def key(self, code, down):
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


class Client:
    """A program on the display with its swaps counted; use as a context manager."""

    def __init__(self, display, argv, swap_library, cwd=None):
        self.display, self.argv, self.cwd = display, argv, cwd
        self.swap_library = swap_library
        self.proc = None

    def __enter__(self):
        fd, self.swap_path = tempfile.mkstemp(prefix="swaps.")
        os.write(fd, bytes(24))
        self.map = mmap.mmap(fd, 24)
        os.close(fd)
        env = self.display.env({"LD_PRELOAD": self.swap_library,
                                "RASTERKIT_SWAP_FILE": self.swap_path})
        self.spawn_ns = time.monotonic_ns()
        self.proc = subprocess.Popen(self.argv, cwd=self.cwd, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGCONT)
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.map.close()
        os.unlink(self.swap_path)

    def swaps(self):
        """(count, first swap ns, latest swap ns)."""
        return struct.unpack("<qqq", self.map[:24])

    def wait_swaps(self, count, timeout=30.0):
        deadline = time.monotonic() + timeout
        while True:
            record = self.swaps()
            if record[0] >= count:
                return record
            if self.proc.poll() is not None:
                raise RuntimeError(f"{self.argv[0]} exited with status {self.proc.returncode}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.argv[0]}: no frame {count} within {timeout} s")
            time.sleep(0.0002)

    def peak_rss_kib(self):
        with open(f"/proc/{self.proc.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def new_window(self, title, known):
        """The id of the visible window with this title that is not among `known`: the
        programs and their floors share titles, so each is found right after it starts."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    "^" + title + "$"], env=self.display.env(),
                                   capture_output=True, text=True)
            new = [w for w in found.stdout.split() if w not in known]
            if new:
                return new[0]
            time.sleep(0.02)
        raise RuntimeError("no window " + title)

    def pause(self):
        os.killpg(self.proc.pid, signal.SIGSTOP)

    def resume(self):
        os.killpg(self.proc.pid, signal.SIGCONT)


def count_frames(client, seconds):
    """Frames per second of a running continuous client over the next `seconds`."""
    c0, _, t0 = client.swaps()
    time.sleep(seconds)
    c1, _, t1 = client.swaps()
    return (c1 - c0) / ((t1 - t0) / 1e9) if t1 > t0 else float("nan")


def key_latencies(client, xlib, events, gap):
    """Times in ms from a key event sent through XTEST to the end of the swap it causes."""
    # Typing a letter and erasing it keeps the word game's state bounded: e, backspace, ...
    codes = [xlib.keycode("e"), xlib.keycode("BackSpace")]
    latencies = []
    for k in range(events):
        code = codes[(k // 2) % 2]
        down = k % 2 == 0
        count = client.swaps()[0]
        sent = time.monotonic_ns()
        xlib.key(code, down)
        record = client.wait_swaps(count + 1, timeout=5)
        latencies.append((record[2] - sent) / 1e6)
        time.sleep(gap)
    return latencies


def capture(build, name, frames, cwd, out):
    tool = os.path.join(build, "bench", "capture_" + name)
    result = subprocess.run([tool, out, str(frames)], cwd=cwd, check=True, capture_output=True,
                            text=True)
    return int(result.stderr.split()[0])


def gl_info(build, display):
    out = subprocess.run([os.path.join(build, "bench", "glut_min"), "--info"],
                         env=display.env(), capture_output=True, text=True, timeout=30)
    return " | ".join(out.stdout.split("\n")[:3])


def run_windows(build, names, reps, slices, seconds, events, gap, workdir):
    """Start-up, frame rate and key-to-frame figures of every program and its two floors.

    In each repetition the three windows of a program (the program, (a) the empty frame, (b)
    the replayed stream) are started one after another in a fresh Xvfb, each measured for
    start-up while the others are stopped (SIGSTOP). Then they take turns: in each slice one
    of them is raised, continued and measured while the other two stay stopped, so a change in
    the machine's load between slices hits all three alike.
    """
    swap_library = os.path.join(build, "bench", "libswap_counter.so")
    glut_min = os.path.join(build, "bench", "glut_min")
    streams, calls = {}, {}
    for name in names:
        title, size, clear, continuous, frames, cwd = PROGRAMS[name]
        streams[name] = os.path.join(workdir, name + ".stream")
        calls[name] = capture(build, name, frames, os.path.join(build, cwd) if cwd else None,
                              streams[name])
    raw = {name: {v: {"ttff_ms": [], "hwm_kib": [], "rate": []}
                  for v in ("program", "empty", "replay")} for name in names}
    info = None
    for rep in range(reps):
        for name in names:
            title, size, clear, continuous, frames, cwd = PROGRAMS[name]
            base = [glut_min, "--title", title, "--size", str(size[0]), str(size[1]),
                    "--clear"] + [str(c) for c in clear]
            variants = {
                "program": ([os.path.join(build, name, name)],
                            os.path.join(build, cwd) if cwd else None),
                "empty": (base + (["--continuous"] if continuous else []), None),
                "replay": (base + ["--stream", streams[name]], None),
            }
            # Rotate the order from one repetition to the next, so that no variant always
            # starts first or runs first in a slice.
            order = list(variants)
            order = order[rep % 3:] + order[:rep % 3]
            with harness.Display(["-r"]) as display, contextlib.ExitStack() as stack:
                if info is None:
                    info = gl_info(build, display)
                xlib = Xlib(display.name)
                stack.callback(xlib.close)
                clients, windows = {}, {}
                for variant in order:
                    argv, cwd_v = variants[variant]
                    client = stack.enter_context(Client(display, argv, swap_library, cwd=cwd_v))
                    first = client.wait_swaps(1)
                    raw[name][variant]["ttff_ms"].append((first[1] - client.spawn_ns) / 1e6)
                    windows[variant] = client.new_window(title, list(windows.values()))
                    client.pause()
                    clients[variant] = client
                for s in range(slices):
                    for variant in order[s % 3:] + order[:s % 3]:
                        client = clients[variant]
                        display.run("xdotool", "windowraise", windows[variant])
                        if not continuous:
                            display.run("xdotool", "windowfocus", "--sync", windows[variant])
                        client.resume()
                        time.sleep(0.15)
                        if continuous:
                            rate = count_frames(client, seconds)
                        else:
                            rate = median(key_latencies(client, xlib, events, gap))
                        client.pause()
                        raw[name][variant]["rate"].append(rate)
                for variant, client in clients.items():
                    raw[name][variant]["hwm_kib"].append(client.peak_rss_kib())
                    figures = raw[name][variant]
                    print(f"  rep {rep + 1} {name:9s} {variant:8s} "
                          f"ttff {figures['ttff_ms'][-1]:7.1f} ms  "
                          f"VmHWM {figures['hwm_kib'][-1] / 1024:6.1f} MiB  "
                          f"{'fps' if continuous else 'key ms'} " +
                          " ".join(f"{r:.2f}" for r in figures["rate"][-slices:]), flush=True)
    return raw, calls, info


# --- report ----------------------------------------------------------------------------------

def summarise(raw, cpu, calls):
    """Medians and ratios per program."""
    rows = []
    for name, variants in raw.items():
        continuous = PROGRAMS[name][3]
        med = {v: {k: median(vals) for k, vals in figs.items()} for v, figs in variants.items()}
        prog, empty, replay = med["program"], med["empty"], med["replay"]
        row = {"program": name, "continuous": continuous, "calls": calls.get(name),
               "median": med, "rate_vs_replay": prog["rate"] / replay["rate"],
               "rate_vs_empty": prog["rate"] / empty["rate"],
               "ttff_vs_empty": prog["ttff_ms"] / empty["ttff_ms"],
               "ttff_vs_replay": prog["ttff_ms"] / replay["ttff_ms"],
               "hwm_vs_empty": prog["hwm_kib"] / empty["hwm_kib"],
               "hwm_vs_replay": prog["hwm_kib"] / replay["hwm_kib"]}
        # The real frame time: one frame's share of a second, or the whole key-to-frame time.
        frame_ns = 1e9 / prog["rate"] if continuous else prog["rate"] * 1e6
        own = cpu.get(f"bench_{name}:{name}Display")
        row["own_cpu_ns"] = own
        row["own_cpu_share"] = own / frame_ns if own else float("nan")
        rows.append(row)
    return rows


def print_report(rows, cpu, info, reps, slices):
    print()
    print(f"GL: {info}")
    print(f"Medians of {reps} runs ({reps * slices} measuring slices for frame rates and keys).")
    print()
    print("Own CPU time per call against the null GL:")
    for name, ns in sorted(cpu.items()):
        print(f"  {name:50s} {ns / 1e3:10.2f} us")
    print()
    print("Frames: frames per second (korvamin, zembrix; higher is better) or key-to-frame ms")
    print("(molvek; lower is better); (a) empty frame, (b) the same call stream from an array")
    print(f"{'program':9s} {'calls':>6s} {'program':>9s} {'(a)':>9s} {'(b)':>9s} {'p/(b)':>6s} "
          f"{'p/(a)':>6s} {'own CPU':>9s} {'share':>6s}")
    for r in rows:
        m = r["median"]
        own = r["own_cpu_ns"] / 1e3 if r["own_cpu_ns"] else float("nan")
        print(f"{r['program']:9s} {r['calls']:6d} {m['program']['rate']:9.2f} "
              f"{m['empty']['rate']:9.2f} {m['replay']['rate']:9.2f} {r['rate_vs_replay']:6.3f} "
              f"{r['rate_vs_empty']:6.3f} {own:7.1f}us {100 * r['own_cpu_share']:5.2f}%")
    print()
    print("Start-up: time to the end of the first frame (ms), peak resident memory VmHWM (MiB)")
    print(f"{'program':9s} {'ttff':>7s} {'(a)':>7s} {'(b)':>7s} {'p/(a)':>6s} {'p/(b)':>6s} "
          f"{'VmHWM':>7s} {'(a)':>7s} {'(b)':>7s} {'p/(a)':>6s} {'p/(b)':>6s}")
    for r in rows:
        m = r["median"]
        print(f"{r['program']:9s} {m['program']['ttff_ms']:7.1f} {m['empty']['ttff_ms']:7.1f} "
              f"{m['replay']['ttff_ms']:7.1f} {r['ttff_vs_empty']:6.3f} {r['ttff_vs_replay']:6.3f} "
              f"{m['program']['hwm_kib'] / 1024:7.1f} {m['empty']['hwm_kib'] / 1024:7.1f} "
              f"{m['replay']['hwm_kib'] / 1024:7.1f} {r['hwm_vs_empty']:6.3f} "
              f"{r['hwm_vs_replay']:6.3f}")


def machine():
    model = ""
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    mesa = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libgl1-mesa-dri"],
                          capture_output=True, text=True).stdout
    return {"nproc": os.cpu_count(), "cpu": model, "mesa": mesa, "kernel": platform.release(),
            "date": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()),
            "load": os.getloadavg()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True, help="build directory with the benchmarks")
    parser.add_argument("--reps", type=int, default=5, help="repetitions of every run")
    parser.add_argument("--slices", type=int, default=4, help="measuring turns per repetition")
    parser.add_argument("--seconds", type=float, default=0.5, help="frame counting time per turn")
    parser.add_argument("--events", type=int, default=10, help="key events per molvek turn")
    parser.add_argument("--gap", type=float, default=0.03, help="pause between key events, s")
    parser.add_argument("--min-time", type=float, default=0.2, help="Google Benchmark min time")
    parser.add_argument("--programs", default="korvamin,zembrix,molvek")
    parser.add_argument("--json", help="write the raw figures here")
    args = parser.parse_args()

    names = [n for n in args.programs.split(",") if n]
    names = [n for n in names if os.path.exists(os.path.join(args.build, n, n))]
    binaries = ["bench_toolkit"] + ["bench_" + n for n in names]
    print("machine:", machine(), flush=True)
    print("CPU benchmarks against the null GL ...", flush=True)
    cpu = run_cpu_benches(args.build, binaries, args.reps, args.min_time)
    print("Real windows under Xvfb ...", flush=True)
    with tempfile.TemporaryDirectory() as workdir:
        raw, calls, info = run_windows(args.build, names, args.reps, args.slices, args.seconds,
                                       args.events, args.gap, workdir)
    rows = summarise(raw, cpu, calls)
    print_report(rows, cpu, info, args.reps, args.slices)
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"machine": machine(), "gl": info, "reps": args.reps,
                       "slices": args.slices, "cpu_ns": cpu,
                       "raw": raw, "rows": rows}, out, indent=1)


if __name__ == "__main__":
    main()
