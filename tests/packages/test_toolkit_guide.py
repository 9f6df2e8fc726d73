"""The toolkit's guide, docs/rasterkit.md, as a developer reads it beside the development
package: every path and header it names is a file or folder of librasterkit-dev (the
package's own file list); its servers listen on 127.0.0.1 only; the first CMake it shows is
the example's own CMakeLists.txt, with the example's buttons; every option of the page
function is in it; and its CMake samples, copied out of the guide as a user copies them, with
the sources they name, build natively and for the browser against the package alone, where
the example's page shows what its native window shows."""
import fnmatch
import io
import os
import re
import tarfile

import pytest
from PIL import Image

from rktest import packages as ps
from rktest.browser import Browser, Site, require_chromium
from rktest.images import assert_same

GUIDE = os.path.join(ps.SOURCE_DIR, "docs", "rasterkit.md")


def guide():
    with open(GUIDE) as f:
        return f.read()


def blocks(language):
    """The guide's code blocks in that language, in their order."""
    return re.findall(r"^```" + language + r"\n(.*?)^```", guide(), re.M | re.S)


@pytest.fixture(scope="module")
def package_files():
    """Every file and folder of librasterkit-dev, as absolute paths."""
    listing = ps.run("dpkg-deb", "--fsys-tarfile", ps.dev_deb(), text=False).stdout
    with tarfile.open(fileobj=io.BytesIO(listing)) as tar:
        return {"/" + os.path.normpath(m.name) for m in tar.getmembers()} - {"/."}


def test_every_path_and_header_the_guide_names_is_in_the_package(package_files):
    text = guide()
    # Absolute paths of the installed tree.
    paths = {p.rstrip(".,:;/") for p in re.findall(r"/usr/[\w./+-]*", text)}
    assert "/usr/src/rasterkit" in paths and "/usr/share/doc/librasterkit-dev/examples" in paths
    # /usr and /usr/local are named as prefixes, not as files.
    missing = {p for p in paths - {"/usr", "/usr/local"} if p not in package_files}
    assert not missing, missing
    # Headers, as an include names them: include/rasterkit/ of the package.
    headers = set(re.findall(r"(?<![\w/])rasterkit/\w+\.h\b", re.sub(r"/usr/\S*", "", text)))
    assert "rasterkit/rasterkit.h" in headers
    assert not {h for h in headers if "/usr/include/" + h not in package_files}, headers
    # The first column of the installed files' table, relative to the prefix /usr.
    rows = re.findall(r"^\| `([^`|]+)` \|", text, re.M)
    prefixed = [r for r in rows if r.startswith(("include/", "lib/", "share/", "src/"))]
    assert len(prefixed) >= 6, rows
    for row in prefixed:
        row = row.replace("lib/", "lib/x86_64-linux-gnu/", 1) if row.startswith("lib/") else row
        pattern = "/usr/" + row.rstrip("/")
        assert fnmatch.filter(package_files, pattern), row
    # The table of /usr/src/rasterkit, and the files it names in web/.
    section = text[text.index("| in `/usr/src/rasterkit` |"):]
    section = section[:section.index("\n\n")]
    # Each row: its folders or files, then the files of its first folder that it names.
    for row in section.split("\n")[2:]:
        place, what = row.strip("|").split("|", 1)
        places = re.findall(r"`([\w./]+)`", place)
        folder = places[0] if places[0].endswith("/") else ""
        for name in places + [folder + n for n in re.findall(r"`([\w.]+)`", what)]:
            assert "/usr/src/rasterkit/" + name.rstrip("/") in package_files, name


def test_the_guides_servers_listen_on_this_machine_only():
    servers = re.findall(r"^.*http\.server.*$", guide(), re.M)
    assert servers
    for line in servers:
        assert re.search(r"--bind 127\.0\.0\.1(\s|$)", line), line


def served_folder(build):
    """The folder of `build`, the example's browser build, that the guide's server serves: the
    folder its command names inside the build the guide's emcmake makes."""
    (command,) = re.findall(r"^python3 -m http\.server .*-d (\S+)", guide(), re.M)
    (made,) = re.findall(r"^emcmake cmake .*-B (\S+)", guide(), re.M)
    assert command.startswith(made + "/"), (command, made)
    return os.path.join(build, command[len(made) + 1:])


