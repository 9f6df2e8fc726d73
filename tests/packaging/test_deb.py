"""The Debian package made by CPack: its control fields, its dependencies against what the
binaries link, its contents, and the programs started from the unpacked tree under Xvfb."""
import glob
import os
import re
import subprocess
import tempfile
import unittest

import harness
import packaging_support as ps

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


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        out = os.path.join(cls.scratch.name, "out")
        ps.run(ps.CPACK, "-G", "DEB", "-B", out, "--config",
               os.path.join(ps.BUILD_DIR, "CPackConfig.cmake"), cwd=ps.BUILD_DIR)
        arch = ps.run("dpkg", "--print-architecture", text=True).stdout.strip()
        cls.deb = os.path.join(out, f"{PACKAGE}_{ps.VERSION}_{arch}.deb")
        cls.arch = arch
        # Unpacked as dpkg would install it, but into a scratch root with a space in its path.
        cls.root = os.path.join(cls.scratch.name, "unpacked root")
        ps.run("dpkg-deb", "-x", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return ps.run("dpkg-deb", "-f", self.deb, name, text=True).stdout.strip()

    def test_control_fields(self):
        self.assertTrue(os.path.isfile(self.deb), glob.glob(os.path.dirname(self.deb) + "/*"))
        expected = {
            "Package": PACKAGE,
            "Version": ps.VERSION,
            "Architecture": self.arch,
            "Section": "games",
            "Priority": "optional",
        }
        for name, value in expected.items():
            with self.subTest(name):
                self.assertEqual(self.field(name), value)
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        summary, *long_lines = self.field("Description").split("\n")
        self.assertIn("word game", summary)
        self.assertTrue(long_lines and all(line.startswith(" ") for line in long_lines))

    def test_depends_names_the_package_of_every_linked_library(self):
        alternatives = depends_alternatives(self.field("Depends"))
        accepted = set().union(*alternatives)
        self.assertTrue({"libglut3.12", "libglu1-mesa"} <= accepted, alternatives)
        binaries = ["usr/bin/zembrix", "usr/bin/korvamin", "usr/libexec/molvek/molvek"]
        for binary in binaries:
            path = os.path.join(self.root, binary)
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                                ps.run("readelf", "-d", path, text=True).stdout)
            resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)",
                                       ps.run("ldd", path, text=True).stdout, re.M))
            self.assertTrue(needed, binary)
            for library in needed:
                with self.subTest(binary=binary, library=library):
                    package = owning_package(resolved[library])
                    self.assertTrue(any(package in names for names in alternatives),
                                    f"{library} is in {package}, not in Depends")

    def test_contents(self):
        listing = ps.run("dpkg-deb", "-c", self.deb, text=True).stdout.splitlines()
        entries = {}
        for line in listing:
            mode, owner, _, _, _, path = line.split(None, 5)
            entries[path] = (mode, owner)
        files = {p[len("./usr/"):]: m for p, m in entries.items() if not p.endswith("/")}
        self.assertEqual(set(files), set(ps.INSTALLED_FILES))
        for relative, executable in ps.INSTALLED_FILES.items():
            with self.subTest(relative):
                self.assertEqual(files[relative],
                                 ("-rwxr-xr-x" if executable else "-rw-r--r--", "root/root"))
        for path, (mode, owner) in entries.items():
            with self.subTest(path):
                self.assertTrue(path.startswith("./usr/"))
                if path.endswith("/"):
                    self.assertEqual((mode, owner), ("drwxr-xr-x", "root/root"))

    def test_installed_molvek_runs_in_its_data_directory_from_anywhere(self):
        elsewhere = os.path.join(self.scratch.name, "an unrelated dir")
        os.makedirs(elsewhere, exist_ok=True)
        launcher = os.path.join(self.root, "usr", "bin", "molvek")
        with harness.Display() as display:
            # DISPLAY is empty: the window opens only if the -display argument reaches GLUT.
            with harness.Program(display, "molvek", binary=launcher, cwd=elsewhere,
                                 args=["-display", display.name], env={"DISPLAY": ""},
                                 use_pty=True) as prog:
                prog.find_window("MOLVEK")
                out = prog.read_output(until=rb"Word: [^\n]*\n")
        self.assertIn(b"wordlist opened.\n", out)
        word = re.search(rb"Word: ([^\n]*)\n", out)
        self.assertIsNotNone(word, out[-400:])
        with open(os.path.join(self.root, "usr", "share", "molvek", "wordlist.txt"), "rb") as f:
            self.assertIn(word.group(1), f.read().split(b"\n"))
        self.assertEqual(os.listdir(elsewhere), [])

    def test_installed_programs_open_their_windows(self):
        elsewhere = os.path.join(self.scratch.name, "another dir")
        os.makedirs(elsewhere, exist_ok=True)
        for program, title, _, _ in ps.PROGRAMS:
            with self.subTest(program), harness.Display() as display, \
                    harness.Program(display, program, cwd=elsewhere,
                                    binary=os.path.join(self.root, "usr", "bin", program)) as prog:
                try:
                    prog.find_window(title)
                except RuntimeError as error:
                    raise AssertionError(prog.errors().decode(errors="replace")) from error


if __name__ == "__main__":
    unittest.main()
