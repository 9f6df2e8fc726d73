"""The Debian packages that the package command (scripts/package.sh) builds from debian/:
lintian's verdict on the source and binary packages, the contents, the copyright file against
the licences of the sources, the AppStream metadata, and the programs started from the
unpacked tree under Xvfb, with the window classes their menu entries expect and the hints and
icons a window manager reads; of the development package, what a builder uses: its files, its
pkg-config file and the packages its Depends names for what a consumer links."""
import glob
import gzip
import os
import platform
import re
import shlex
import subprocess

import pytest

from rktest import packages as ps
from rktest import desktop, digests
from rktest.programs import PROGRAMS, TIMEOUT
from rktest.tools import require_module, require_tools
from rktest.waiting import poll

PACKAGE = "rasterkit-games"
DEV_PACKAGE = "librasterkit-dev"
PACKAGE_DIR = ps.PACKAGE_DIR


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
    """A package that the package command wrote, unpacked as dpkg would install it."""

    def __init__(self, name, scratch):
        self.scratch = scratch
        self.arch = ps.run("dpkg", "--print-architecture", text=True).stdout.strip()
        self.deb = os.path.join(PACKAGE_DIR, f"{name}_{ps.DEB_VERSION}_{self.arch}.deb")
        assert os.path.isfile(self.deb), glob.glob(os.path.join(PACKAGE_DIR, "*"))
        # Unpacked into a scratch root with a space in its path.
        self.root = os.path.join(scratch, "unpacked root")
        ps.run("dpkg-deb", "-x", self.deb, self.root)

    def field(self, name):
        return ps.run("dpkg-deb", "-f", self.deb, name, text=True).stdout.strip()

    def path(self, relative):
        return os.path.join(self.root, "usr", relative)


@pytest.fixture(scope="module")
def package(tmp_path_factory):
    return Package(PACKAGE, str(tmp_path_factory.mktemp("deb")))


def lintian_tags(changes):
    """lintian's tags on the upload of a .changes file (the source package and the binaries)
    with every level shown, pedantic and informational ones included: a sorted list of
    (level letter, package, tag and context); overridden tags have the level O."""
    done = subprocess.run(["lintian", "--pedantic", "--info", "--display-level", ">=pedantic",
                           "--show-overrides", "--tag-display-limit", "0", changes],
                          capture_output=True, text=True, timeout=600)
    tags = re.findall(r"^([EWIPXO]): ([^:]+): (.*)$", done.stdout, re.M)
    assert done.returncode == 0 or any(level == "E" for level, _, _ in tags), done.stderr
    return sorted(tags)


def debian_release():
    """The number of the Debian release the tests run on; None for testing or unstable, which
    have none yet."""
    release = platform.freedesktop_os_release()
    return int(release["VERSION_ID"]) if release.get("ID") == "debian" and \
        release.get("VERSION_ID", "").isdigit() else None


def test_lintian_reports_nothing_but_the_intended_overrides(package):
    require_tools("lintian")
    (changes,) = glob.glob(os.path.join(PACKAGE_DIR, f"rasterkit_{ps.DEB_VERSION}_*.changes"))
    overridden = [
        # No release tarballs to watch, no homepage yet.
        ("rasterkit source", "debian-watch-file-is-missing"),
        ("rasterkit source", "no-homepage-field"),
        # Not uploaded to Debian: no bug for the first upload to close.
        *((name, "initial-upload-closes-no-bugs "
                 f"[usr/share/doc/{name}/changelog.Debian.gz:1]")
          for name in (PACKAGE, DEV_PACKAGE)),
        # The word list is the game's data under the name the game opens, not documentation.
        (PACKAGE, "package-contains-documentation-outside-usr-share-doc "
                  "[usr/share/molvek/wordlist.txt]"),
        # The browser build's sources: their CMakeLists.txt files are CMake, not
        # documentation, and the toolkit's folder is rasterkit/ inside rasterkit/, as its
        # includes name it.
        *((DEV_PACKAGE, "package-contains-documentation-outside-usr-share-doc "
                        f"[usr/src/rasterkit/{lists}]")
          for lists in ("CMakeLists.txt", "rasterkit/CMakeLists.txt",
                        "rasterkit/web/CMakeLists.txt")),
        (DEV_PACKAGE, "repeated-path-segment rasterkit [usr/src/rasterkit/rasterkit/]"),
    ]
    # From Debian 13 on, lintian reports AppStream's findings under one tag: the only one
    # is accepted (see the metainfo's validation below).
    if debian_release() is None or debian_release() >= 13:
        overridden.append((PACKAGE, 'appstream-metadata-validation-failed Problems reported '
                                    'by "appstreamcli validate-tree".'))
    expected = [("O", *tag) for tag in overridden]
    # Debian 12's lintian knows the policy up to 4.6.2: the current one, which Debian 13's
    # lintian asks for, is newer than it knows.
    if debian_release() == 12:
        expected.append(("W", "rasterkit source",
                         "newer-standards-version 4.7.2 (current is 4.6.2)"))
    assert lintian_tags(changes) == sorted(expected)


