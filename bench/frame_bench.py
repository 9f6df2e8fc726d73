#!/usr/bin/env python3
"""What a frame costs: the programs beside their floor, in real windows under Xvfb.

Runs, from a build directory made with the benchmarks:

1. The Google Benchmark binaries (the programs' display and the toolkit's heavy operations
   against the null GL), repeated, keeping the medians: our own CPU time per frame.
2. For each program, in the same Xvfb server, four windows of the same size: the program
   itself, (a) an empty GLUT frame (clear and swap), (b) a GLUT program that submits the
   program's captured call stream from an array, and (c) the same window drawing one quad
   and one point. The floors keep glibc's default allocator settings; the programs set theirs
   at start-up (rasterkit/heap.h), so the comparison with (b) includes that setting.
   Frames are counted by the swap_counter LD_PRELOAD library. Continuous programs (korvamin,
   zembrix) give frames per second, the word game (molvek) the time from a key event (XTEST)
   to the end of the swap of the frame it causes; all give the CPU time per frame of all
   their threads.
3. Start-up of each window, started alone: time from spawn to the end of the first swap, and
   peak resident memory (VmHWM) 0.3 s later.

Every run is repeated; the figures are medians. Nothing is asserted: this prints a table and
writes the raw figures as JSON.
"""
import argparse
import contextlib
import json
import os
import platform
import signal
import statistics
import subprocess
import tempfile
import time

import figures
from rktest import programs
from rktest.process import end_process_group
from rktest.swaps import SwapFile
from rktest.tables import gl_ops
from rktest.xserver import Display

def program_info(name):
    """title, size, clear colour, continuous and working directory of a program: a program
    with a data file runs in its build directory, where the build puts the file beside it."""
    info = programs.PROGRAMS[name]
    cwd = name if info.data else None
    return info.title, info.size, info.clear, info.continuous, cwd


# The windows of each program: the program itself; (a) the empty frame; (b) the program's call
# stream replayed from an array; and (c) a frame of one quad and one point, the least drawing
# that makes the driver set up its pipeline for both kinds of primitive.
VARIANTS = ("program", "empty", "replay", "first")
FIRST_STREAM = [  # op name, ints, floats; written in the format of bench/stream_file.h
    ("Clear", (0x4100, 0, 0), (0, 0, 0)),
    ("Color3f", (0, 0, 0), (0, 0, 0)),
    ("Begin", (7, 0, 0), (0, 0, 0)),  # GL_QUADS
    ("Vertex2i", (10, 10, 0), (0, 0, 0)),
    ("Vertex2i", (10, 20, 0), (0, 0, 0)),
    ("Vertex2i", (20, 20, 0), (0, 0, 0)),
    ("Vertex2i", (20, 10, 0), (0, 0, 0)),
    ("End", (0, 0, 0), (0, 0, 0)),
    ("PointSize", (0, 0, 0), (1, 0, 0)),
    ("Color3ub", (200, 100, 50), (0, 0, 0)),
    ("Begin", (0, 0, 0), (0, 0, 0)),  # GL_POINTS
    ("Vertex2i", (30, 30, 0), (0, 0, 0)),
    ("End", (0, 0, 0), (0, 0, 0)),
]
POST_REDISPLAY = ("PostRedisplay", (0, 0, 0), (0, 0, 0))


def median(values):
    return statistics.median(values) if values else float("nan")


# --- CPU cost against the null GL ------------------------------------------------------------

def run_cpu_benches(build, binaries, reps, min_time, streams):
    """Median CPU time in ns of every benchmark case, by name."""
    results = {}
    env = dict(os.environ, RASTERKIT_BENCH_STREAMS=":".join(f"{n}={p}" for n, p in streams.items()))
    for binary in binaries:
        path = os.path.join(build, "bench", binary)
        if not os.path.exists(path):
            continue
        # A program's bench runs in the program's build directory, where its data file is.
        program = binary[len("bench_"):]
        cwd = os.path.join(build, program) if program in programs.PROGRAMS else build
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            subprocess.run([path, f"--benchmark_repetitions={reps}",
                            "--benchmark_report_aggregates_only=true",
                            f"--benchmark_min_time={min_time}", f"--benchmark_out={out.name}",
                            "--benchmark_out_format=json"], check=True,
                           stdout=subprocess.DEVNULL, env=env, cwd=cwd)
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

