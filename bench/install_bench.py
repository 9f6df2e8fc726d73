#!/usr/bin/python3
"""Bench of what the README's commands install on a fresh machine: for each supported Debian
release and each command (scripts/run.sh, test.sh, package.sh, web.sh), a bare root of the
release made as scripts/test-release.sh makes one (mmdebstrap's minbase variant), into which
scripts/deps.sh and the package lists scripts/packages-*.txt are copied and deps.sh is run with
the lists that the command gives it, as root in the root (scripts/in-root.sh, in namespaces of
its own).

    sudo /usr/bin/python3 bench/install_bench.py [--release bookworm] [--command test]
        [--jobs 4] [--write-doc [FILE]] [--json FILE] [--dry-run]

For each it measures the packages installed before and after (dpkg-query), the download size
of what deps.sh installed (the sum of the .deb sizes that apt's package lists give for the
packages new or changed in the root, whatever the cache held), the root's disk use before and
after (du -sx: the root's own files; the .deb files are in the cache outside it) and how long
deps.sh took. The .deb files are those of test-release.sh's cache
(/var/cache/rasterkit/test-release/RELEASE), mounted on the root's apt archives, so that
reruns download little; a run that still had to download .deb files is run again in a fresh
root, so that every time is one with the cache warm. apt-get update's fetch of the package
lists is part of every run. The roots are made up to --jobs at once; deps.sh runs one at a time
per release, as apt locks the cache it works in. Each root is removed at the end of its run,
whether it passed, failed or the bench was stopped (Ctrl-C).

Prints the table; --write-doc writes it between the install-bench markers of docs/testing.md
(needs every release and command), --json the raw figures. A deps.sh that fails gives no row:
the bench names it, shows the end of its log and ends with status 1. --dry-run prints what it
would run, and needs no root.
"""
import argparse
import concurrent.futures
import fcntl
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import figures  # noqa: E402

SCRIPTS = os.path.join(figures.ROOT, "scripts")
DOCUMENT = os.path.join(figures.ROOT, "docs", "testing.md")
MARKER = "install-bench"
RELEASES = {"bookworm": "Debian 12", "trixie": "Debian 13"}
# The README's commands, in its order, and the order they run in: the biggest first, whose run
# fills the cache for the others.
COMMANDS = ("run", "test", "package", "web")
RUN_ORDER = ("test", "web", "package", "run")
CACHE = "/var/cache/rasterkit/test-release"
# What the root's processes get, a login's environment, as test-release.sh gives its own.
ENVIRONMENT = ["HOME=/root", "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
               "LANG=C.UTF-8", "TERM=dumb"]
DPKG_FORMAT = r"${db:Status-Status}\t${Package}\t${Architecture}\t${Version}\n"
# The call of deps.sh in a command's script, with the lists it names.
DEPS_CALL = re.compile(r'^\s*bash\s+"?[^\s"]*scripts/deps\.sh"?((?:\s+[a-z]+)*)\s*$', re.M)


class Stopped(Exception):
    """The bench was stopped (Ctrl-C, SIGTERM) while the run was under way."""


def command_lists(command, text=None):
    """The package lists that scripts/COMMAND.sh has deps.sh install (text: the script's)."""
    if text is None:
        with open(os.path.join(SCRIPTS, command + ".sh")) as f:
            text = f.read()
    calls = DEPS_CALL.findall(text)
    if len(calls) != 1 or not calls[0].split():
        raise SystemExit(f"scripts/{command}.sh: needs one call of deps.sh with its lists, "
                         f"has {len(calls)}")
    return calls[0].split()


def list_entries(name, text=None):
    """The entries of scripts/packages-NAME.txt (text: the file's); a list that names a package
    twice is refused, as the count of what it names would be wrong."""
    if text is None:
        with open(os.path.join(SCRIPTS, f"packages-{name}.txt")) as f:
            text = f.read()
    entries = [line.strip() for line in text.splitlines()
               if line.strip() and not line.strip().startswith("#")]
    twice = sorted({entry for entry in entries if entries.count(entry) > 1})
    if twice:
        raise SystemExit(f"scripts/packages-{name}.txt names {', '.join(twice)} more than once")
    return entries


def installed(dpkg_output):
    """{(package, architecture): version} of the packages that dpkg-query (DPKG_FORMAT) lists
    as installed; those only unpacked, half set up or with only their configuration left do
    not count."""
    packages = {}
    for line in dpkg_output.splitlines():
        if not line.strip():
            continue
        status, package, architecture, version = line.split("\t")
        if status == "installed":
            packages[(package, architecture)] = version
    return packages


def added(before, after):
    """{(package, architecture): version} of what is installed after and was not before, or
    was at another version: what apt fetched a .deb file for."""
    return {key: version for key, version in after.items() if before.get(key) != version}