def test_contents(package):
    listing = ps.run("dpkg-deb", "-c", package.deb, text=True).stdout.splitlines()
    entries = {}
    for line in listing:
        mode, owner, _, _, _, path = line.split(None, 5)
        entries[path] = (mode, owner)
    files = {p[len("./usr/"):]: m for p, m in entries.items() if not p.endswith("/")}
    assert set(files) == set(ps.GAMES_PACKAGE_FILES)
    for relative, executable in ps.GAMES_PACKAGE_FILES.items():
        assert files[relative] == ("-rwxr-xr-x" if executable else "-rw-r--r--", "root/root"), \
            relative
    for path, (mode, owner) in entries.items():
        assert path == "./" or path.startswith("./usr/"), path
        if path.endswith("/"):
            assert (mode, owner) == ("drwxr-xr-x", "root/root"), path


def test_installed_molvek_runs_in_its_data_directory_from_anywhere(package, display, program):
    elsewhere = os.path.join(package.scratch, "an unrelated dir")
    os.makedirs(elsewhere, exist_ok=True)
    launcher = package.path("games/molvek")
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
def test_installed_program_opens_its_window_with_the_class_of_its_menu_entry(package, program,
                                                                            name):
    elsewhere = os.path.join(package.scratch, "another dir")
    os.makedirs(elsewhere, exist_ok=True)
    prog = program(name, cwd=elsewhere, binary=package.path("games/" + name))
    try:
        prog.find_window()
    except RuntimeError as error:
        raise AssertionError(prog.errors().decode(errors="replace")) from error
    entry = ps.desktop_entry(package.path(f"share/applications/{ps.app_id(name)}.desktop"))
    # The class is set right after the window is created, and the window may be seen before
    # it: wait for it to be set, then it must be the entry's.
    wm_class, _ = poll(prog.wm_class, lambda found: found is not None, TIMEOUT)
    assert wm_class == (entry["TryExec"], entry["StartupWMClass"])


@pytest.mark.parametrize("name", sorted(PROGRAMS))
def test_installed_program_hints_a_fixed_size_its_process_and_the_packaged_icon(package,
                                                                                program, name):
    elsewhere = os.path.join(package.scratch, "a third dir")
    os.makedirs(elsewhere, exist_ok=True)
    prog = program(name, cwd=elsewhere, binary=package.path("games/" + name))
    prog.find_window()
    desktop.assert_window_hints(prog, PROGRAMS[name], lambda size: package.path(
        f"share/icons/hicolor/{size}x{size}/apps/{ps.app_id(name)}.png"))


def test_copyright_file_is_machine_readable_with_each_licence_in_full(package):
    copyright_format = require_module("debian.copyright", "python3-debian")
    with open(package.path(f"share/doc/{PACKAGE}/copyright")) as f:
        parsed = copyright_format.Copyright(f, strict=True)
    assert parsed.header.format == \
        "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    owners = {
        "rasterkit/startup.cpp": ("Expat", "Seed cfe5a61b maintainers"),
        "LICENSE": ("Expat", "Seed cfe5a61b maintainers"),
        "programs/molvek/wordlist.txt": ("SCOWL", "Kevin Atkinson"),
    }
    for path, (licence, holder) in owners.items():
        paragraph = parsed.find_files_paragraph(path)
        assert paragraph.license.synopsis == licence, path
        assert holder in paragraph.copyright, path
    texts = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
    assert set(texts) == {"Expat", "SCOWL"}
    with open(os.path.join(ps.SOURCE_DIR, "LICENSE")) as f:
        licence = f.read()
    permission = licence[licence.index("Permission is hereby granted"):]
    assert texts["Expat"].split() == permission.split()
    with open(os.path.join(ps.SOURCE_DIR, "programs", "molvek", "wordlist.README")) as f:
        notice = re.split(r"\n-+\n", f.read(), maxsplit=1)[1]
    assert texts["SCOWL"].split() == notice.split()


def test_metainfo_validates_with_the_packaged_desktop_entries_and_icons(package):
    require_tools("appstreamcli")
    findings, report = ps.appstream_findings("validate-tree", package.root)
    assert findings == [], report
    installed = sorted(os.listdir(package.path("share/metainfo")))
    assert installed == sorted(ps.app_id(name) + ".metainfo.xml" for name in PROGRAMS)


def test_molvek_manual_page_names_the_packaged_word_list(package):
    with gzip.open(package.path("share/man/man6/molvek.6.gz"), "rt") as f:
        assert ".I /usr/share/molvek/wordlist.txt\n" in f.read()
    assert os.path.isfile(package.path("share/molvek/wordlist.txt"))


# The development package: the toolkit's headers, static library, CMake package and .pc file.