class Client:
    """A program on the display with its swaps counted; use as a context manager."""

    def __init__(self, display, argv, swap_library, cwd=None, env=None):
        self.display, self.argv, self.cwd, self.extra_env = display, argv, cwd, env or {}
        self.swap_library = swap_library
        self.proc = None

    def __enter__(self):
        self.swap_file = SwapFile(self.swap_library)
        env = self.display.env(self.swap_file.env(self.extra_env))
        self.spawn_ns = time.monotonic_ns()
        self.proc = subprocess.Popen(self.argv, cwd=self.cwd, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGCONT)  # a stopped window acts on SIGTERM only once continued
        end_process_group(self.proc)
        self.swap_file.close()

    def swaps(self):
        """(count, first swap ns, latest swap ns)."""
        return self.swap_file.record()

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

    def cpu_ns(self):
        """CPU time of all the process's threads so far, from the scheduler (ns precision)."""
        total = 0
        for task in os.listdir(f"/proc/{self.proc.pid}/task"):
            try:
                with open(f"/proc/{self.proc.pid}/task/{task}/schedstat") as stat:
                    total += int(stat.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass
        return total

    def pause(self):
        os.killpg(self.proc.pid, signal.SIGSTOP)

    def resume(self):
        os.killpg(self.proc.pid, signal.SIGCONT)


def count_frames(client, seconds):
    """Frames per second of a running continuous client over the next `seconds`, and the CPU
    time in microseconds that all its threads spent per frame meanwhile."""
    c0, _, t0 = client.swaps()
    cpu0 = client.cpu_ns()
    time.sleep(seconds)
    c1, _, t1 = client.swaps()
    cpu1 = client.cpu_ns()
    if t1 <= t0 or c1 <= c0:
        return float("nan"), float("nan")
    return (c1 - c0) / ((t1 - t0) / 1e9), (cpu1 - cpu0) / 1e3 / (c1 - c0)


def key_latencies(client, display, events, gap):
    """Times in ms from a key event sent through XTEST to the end of the swap it causes, and the
    CPU time in microseconds that all the client's threads spent per frame meanwhile."""
    # Two keys without a flag in the key table: each event redraws the board as it started, the
    # frame that floor (b) replays. Typing a letter would put it on half of the measured frames.
    codes = [display.keycode("1")[0], display.keycode("2")[0]]
    latencies = []
    frames0, cpu0 = client.swaps()[0], client.cpu_ns()
    for k in range(events):
        code = codes[(k // 2) % 2]
        down = k % 2 == 0
        count = client.swaps()[0]
        sent = time.monotonic_ns()
        display.fake_key(code, down, sync=False)
        record = client.wait_swaps(count + 1, timeout=5)
        latencies.append((record[2] - sent) / 1e6)
        time.sleep(gap)
    frames = client.swaps()[0] - frames0
    return latencies, (client.cpu_ns() - cpu0) / 1e3 / frames if frames else float("nan")


def capture(build, name, cwd, out):
    """Writes one frame of the program's call stream to out, after the frames its capture.cpp
    runs first; returns its number of calls."""
    tool = os.path.join(build, "bench", "capture_" + name)
    result = subprocess.run([tool, out], cwd=cwd, check=True, capture_output=True, text=True)
    return int(result.stderr.split()[0])


def capture_all(build, names, workdir):
    """The captured stream of each program, its length, and the one-quad-one-point stream."""
    streams, calls, first_streams = {}, {}, {}
    ops = gl_ops()
    for name in names:
        title, size, clear, continuous, cwd = program_info(name)
        streams[name] = os.path.join(workdir, name + ".stream")
        calls[name] = capture(build, name, os.path.join(build, cwd) if cwd else None,
                              streams[name])
        first_streams[name] = os.path.join(workdir, name + ".first.stream")
        with open(first_streams[name], "w") as out:
            for op, i, f in FIRST_STREAM[:1] + [POST_REDISPLAY] * continuous + FIRST_STREAM[1:]:
                out.write(f"{ops[op]} {i[0]} {i[1]} {i[2]} {f[0]} {f[1]} {f[2]}\n")
    return streams, calls, first_streams


def gl_info(build, display):
    out = subprocess.run([os.path.join(build, "bench", "floor_program"), "--info"],
                         env=display.env(), capture_output=True, text=True, timeout=30)
    return " | ".join(out.stdout.split("\n")[:3])


def variant_table(build, name, streams, first_streams):
    """argv, working directory and extra environment of each window of a program."""
    title, size, clear, continuous, cwd = program_info(name)
    base = [os.path.join(build, "bench", "floor_program"), "--title", title, "--size", str(size[0]),
            str(size[1]), "--clear"] + [str(c) for c in clear]
    program = [os.path.join(build, name, name)]
    program_cwd = os.path.join(build, cwd) if cwd else None
    return {
        "program": (program, program_cwd, None),
        "empty": (base + (["--continuous"] if continuous else []), None, None),
        "replay": (base + ["--stream", streams[name]], None, None),
        "first": (base + ["--stream", first_streams[name]], None, None),
    }


def rotated(items, k):
    """items rotated by k places, so that no variant always goes first."""
    k %= len(items)
    return items[k:] + items[:k]


def run_windows(build, names, streams, first_streams, startups, reps, slices, seconds, events,
                gap, frame_env):
    """Start-up, frame rate and key-to-frame figures of every program and its floors.

    Start-up: in each of `startups` rounds every window is started alone, in turn, and timed
    to the end of its first swap; its peak memory is read 0.3 s later. Frames: in each of
    `reps` repetitions the windows of a program (VARIANTS) are all started in a fresh Xvfb and
    stopped (SIGSTOP); then they take turns, `slices` rounds of them: one window is raised,
    continued and measured while the others stay stopped, so a change in the machine's load
    between rounds hits all of them alike; these windows get frame_env in their environment.
    """
    swap_library = os.path.join(build, "bench", "libswap_counter.so")
    raw = {name: {v: {"ttff_ms": [], "hwm_kib": [], "rate": [], "cpu_us": []} for v in VARIANTS}
           for name in names}
    info = None
    for rnd in range(startups):
        with Display(["-r"]) as display:
            if info is None:
                info = gl_info(build, display)
            for name in names:
                variants = variant_table(build, name, streams, first_streams)
                for variant in rotated(list(variants), rnd):
                    argv, cwd, env = variants[variant]
                    with Client(display, argv, swap_library, cwd=cwd, env=env) as client:
                        first = client.wait_swaps(1)
                        time.sleep(0.3)
                        raw[name][variant]["ttff_ms"].append((first[1] - client.spawn_ns) / 1e6)
                        raw[name][variant]["hwm_kib"].append(client.peak_rss_kib())
        print(f"  start-up round {rnd + 1}: " + "  ".join(
            f"{n} {raw[n]['program']['ttff_ms'][-1]:.0f} ms" for n in names), flush=True)

    for rep in range(reps):
        for name in names:
            title, size, clear, continuous, cwd = program_info(name)
            variants = variant_table(build, name, streams, first_streams)
            order = rotated(list(variants), rep)
            with Display(["-r"]) as display, contextlib.ExitStack() as stack:
                clients, windows = {}, {}
                for variant in order:
                    argv, cwd_v, env = variants[variant]
                    client = stack.enter_context(Client(display, argv, swap_library, cwd=cwd_v,
                                                        env=dict(env or {}, **frame_env)))
                    client.wait_swaps(1)
                    # The programs and their floors share titles, so each window is found
                    # right after it starts.
                    windows[variant] = display.wait_window(title, known=list(windows.values()))
                    client.pause()
                    clients[variant] = client
                for s in range(slices):
                    for variant in rotated(order, s):
                        client = clients[variant]
                        display.raise_window(windows[variant])
                        if not continuous:
                            display.focus(windows[variant])
                        client.resume()
                        time.sleep(0.15)
                        if continuous:
                            rate, cpu = count_frames(client, seconds)
                        else:
                            latencies, cpu = key_latencies(client, display, events, gap)
                            rate = median(latencies)
                        client.pause()
                        raw[name][variant]["rate"].append(rate)
                        raw[name][variant]["cpu_us"].append(cpu)
                for variant in order:
                    rates = raw[name][variant]["rate"][-slices:]
                    cpus = raw[name][variant]["cpu_us"][-slices:]
                    print(f"  rep {rep + 1} {name:9s} {variant:8s} "
                          f"{'fps' if continuous else 'key ms'} " +
                          " ".join(f"{r:.2f}" for r in rates) + "  CPU us/frame " +
                          " ".join(f"{c:.0f}" for c in cpus), flush=True)
    return raw, info


# --- report ----------------------------------------------------------------------------------

def round_ratio(variants, a, b, key="rate"):
    """Median over the measuring rounds of a's figure divided by b's in the same round: each
    round runs every variant back to back, so the load of the moment cancels out."""
    return median([x / y for x, y in zip(variants[a][key], variants[b][key]) if y])


def summarise(raw, cpu, calls):
    """Medians and ratios per program."""
    rows = []
    for name, variants in raw.items():
        continuous = programs.PROGRAMS[name].continuous
        med = {v: {k: median(vals) for k, vals in figs.items()} for v, figs in variants.items()}
        row = {"program": name, "continuous": continuous, "calls": calls.get(name), "median": med}
        for a, b in (("program", "replay"), ("program", "empty")):
            row[f"rate_{a}_{b}"] = round_ratio(variants, a, b)
        for a, b in (("program", "replay"), ("program", "empty")):
            row[f"cpu_{a}_{b}"] = round_ratio(variants, a, b, "cpu_us")
        for key in ("ttff_ms", "hwm_kib"):
            for b in ("empty", "first", "replay"):
                row[f"{key}_program_{b}"] = round_ratio(variants, "program", b, key)
        # The real frame time: one frame's share of a second, or the whole key-to-frame time.
        prog = med["program"]
        frame_ns = 1e9 / prog["rate"] if continuous else prog["rate"] * 1e6
        own = cpu.get(f"bench_{name}:{name}Display")
        row["own_cpu_ns"] = own
        row["own_cpu_share"] = own / frame_ns if own else float("nan")
        row["floor_cpu_ns"] = cpu.get(f"bench_replay:replay/{name}")
        rows.append(row)
    return rows


def print_report(rows, cpu, info, startups, reps, slices, threads):
    print()
    print(f"GL: {info}")
    print(f"llvmpipe threads: {threads} in the frame rounds (--rasterizer-threads), Mesa's "
          "default in the start-up rounds.")
    print(f"{startups} start-up rounds, {reps} runs of {slices} frame rounds; figures are "
          "medians, ratios are medians of the ratios within a round.")
    print()
    print("Own CPU time per call against the null GL:")
    for name, ns in sorted(cpu.items()):
        print(f"  {name:50s} {ns / 1e3:10.2f} us")
    print()
    print("Frames: frames per second (korvamin, zembrix: higher is better) or key-to-frame ms")
    print("(molvek: lower is better). (a) empty frame, (b) the program's call stream from an")
    print("array. own CPU: the program's display against the null GL; share: that over the real")
    print("frame time; (b) CPU: the floor's replay loop.")
    print(f"{'program':9s} {'calls':>6s} {'program':>8s} {'(a)':>8s} {'(b)':>8s} "
          f"{'p/(b)':>6s} {'p/(a)':>6s} {'own CPU':>9s} {'share':>6s} "
          f"{'(b) CPU':>9s}")
    for r in rows:
        m = r["median"]
        own = r["own_cpu_ns"] / 1e3 if r["own_cpu_ns"] else float("nan")
        floor = r["floor_cpu_ns"] / 1e3 if r["floor_cpu_ns"] else float("nan")
        print(f"{r['program']:9s} {r['calls']:6d} {m['program']['rate']:8.2f} "
              f"{m['empty']['rate']:8.2f} {m['replay']['rate']:8.2f} "
              f"{r['rate_program_replay']:6.3f} {r['rate_program_empty']:6.3f} "
              f"{own:7.1f}us {100 * r['own_cpu_share']:5.2f}% {floor:7.1f}us")
    print()
    print("CPU time per frame of all the process's threads (us; lower is better)")
    print(f"{'program':9s} {'program':>8s} {'(a)':>8s} {'(b)':>8s} {'p/(b)':>6s} "
          f"{'p/(a)':>6s}")
    for r in rows:
        m = r["median"]
        print(f"{r['program']:9s} " + " ".join(f"{m[v]['cpu_us']:8.0f}" for v in
                                               ("program", "empty", "replay")) +
              f" {r['cpu_program_replay']:6.3f} {r['cpu_program_empty']:6.3f}")
    print()
    print("Start-up: time to the end of the first frame (ms) and peak resident memory VmHWM")
    print("(MiB). (c) one quad and one point per frame, in the same window.")
    print(f"{'program':9s} {'ttff':>6s} {'(a)':>6s} {'(c)':>6s} {'(b)':>6s} {'p/(a)':>6s} "
          f"{'p/(c)':>6s} {'p/(b)':>6s} {'VmHWM':>6s} {'(a)':>6s} {'(c)':>6s} {'(b)':>6s} "
          f"{'p/(a)':>6s} {'p/(c)':>6s} {'p/(b)':>6s}")
    for r in rows:
        m = r["median"]
        t = [m[v]["ttff_ms"] for v in ("program", "empty", "first", "replay")]
        h = [m[v]["hwm_kib"] / 1024 for v in ("program", "empty", "first", "replay")]
        print(f"{r['program']:9s} " + " ".join(f"{x:6.1f}" for x in t) + " " +
              " ".join(f"{r['ttff_ms_program_' + b]:6.3f}" for b in ("empty", "first", "replay")) +
              " " + " ".join(f"{x:6.1f}" for x in h) + " " +
              " ".join(f"{r['hwm_kib_program_' + b]:6.3f}" for b in ("empty", "first", "replay")))


def doc_lines(rows, cpu, info, load, args):
    """The run's figures as the tables of docs/performance.md, headed by when, where and how."""
    how = (f"`bench/frame_bench.py`, {args.startups} start-up rounds, {args.reps} runs of "
           f"{args.slices} frame rounds, llvmpipe threads in the frame rounds: "
           f"{args.rasterizer_threads}; {info}")
    frames = []
    for r in rows:
        m = r["median"]
        unit = "fps" if r["continuous"] else "ms key-to-frame"
        own = f"{r['own_cpu_ns'] / 1e3:.1f}" if r["own_cpu_ns"] else "-"
        frames.append([r["program"], f"{r['calls']:,}", f"{m['program']['rate']:.2f} {unit}",
                       f"{m['empty']['rate']:.2f}", f"{m['replay']['rate']:.2f}",
                       f"{r['rate_program_replay']:.3f}", f"{m['program']['cpu_us']:,.0f}",
                       f"{m['replay']['cpu_us']:,.0f}", f"{r['cpu_program_replay']:.3f}",
                       own, f"{100 * r['own_cpu_share']:.2f} %"])
    startup = []
    for r in rows:
        m = r["median"]
        startup.append([r["program"], f"{m['program']['ttff_ms']:.1f}",
                        f"{m['first']['ttff_ms']:.1f}", f"{r['ttff_ms_program_first']:.3f}",
                        f"{m['program']['hwm_kib'] / 1024:.1f}",
                        f"{m['first']['hwm_kib'] / 1024:.1f}",
                        f"{r['hwm_kib_program_first']:.3f}"])
    own = [[f"`{name}`", f"{ns / 1e3:.2f}"] for name, ns in sorted(cpu.items())]
    return (figures.header(load, how) + [
        "", "Frames, each program beside its floors (medians; ratios are medians of the ratios "
        "within a round):", ""] + figures.table(
            ["program", "calls a frame", "program", "(a) empty", "(b) replay", "program/(b)",
             "CPU a frame, µs", "(b) CPU, µs", "CPU program/(b)", "own CPU (null GL), µs",
             "own share of the frame"], frames) + [
        "", "Start-up, each window started alone: time to the end of the first frame and peak "
        "memory, against (c):", ""] + figures.table(
            ["program", "first frame, ms", "(c), ms", "program/(c)", "VmHWM, MiB",
             "(c), MiB", "program/(c)"], startup) + [
        "", "Our CPU time against the null GL (median of the repetitions):", ""] +
        figures.table(["benchmark", "µs"], own))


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
    parser.add_argument("--startups", type=int, default=10, help="start-up rounds")
    parser.add_argument("--slices", type=int, default=6, help="measuring rounds per repetition")
    parser.add_argument("--seconds", type=float, default=0.3, help="frame counting time per turn")
    parser.add_argument("--events", type=int, default=10, help="key events per molvek turn")
    parser.add_argument("--gap", type=float, default=0.03, help="pause between key events, s")
    parser.add_argument("--min-time", type=float, default=0.2, help="Google Benchmark min time")
    parser.add_argument("--programs", default=",".join(programs.PROGRAMS),
                        help="the programs to measure, of those with a capture tool "
                        "(default: the table's)")
    parser.add_argument("--json", help="write the raw figures here")
    parser.add_argument("--write-doc", nargs="?", const=figures.DOCUMENT, metavar="FILE",
                        help="write the tables between the frame-bench markers of FILE "
                        "(default docs/performance.md)")
    parser.add_argument("--rasterizer-threads", default="1",
                        help="llvmpipe's threads in every window (LP_NUM_THREADS), or 'default' "
                        "for Mesa's own choice of one per core")
    args = parser.parse_args()

    # With a rasterizer thread per core, every window spends most of its CPU time per frame
    # handing work to those threads and waiting for them, the same for the programs and their
    # floors, which hides what a program itself changes; one thread also keeps the figures
    # steadier on a loaded machine. The pixels are the same for any number of threads.
    # Start-up is timed as a user starts a program, with Mesa's own choice.
    frame_env = {}
    if args.rasterizer_threads != "default":
        frame_env["LP_NUM_THREADS"] = args.rasterizer_threads

    args.build = os.path.abspath(args.build)
    names = [n for n in args.programs.split(",") if n]
    names = [n for n in names if os.path.exists(os.path.join(args.build, n, n))
             and os.path.exists(os.path.join(args.build, "bench", "capture_" + n))]
    binaries = (["bench_toolkit", "bench_replay", "bench_korvamin_recorder"] +
                ["bench_" + n for n in names])
    load = figures.Load()
    print("machine:", machine(), flush=True)
    with tempfile.TemporaryDirectory() as workdir:
        streams, calls, first_streams = capture_all(args.build, names, workdir)
        print("CPU benchmarks against the null GL ...", flush=True)
        cpu = run_cpu_benches(args.build, binaries, args.reps, args.min_time, streams)
        print("Real windows under Xvfb ...", flush=True)
        raw, info = run_windows(args.build, names, streams, first_streams, args.startups,
                                args.reps, args.slices, args.seconds, args.events, args.gap,
                                frame_env)
    rows = summarise(raw, cpu, calls)
    print_report(rows, cpu, info, args.startups, args.reps, args.slices,
                 args.rasterizer_threads)
    if args.write_doc:
        figures.write_between(args.write_doc, "frame-bench",
                              doc_lines(rows, cpu, info, load, args))
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"machine": machine(), "gl": info, "reps": args.reps,
                       "rasterizer_threads": args.rasterizer_threads,
                       "startups": args.startups,
                       "slices": args.slices, "cpu_ns": cpu,
                       "raw": raw, "rows": rows}, out, indent=1)


if __name__ == "__main__":
    main()