def deb_sizes(apt_output):
    """{(package, architecture, version): .deb size in bytes} from apt-cache show's stanzas."""
    sizes = {}
    for stanza in apt_output.split("\n\n"):
        fields = dict(re.findall(r"^([\w-]+): *(.*)$", stanza, re.M))
        if {"Package", "Architecture", "Version", "Size"} <= fields.keys():
            sizes[(fields["Package"], fields["Architecture"], fields["Version"])] = \
                int(fields["Size"])
    return sizes


def download_size(new, sizes):
    """The sum of the .deb sizes of the packages new: every one must have its size."""
    missing = sorted(f"{p}:{a}={v}" for (p, a), v in new.items() if (p, a, v) not in sizes)
    if missing:
        raise ValueError(f"no .deb size in apt's lists for {', '.join(missing)}")
    return sum(sizes[(p, a, v)] for (p, a), v in new.items())


def megabytes(size):
    return f"{size / 1e6:,.0f} MB"


def row(result):
    """The table's cells of one run; a run whose deps.sh failed has none."""
    if result["status"] != 0:
        raise ValueError(f"{result['release']} {result['command']}: deps.sh failed (status "
                         f"{result['status']}), which gives no row")
    named = ", ".join(f"{name} ({count})" for name, count in result["named"].items())
    took = f"{result['seconds']:.0f} s"
    if result["fetched"]:
        took += f" (fetched {megabytes(result['fetched'])} of .deb files)"
    return [f"{RELEASES[result['release']]} ({result['release']})",
            f"`bash scripts/{result['command']}.sh`", named,
            f"{result['packages_before']:,} → {result['packages_after']:,}",
            megabytes(result["download"]),
            f"{megabytes(result['disk_before'])} → {megabytes(result['disk_after'])}", took]


def doc_lines(results, load, args, reruns):
    """The figures as markdown lines: when, where and how, then the table, a row a run in the
    order of RELEASES and COMMANDS."""
    order = {(r, c): i for i, (r, c) in enumerate((r, c) for r in RELEASES for c in COMMANDS)}
    rows = [row(result) for result in sorted(
        results, key=lambda r: order[(r["release"], r["command"])])]
    again = f"; {reruns} run{'s' * (reruns != 1)} that fetched .deb files run again" \
        if reruns else ""
    lists = [result["apt_lists"] for result in results]
    how = (f"`bench/install_bench.py --jobs {args.jobs}`, as root, each run in a fresh mmdebstrap "
           f"minbase root, deps.sh one run at a time per release; download: the installed "
           f"packages' .deb sizes in apt's lists; disk use: `du -sx` of the root, after with "
           f"apt's package lists and its caches of them ({megabytes(min(lists))} to "
           f"{megabytes(max(lists))}), the .deb files being outside the root; deps.sh's time "
           f"with the .deb cache warm ({args.cache}/RELEASE){again}, apt-get update's fetch of the "
           f"package lists included")
    return figures.header(load, how) + [""] + figures.table(
        ["release", "command", "lists (entries)", "packages installed", "download",
         "disk use", "deps.sh"], rows)


def plan(releases, commands):
    """[(release, command, its lists)] of the runs, the releases taking turns."""
    return [(release, command, command_lists(command))
            for command in sorted(commands, key=RUN_ORDER.index) for release in releases]


class Bench:
    """The bench's processes and roots, so that a stop ends the one and removes the other."""

    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.stopped = threading.Event()
        self.processes = {}
        # deps.sh runs one at a time per release: apt locks the cache it works in.
        self.turns = {release: threading.Lock() for release in RELEASES}

    def run(self, argv, log, stop_signal=signal.SIGTERM):
        """Runs argv to its end with its output in the file log; returns its status. A stop
        sends it stop_signal."""
        with self.lock:
            if self.stopped.is_set():
                raise Stopped()
            process = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, start_new_session=True)
            self.processes[process] = stop_signal
        try:
            return process.wait()
        finally:
            with self.lock:
                del self.processes[process]

    def stop(self):
        """Ends every process of the bench; the runs then remove their roots."""
        with self.lock:
            self.stopped.set()
            for process, stop_signal in self.processes.items():
                process.send_signal(stop_signal)


def output(argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True).stdout


def in_chroot(root, *argv, check=True):
    """What a command run in the root prints (nothing mounted there: dpkg-query, apt-cache)."""
    return subprocess.run(["chroot", root, "/usr/bin/env", "-i", *ENVIRONMENT, *argv],
                          capture_output=True, text=True, check=check).stdout


def disk_use(*paths):
    """The bytes that the files under paths take on the disk, together."""
    return int(output(["du", "-sxc", "--block-size=1", *paths]).split("\n")[-2].split()[0])