@pytest.fixture(scope="module")
def dev_package(tmp_path_factory):
    return Package(DEV_PACKAGE, str(tmp_path_factory.mktemp("dev")))


def multiarch_libdir(package):
    """The package's library directory, lib/<multiarch triplet>."""
    (found,) = glob.glob(package.path("lib/*/librasterkit.a"))
    return os.path.dirname(found)


def test_dev_package_holds_the_toolkit_with_its_documents(dev_package):
    libdir = multiarch_libdir(dev_package)
    multiarch = os.path.relpath(libdir, dev_package.path(""))
    targets = glob.glob(os.path.join(libdir, "cmake", "rasterkit", "rasterkitTargets-*.cmake"))
    assert len(targets) == 1, targets
    config = os.path.basename(targets[0])[len("rasterkitTargets-"):-len(".cmake")]
    expected = {f.replace("LIB/", multiarch + "/").replace("CONFIG", config)
                for f in ps.TOOLKIT_FILES} | set(ps.DEV_DOC_FILES)
    expected.add(ps.DEV_LINTIAN_OVERRIDES)
    assert ps.files_under(dev_package.path("")) == expected


def test_dev_package_holds_the_guide_and_the_example_as_they_are_in_the_sources(dev_package):
    for installed, source in ps.DEV_GUIDE.items():
        digests.assert_same_files(dev_package.path(f"{ps.DEV_DOC_DIR}/{installed}"),
                                  os.path.join(ps.SOURCE_DIR, source), installed)


def pkg_config(package, *args):
    """pkg-config's output for the .pc file of the unpacked package."""
    require_tools("pkg-config")
    return ps.run("pkg-config", *args, text=True, env=dict(
        os.environ, PKG_CONFIG_PATH=os.path.join(multiarch_libdir(package), "pkgconfig"))
                  ).stdout


def test_dev_package_pkg_config_prints_the_plain_flags_of_a_system_package(dev_package):
    # Under /usr the headers and the library are where the compiler looks anyway: no -I or
    # -L at all, as with the GL packages' own files (glut's adds -DFREEGLUT_STATIC).
    flags = pkg_config(dev_package, "--cflags", "--libs", "rasterkit").split()
    assert [flag for flag in flags if flag.startswith(("-I", "-L"))] == []
    assert "-lrasterkit" in flags
    assert pkg_config(dev_package, "--variable=includedir", "rasterkit").strip() == \
        "/usr/include"


def test_a_consumer_built_against_the_dev_package_shows_what_it_drew(dev_package, program,
                                                                    tmp_path):
    # The consumer built as the guide says, with pkg-config's flags for the unpacked package
    # (its prefix moved there): the flags of the modules its .pc file requires make the link
    # line, so a module left out fails the link, and one that names no installed .pc file
    # fails pkg-config. The prefix is a link without the blank of the unpacked root's path,
    # which pkg-config's flags would split.
    prefix = tmp_path / "usr"
    prefix.symlink_to(dev_package.path(""))
    flags = pkg_config(dev_package, f"--define-variable=prefix={prefix}", "--cflags", "--libs",
                       "rasterkit")
    binary = str(tmp_path / "consumer")
    ps.run(ps.CXX, *shlex.split(ps.CXX_FLAGS), *shlex.split(ps.LINKER_FLAGS), "-std=c++17",
           "-o", binary, os.path.join(ps.CONSUMER, "consumer.cpp"), *shlex.split(flags))
    prog = program("consumer", binary=binary)
    prog.find_window(title="consumer")
    ps.shows(prog, ps.PICTURE)


def test_dev_package_depends_names_the_package_of_every_module_its_pc_file_requires(
        dev_package):
    required = [line.split()[0] for line in
                pkg_config(dev_package, "--print-requires", "rasterkit").splitlines()
                if line.strip()]
    assert required, "the .pc file requires nothing"
    alternatives = depends_alternatives(dev_package.field("Depends"))
    for module in required:
        directory = ps.run("pkg-config", "--variable=pcfiledir", module, text=True).stdout
        owner = owning_package(os.path.join(directory.strip(), module + ".pc"))
        assert any(owner in names for names in alternatives), \
            f"{module}.pc is in {owner}, not in Depends"


def test_dev_package_depends_names_the_package_of_every_library_a_consumer_links(dev_package):
    flags = pkg_config(dev_package, "--libs", "rasterkit")
    libraries = set(re.findall(r"(?:^|\s)-l(\S+)", flags)) - {"rasterkit"}
    assert {"GL", "GLU", "glut", "GLX", "X11"} <= libraries, flags
    alternatives = depends_alternatives(dev_package.field("Depends"))
    for library in sorted(libraries):
        # The development link, lib<name>.so, as the linker finds it (not the library it names).
        linked = os.path.normpath(
            ps.run("c++", f"-print-file-name=lib{library}.so", text=True).stdout.strip())
        owner = owning_package(linked)
        assert any(owner in names for names in alternatives), \
            f"lib{library}.so is in {owner}, not in Depends"
