"""The install bench's own logic (bench/install_bench.py), with no root and no network: the
lists it takes from the commands' scripts and the package lists, its reading of dpkg-query's
and apt-cache's output into counts and sizes, the table it writes, and a run in a root with the
root's tools replaced by fakes: a deps.sh that failed gives no figures and no row, and the root
goes, with the process left in it, whether the run passed or failed."""
import importlib.util
import os
import subprocess
import types

import pytest

from rktest.programs import SOURCE_DIR, TIMEOUT

spec = importlib.util.spec_from_file_location(
    "install_bench", os.path.join(SOURCE_DIR, "bench", "install_bench.py"))
bench = importlib.util.module_from_spec(spec)
spec.loader.exec_module(bench)

# dpkg-query's lines (status, package, architecture, version) in a bare root and after deps.sh:
# libc6 upgraded, cmake and cmake-data added, a package only unpacked, one with only its
# configuration files left and one that was never installed.
BEFORE = """installed\tbase-files\tamd64\t13.8
installed\tlibc6\tamd64\t2.41-12
config-files\told-tool\tamd64\t1.0-1
not-installed\tghost\tamd64\t
"""
AFTER = BEFORE.replace("2.41-12", "2.41-12+deb13u1") + """installed\tcmake\tamd64\t3.31.6-2
installed\tcmake-data\tall\t3.31.6-2
unpacked\thalf-done\tamd64\t0.9-1
"""
# apt-cache show's stanzas for those: libc6 in its old version too and cmake of another
# architecture, neither of which was installed, and a stanza without a size.
APT_SHOW = """Package: libc6
Architecture: amd64
Version: 2.41-12
Size: 2800000

Package: libc6
Architecture: amd64
Version: 2.41-12+deb13u1
Installed-Size: 12345
Size: 2851234
Description: GNU C Library: Shared libraries

Package: cmake
Architecture: amd64
Version: 3.31.6-2
Size: 12000000

Package: cmake
Architecture: i386
Version: 3.31.6-2
Size: 99000000

Package: cmake-data
Architecture: all
Version: 3.31.6-2
Size: 2500000

Package: sizeless
Architecture: amd64
Version: 1
"""
NEW = {("libc6", "amd64"): "2.41-12+deb13u1", ("cmake", "amd64"): "3.31.6-2",
       ("cmake-data", "all"): "3.31.6-2"}


def test_only_installed_packages_count_and_the_new_ones_are_the_added_and_the_upgraded():
    assert bench.installed(BEFORE) == {("base-files", "amd64"): "13.8",
                                       ("libc6", "amd64"): "2.41-12"}
    assert len(bench.installed(AFTER)) == 4
    assert bench.added(bench.installed(BEFORE), bench.installed(AFTER)) == NEW


def test_the_download_is_the_sum_of_the_new_packages_deb_sizes():
    sizes = bench.deb_sizes(APT_SHOW)
    assert sizes[("cmake", "i386", "3.31.6-2")] == 99000000
    assert ("sizeless", "amd64", "1") not in sizes
    assert bench.download_size(NEW, sizes) == 17351234


def test_a_package_without_a_size_is_refused():
    with pytest.raises(ValueError, match="sizeless:amd64=1"):
        bench.download_size({**NEW, ("sizeless", "amd64"): "1"}, bench.deb_sizes(APT_SHOW))


@pytest.mark.parametrize("script, lists", [
    ("set -e\nbash scripts/deps.sh build test\ncmake --preset dev\n", ["build", "test"]),
    ('root=x\nbash "$root/scripts/deps.sh" web\n', ["web"]),
    ("bash scripts/deps.sh build package  \n", ["build", "package"]),
    ("bash scripts/deps.sh\n", None),
    ("bash scripts/deps.sh build\nbash scripts/deps.sh test\n", None),
    ("# bash scripts/deps.sh build\ncmake .\n", None),
])
def test_a_command_s_lists_are_those_of_its_one_deps_call(script, lists):
    if lists is None:
        with pytest.raises(SystemExit, match="one call of deps.sh"):
            bench.command_lists("cmd", script)
    else:
        assert bench.command_lists("cmd", script) == lists


def test_every_command_names_lists_that_exist():
    for command in bench.COMMANDS:
        for name in bench.command_lists(command):
            assert bench.list_entries(name), (command, name)


def test_a_list_s_entries_skip_comments_and_a_package_named_twice_is_refused():
    text = "# build tools\nmake\n\n  cmake \nlibclang-rt-{clang}-dev\n"
    assert bench.list_entries("x", text) == ["make", "cmake", "libclang-rt-{clang}-dev"]
    with pytest.raises(SystemExit, match="packages-x.txt names cmake more than once"):
        bench.list_entries("x", text + "cmake\n")


def result(release, command, **changes):
    figures = {"release": release, "command": command, "lists": ["build", "test"],
               "named": {"build": 8, "test": 35}, "status": 0, "packages_before": 78,
               "packages_after": 1234, "download": 1496000000, "disk_before": 134029312,
               "disk_after": 5120400000, "apt_lists": 98700000, "seconds": 187.4, "fetched": 0}
    figures.update(changes)
    return figures