def cached_debs(cache):
    return {entry.name: entry.stat().st_size for entry in os.scandir(cache)
            if entry.name.endswith(".deb") and entry.is_file()}


def users(root):
    """The processes whose root or working directory is in the root."""
    pids = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        for link in ("root", "cwd"):
            try:
                target = os.readlink(f"/proc/{pid}/{link}")
            except OSError:
                continue
            if target == root or target.startswith(root + "/"):
                pids.append(int(pid))
                break
    return pids


def remove_root(root):
    """Ends every process left in the root, unmounts what is mounted there (the deepest first)
    and removes it, as test-release.sh does."""
    for pid in users(root):
        try:
            handle = os.pidfd_open(pid)
        except OSError:
            continue
        try:
            signal.pidfd_send_signal(handle, signal.SIGKILL)
            select.select([handle], [], [], 10)
        except OSError:
            pass
        finally:
            os.close(handle)
    mounts = output(["findmnt", "-rn", "-o", "TARGET"]).split("\n")
    for target in sorted((m for m in mounts if m == root or m.startswith(root + "/")),
                         reverse=True):
        subprocess.run(["umount", "-l", target])
    subprocess.run(["rm", "-rf", "--one-file-system", root], check=True)


def measure(bench, release, command, lists, log):
    """One run in a fresh root: {release, command, lists, named, status, packages_before,
    packages_after, download, disk_before, disk_after, apt_lists, seconds, fetched}."""
    args = bench.args
    cache = os.path.join(args.cache, release)
    result = {"release": release, "command": command, "lists": lists,
              "named": {name: len(list_entries(name)) for name in lists}}
    root = tempfile.mkdtemp(prefix=f"rasterkit-install-{release}-{command}.", dir=args.work)
    try:
        # A root directory as a system's: its users (apt's _apt, for one) must get through it.
        os.chmod(root, 0o755)
        print(f"{release} {command}: making a bare root in {root}", flush=True)
        status = bench.run(["mmdebstrap", "--variant=minbase", "--mode=root", release, root],
                           log)
        if status != 0:
            raise SystemExit(f"{release} {command}: mmdebstrap failed (status {status})")
        tree = os.path.join(root, "root", "rasterkit", "scripts")
        os.makedirs(tree)
        for name in sorted(os.listdir(SCRIPTS)):
            if name == "deps.sh" or re.fullmatch(r"packages-[a-z]+\.txt", name):
                shutil.copy(os.path.join(SCRIPTS, name), tree)
        # The build list's Build-Depends, which deps.sh reads from debian/control.
        os.makedirs(os.path.join(tree, "..", "debian"))
        shutil.copy(os.path.join(SCRIPTS, "..", "debian", "control"),
                    os.path.join(tree, "..", "debian"))
        before = installed(in_chroot(root, "dpkg-query", "-W", "-f=" + DPKG_FORMAT))
        result["disk_before"] = disk_use(root)
        with bench.turns[release]:
            if bench.stopped.is_set():
                raise Stopped()
            debs = cached_debs(cache)
            print(f"{release} {command}: deps.sh {' '.join(lists)}", flush=True)
            started = time.monotonic()
            status = bench.run(
                ["unshare", "--pid", "--fork", "--kill-child", "--mount", "--propagation",
                 "private", f"--mount-proc={root}/proc", "/bin/bash",
                 os.path.join(SCRIPTS, "in-root.sh"), root, cache,
                 "bash scripts/deps.sh " + " ".join(lists), *ENVIRONMENT], log,
                # unshare --fork blocks SIGTERM and SIGINT; killed, it has the root's first
                # process killed (--kill-child), and every process of the namespace with it.
                stop_signal=signal.SIGKILL)
            result["seconds"] = time.monotonic() - started
            result["fetched"] = sum(size for name, size in cached_debs(cache).items()
                                    if debs.get(name) != size)
        result["status"] = status
        if status != 0:
            return result
        # Before apt-cache below writes its caches of the package lists into the root.
        result["disk_after"] = disk_use(root)
        result["apt_lists"] = disk_use(os.path.join(root, "var", "lib", "apt", "lists"),
                                       os.path.join(root, "var", "cache", "apt"))
        after = installed(in_chroot(root, "dpkg-query", "-W", "-f=" + DPKG_FORMAT))
        new = added(before, after)
        # apt-cache prints what it finds and names the rest; download_size refuses a gap.
        shown = in_chroot(root, "apt-cache", "show",
                          *sorted(f"{p}={v}" for (p, _), v in new.items()), check=False)
        result.update(packages_before=len(before), packages_after=len(after),
                      download=download_size(new, deb_sizes(shown)))
        return result
    finally:
        remove_root(root)


