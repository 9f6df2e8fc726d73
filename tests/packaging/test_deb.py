"""The Debian package made by CPack: its control fields, its dependencies against what the
binaries link, its contents, and the programs started from the unpacked tree under Xvfb."""
import glob
import os
import re
import subprocess

import pytest

import packaging_support as ps
from rktest.programs import PROGRAMS

PACKAGE = "rasterkit-games"


def depends_alternatives(depends):
    """The package names a Depends field accepts, one set of alternatives per entry."""
    entries = []
    for entry in depends.split(","):
        names = {re.match(r"\s*([a-z0-9][a-z0-9+.-]*)", alt).group(1) for alt in entry.split("|")}
        entries.append(names)
    return entries


def owning_package(library_path):
    """The Debian package that holds a shared library (the /usr-merged path or the other)."""
    real = os.path.realpath(library_path)
    candidates = [library_path, real]
    for path in list(candidates):
        if path.startswith("/usr/"):
            candidates.append(path[len("/usr"):])
        else:
            candidates.append("/usr" + path)
    for path in candidates:
        found = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True, timeout=60)
        if found.returncode == 0:
            return found.stdout.split(":")[0].strip()
    raise AssertionError(f"no package holds {library_path}")


class Package:
    """The package built by CPack and unpacked as dpkg would install it."""

    def __init__(self, scratch):
        self.scratch = scratch
        out = os.path.join(scratch, "out")
        ps.run(ps.CPACK, "-G", "DEB", "-B", out, "--config",
               os.path.join(ps.BUILD_DIR, "CPackConfig.cmake"), cwd=ps.BUILD_DIR)
        self.arch = ps.run("dpkg", "--print-architecture", text=True).stdout.strip()
        self.deb = os.path.join(out, f"{PACKAGE}_{ps.VERSION}_{self.arch}.deb")
        # Unpacked into a scratch root with a space in its path.
        self.root = os.path.join(scratch, "unpacked root")
        ps.run("dpkg-deb", "-x", self.deb, self.root)

    def field(self, name):
        return ps.run("dpkg-deb", "-f", self.deb, name, text=True).stdout.strip()


@pytest.fixture(scope="module")
def package(tmp_path_factory):
    return Package(str(tmp_path_factory.mktemp("deb")))


def test_control_fields(package):
    assert os.path.isfile(package.deb), glob.glob(os.path.dirname(package.deb) + "/*")
    expected = {
        "Package": PACKAGE,
        "Version": ps.VERSION,
        "Architecture": package.arch,
        "Section": "games",
        "Priority": "optional",
    }
    assert {name: package.field(name) for name in expected} == expected
    assert re.match(r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$", package.field("Maintainer"))
    summary, *long_lines = package.field("Description").split("\n")
    assert "word game" in summary
    assert long_lines and all(line.startswith(" ") for line in long_lines)


@pytest.mark.parametrize("binary", ["usr/bin/zembrix", "usr/bin/korvamin",
                                    "usr/libexec/molvek/molvek"])
def test_depends_names_the_package_of_every_linked_library(package, binary):
    alternatives = depends_alternatives(package.field("Depends"))
    accepted = set().union(*alternatives)
    assert {"libglut3.12", "libglu1-mesa"} <= accepted, alternatives
    path = os.path.join(package.root, binary)
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                        ps.run("readelf", "-d", path, text=True).stdout)
    resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)",
                               ps.run("ldd", path, text=True).stdout, re.M))
    assert needed, binary
    for library in needed:
        owner = owning_package(resolved[library])
        assert any(owner in names for names in alternatives), \
            f"{library} is in {owner}, not in Depends"


def test_contents(package):
    listing = ps.run("dpkg-deb", "-c", package.deb, text=True).stdout.splitlines()
    entries = {}
    for line in listing:
        mode, owner, _, _, _, path = line.split(None, 5)
        entries[path] = (mode, owner)
    files = {p[len("./usr/"):]: m for p, m in entries.items() if not p.endswith("/")}
    assert set(files) == set(ps.INSTALLED_FILES)
    for relative, executable in ps.INSTALLED_FILES.items():
        assert files[relative] == ("-rwxr-xr-x" if executable else "-rw-r--r--", "root/root"), \
            relative
    for path, (mode, owner) in entries.items():
        assert path.startswith("./usr/"), path
        if path.endswith("/"):
            assert (mode, owner) == ("drwxr-xr-x", "root/root"), path


def test_installed_molvek_runs_in_its_data_directory_from_anywhere(package, display, program):
    elsewhere = os.path.join(package.scratch, "an unrelated dir")
    os.makedirs(elsewhere, exist_ok=True)
    launcher = os.path.join(package.root, "usr", "bin", "molvek")
    # DISPLAY is empty: the window opens only if the -display argument reaches GLUT.
    prog = program("molvek", display=display, binary=launcher, cwd=elsewhere,
                   args=["-display", display.name], env={"DISPLAY": ""}, use_pty=True)
    prog.find_window()
    out = prog.read_output(until=rb"Word: [^\n]*\n")
    prog.stop()
    assert b"wordlist opened.\n" in out
    word = re.search(rb"Word: ([^\n]*)\n", out)
    assert word is not None, out[-400:]
    with open(os.path.join(package.root, "usr", "share", "molvek", "wordlist.txt"), "rb") as f:
        assert word.group(1) in f.read().split(b"\n")
    assert os.listdir(elsewhere) == []


@pytest.mark.parametrize("name", sorted(PROGRAMS))
def test_installed_program_opens_its_window(package, program, name):
    elsewhere = os.path.join(package.scratch, "another dir")
    os.makedirs(elsewhere, exist_ok=True)
    prog = program(name, cwd=elsewhere, binary=os.path.join(package.root, "usr", "bin", name))
    try:
        prog.find_window()
    except RuntimeError as error:
        raise AssertionError(prog.errors().decode(errors="replace")) from error