def test_the_first_cmake_of_the_guide_is_the_examples_for_both_builds():
    with open(os.path.join(ps.SOURCE_DIR, "examples", "CMakeLists.txt")) as f:
        assert blocks("cmake")[0] == f.read()
    with open(os.path.join(ps.SOURCE_DIR, "examples", "controls.html")) as f:
        assert blocks("html")[0] == f.read()
    # The keys of its buttons are keys the example reads.
    with open(os.path.join(ps.SOURCE_DIR, "examples", "panel_window.cpp")) as f:
        assert "rasterkit::updatePan()" in f.read()
    assert re.findall(r'data-key="(\w+)"', blocks("html")[0]) == ["a", "d", "r"]


def test_every_option_of_the_page_function_is_in_the_guide():
    with open(os.path.join(ps.SOURCE_DIR, "rasterkit", "cmake", "rasterkit_web.cmake")) as f:
        code = f.read()
    function = code[code.index("function(rasterkit_add_web_page)"):]
    parsed = re.search(r'cmake_parse_arguments\(PARSE_ARGV 0 arg "([^"]*)"\s+"([^"]*)"\s+'
                       r'"([^"]*)"\)', function)
    options = {o for group in parsed.groups() for o in group.split(";")}
    assert {"TARGET", "TITLE", "CONTROLS", "APP_ICON"} <= options
    table = re.findall(r"^\| (`[A-Z_]+`(?:, `[A-Z_]+`)*) \|", guide(), re.M)
    documented = {o for row in table for o in re.findall(r"`([A-Z_]+)`", row)}
    assert documented == options


def sample_sources(sample, package_usr):
    """The files that a CMake sample of the guide names in add_executable and in CONTROLS,
    as a user has them: a program or page the guide shows, from the guide; the example's
    program, from the package's examples folder."""
    files = {}
    names = re.findall(r"add_executable\(\w+ ([\w. ]+)\)", sample)[0].split()
    names += re.findall(r"\bCONTROLS ([\w.]+)", sample)
    for name in names:
        if name == "hello.cpp":
            files[name] = blocks("cpp")[0]
        elif name == "controls.html":
            files[name] = blocks("html")[0]
        else:
            with open(os.path.join(package_usr, ps.DEV_DOC_DIR, "examples", name)) as f:
                files[name] = f.read()
    return files


@pytest.mark.parametrize("index", range(len(blocks("cmake"))))
def test_the_guides_cmake_builds_as_a_user_copies_it(index, package_usr, program, tmp_path):
    sample = blocks("cmake")[index]
    source = tmp_path / "project"
    source.mkdir()
    (source / "CMakeLists.txt").write_text(sample)
    for name, text in sample_sources(sample, package_usr).items():
        (source / name).write_text(text)
    target = re.search(r"add_executable\((\w+) ", sample).group(1)

    # Native, against the unpacked package.
    ps.build_cmake_project(str(source), str(tmp_path / "build"),
                           f"-DCMAKE_PREFIX_PATH={package_usr}")
    binary = str(tmp_path / "build" / target)
    assert os.access(binary, os.X_OK), binary
    if "rasterkit_add_web_page" not in sample:
        return

    # For the browser, against the package alone; the page's canvas equals the window.
    assert target == "rasterkit_example", target
    done = ps.emcmake_build(package_usr, str(tmp_path), str(source), str(tmp_path / "web"))
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    require_chromium()
    native = program(target, binary=binary)
    native.find_window(title="rasterkit example")
    want = ps.shows(native, ps.EXAMPLE_PANEL + ps.EXAMPLE_GRID)
    native.stop()
    # The served folder holds the page's files and nothing of the build's.
    served = served_folder(str(tmp_path / "web"))
    assert sorted(os.listdir(served)) == ["favicon.svg", f"{target}.html", f"{target}.js",
                                          f"{target}.wasm"]
    with Site(served) as site, Browser() as browser:
        browser.open(site.url(target + ".html"))
        browser.wait_frames(2)
        assert browser.driver.title == "rasterkit example"
        left, top, width, height = browser.box()
        got = browser.canvas()
        assert browser.console_errors() == []
    assert (width / want.size[0]) == (height / want.size[1]), (width, height, want.size)
    assert_same(got, want.resize(got.size, Image.NEAREST), "the example's canvas")