def measure_warm(bench, release, command, lists):
    """measure, once more in a fresh root when the first run fetched .deb files; returns the
    result and whether it was run again."""
    with open(os.path.join(bench.args.logs, f"{release}-{command}.log"), "w") as log:
        result = measure(bench, release, command, lists, log)
        if result["status"] == 0 and result["fetched"]:
            print(f"{release} {command}: fetched {megabytes(result['fetched'])} of .deb files, "
                  "run again with the cache warm", flush=True)
            return measure(bench, release, command, lists, log), True
    return result, False


def lock_caches(args, releases):
    """Takes each release's cache for the bench's run, waiting for another run that uses it
    (test-release.sh takes the same lock); returns the open lock files."""
    locks = []
    for release in releases:
        cache = os.path.join(args.cache, release)
        os.makedirs(os.path.join(cache, "partial"), exist_ok=True)
        lock = open(os.path.join(cache, ".lock"), "w")
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            print(f"Waiting for the other run that uses {cache}", flush=True)
            fcntl.flock(lock, fcntl.LOCK_EX)
        locks.append(lock)
    return locks


def tail(path, lines=40):
    with open(path, errors="replace") as f:
        return "".join(f.readlines()[-lines:])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--release", action="append", choices=list(RELEASES),
                        help="only this release (again for more); default: all")
    parser.add_argument("--command", action="append", choices=list(COMMANDS),
                        help="only this command (again for more); default: all")
    parser.add_argument("--jobs", type=int, default=4, choices=range(1, 5),
                        help="roots at once (1 to 4, default 4)")
    parser.add_argument("--work", default="/var/tmp", help="where the roots are made")
    parser.add_argument("--cache", default=CACHE,
                        help="the directory of the releases' .deb caches (RELEASE/ in it)")
    parser.add_argument("--logs", default=os.path.join(figures.ROOT, "build", "install-bench"),
                        help="the directory of the runs' logs (RELEASE-COMMAND.log)")
    parser.add_argument("--write-doc", nargs="?", const=DOCUMENT, metavar="FILE",
                        help="write the table between the install-bench markers of FILE "
                        "(default docs/testing.md)")
    parser.add_argument("--json", help="write the raw figures to this file")
    parser.add_argument("--dry-run", action="store_true", help="print the runs only")
    args = parser.parse_args(argv)
    releases = [r for r in RELEASES if r in (args.release or RELEASES)]
    commands = [c for c in COMMANDS if c in (args.command or COMMANDS)]
    if args.write_doc and (len(releases), len(commands)) != (len(RELEASES), len(COMMANDS)):
        parser.error("--write-doc writes the whole table: it needs every release and command")
    runs = plan(releases, commands)
    for release, command, lists in runs:
        entries = " + ".join(str(len(list_entries(name))) for name in lists)
        print(f"{release} {command}: deps.sh {' '.join(lists)} ({entries} entries)")
    if args.dry_run:
        return 0
    if os.geteuid() != 0:
        raise SystemExit("install_bench.py makes roots, mounts and chroots into them: run it "
                         "as root.")

    subprocess.run(["bash", os.path.join(SCRIPTS, "deps.sh"), "release"], check=True)
    os.makedirs(args.logs, exist_ok=True)
    os.makedirs(args.work, exist_ok=True)
    args.work, args.cache = os.path.abspath(args.work), os.path.abspath(args.cache)
    locks = lock_caches(args, releases)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    load = figures.Load()
    started = time.monotonic()
    bench = Bench(args)
    pool = concurrent.futures.ThreadPoolExecutor(args.jobs)
    futures = {pool.submit(measure_warm, bench, *run): run for run in runs}
    results, reruns, failed = [], 0, []
    try:
        for future in concurrent.futures.as_completed(futures):
            release, command, _ = futures[future]
            result, again = future.result()
            reruns += again
            if result["status"] != 0:
                failed.append((release, command, result["status"]))
                continue
            print(f"{release} {command}: " + " | ".join(row(result)[2:]), flush=True)
            results.append(result)
    except BaseException:
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        print("Stopping: ending the runs and removing their roots", flush=True)
        bench.stop()
        raise
    finally:
        pool.shutdown(wait=True, cancel_futures=True)
        for lock in locks:
            lock.close()
    print(f"The runs took {time.monotonic() - started:.0f} s")
    if failed:
        for release, command, status in failed:
            log = os.path.join(args.logs, f"{release}-{command}.log")
            print(f"--- the end of {log} ---\n{tail(log)}")
            print(f"{release} {command}: deps.sh failed (status {status}).")
        return 1

    lines = doc_lines(results, load, args, reruns)
    print("\n".join(lines))
    if args.write_doc:
        figures.write_between(args.write_doc, MARKER, lines)
    if args.json:
        with open(args.json, "w") as out:
            json.dump(results, out, indent=1)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except KeyboardInterrupt:
        sys.exit(130)