def test_the_table_has_a_row_a_run_in_the_order_of_releases_and_commands():
    lines = bench.doc_lines(
        [result("trixie", "run", lists=["build"], named={"build": 8}, packages_after=228,
                download=157678868, disk_after=991981568, apt_lists=87300000, seconds=10.6),
         result("bookworm", "test", fetched=2500000)], types.SimpleNamespace(start=0.0),
        types.SimpleNamespace(jobs=4, cache="/var/cache/debs"), 1)
    run = lines[3]
    assert "--jobs 4" in run and "1 run that fetched .deb files run again" in run
    assert "(/var/cache/debs/RELEASE)" in run
    assert "(87 MB to 99 MB)" in run
    table = lines[lines.index("") + 1:]
    assert table == [
        "| release | command | lists (entries) | packages installed | download | disk use | "
        "deps.sh |",
        "|---|---|---|---|---|---|---|",
        "| Debian 12 (bookworm) | `bash scripts/test.sh` | build (8), test (35) | 78 → 1,234 | "
        "1,496 MB | 134 MB → 5,120 MB | 187 s (fetched 2 MB of .deb files) |",
        "| Debian 13 (trixie) | `bash scripts/run.sh` | build (8) | 78 → 228 | 158 MB | "
        "134 MB → 992 MB | 11 s |"]


def test_a_run_whose_deps_call_failed_gives_no_row():
    with pytest.raises(ValueError, match="bookworm web: deps.sh failed"):
        bench.doc_lines([result("trixie", "run"), result("bookworm", "web", status=100)],
                        types.SimpleNamespace(start=0.0),
                        types.SimpleNamespace(jobs=4, cache="/var/cache/debs"), 0)


class FakeRoot:
    """The bench's runs of mmdebstrap and of deps.sh in the root, and its commands in the root,
    faked: mmdebstrap makes the root's folders, deps.sh leaves a process working in the root
    and ends with the status given; dpkg-query and apt-cache print the fixtures."""

    def __init__(self, status):
        self.status, self.stray, self.argvs = status, None, []
        self.stopped = bench.threading.Event()

    def run(self, argv, log, stop_signal=None):
        self.argvs.append(argv)
        if argv[0] == "mmdebstrap":
            os.makedirs(os.path.join(argv[-1], "var", "lib", "apt", "lists"))
            os.makedirs(os.path.join(argv[-1], "var", "cache", "apt"))
            return 0
        root = self.root = argv[argv.index(os.path.join(bench.SCRIPTS, "in-root.sh")) + 1]
        self.stray = subprocess.Popen(["sleep", "600"], cwd=root)
        self.deps_copied = sorted(os.listdir(os.path.join(root, "root", "rasterkit",
                                                          "scripts")))
        self.control_copied = os.path.isfile(os.path.join(root, "root", "rasterkit", "debian",
                                                          "control"))
        return self.status

    def in_chroot(self, root, *argv, check=True):
        if argv[0] == "dpkg-query":
            return AFTER if self.stray else BEFORE
        return APT_SHOW


@pytest.mark.parametrize("status", [0, 100])
def test_a_run_in_a_root_leaves_no_root_and_figures_only_when_deps_passed(
        tmp_path, monkeypatch, status):
    fake = FakeRoot(status)
    (tmp_path / "work").mkdir()
    (tmp_path / "cache" / "trixie").mkdir(parents=True)
    fake.args = types.SimpleNamespace(work=str(tmp_path / "work"), cache=str(tmp_path / "cache"))
    fake.turns = {"trixie": bench.threading.Lock()}
    monkeypatch.setattr(bench, "in_chroot", fake.in_chroot)
    try:
        with open(tmp_path / "log", "w") as log:
            got = bench.measure(fake, "trixie", "run", ["build"], log)
        assert os.listdir(tmp_path / "work") == []
        assert fake.stray.wait(TIMEOUT) == -9
    finally:
        if fake.stray and fake.stray.poll() is None:
            fake.stray.kill()
    # deps.sh ran with the command's lists through in-root.sh, in the root, on the cache.
    deps = fake.argvs[1]
    at = deps.index(os.path.join(bench.SCRIPTS, "in-root.sh"))
    assert deps[at + 1:at + 4] == [fake.root, str(tmp_path / "cache" / "trixie"),
                                   "bash scripts/deps.sh build"]
    assert f"--mount-proc={fake.root}/proc" in deps
    assert "deps.sh" in fake.deps_copied and "packages-build.txt" in fake.deps_copied
    # The build list's Build-Depends are debian/control's.
    assert fake.control_copied
    assert got["status"] == status
    if status:
        assert "download" not in got and "packages_after" not in got
        with pytest.raises(ValueError):
            bench.row(got)
    else:
        assert (got["packages_before"], got["packages_after"], got["download"]) == \
            (2, 4, 17351234)
        assert got["fetched"] == 0 and list(got["named"]) == ["build"]
