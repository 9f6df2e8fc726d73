"""`cmake --install` into a scratch prefix: the layout, the desktop entries, the icons drawn from
the programs' tables, the manual pages and the molvek launcher."""
import gzip
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

import packaging_support as ps

# A stand-in for the real word game: prints its working directory and its arguments, each ended
# by a NUL byte.
STUB = '#!/bin/sh\nprintf \'%s\\0\' "$(pwd -P)" "$@"\n'


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        # A prefix with a space in it: nothing installed may split paths on blanks.
        cls.prefix = os.path.join(cls.scratch.name, "install root")
        ps.run(ps.CMAKE, "--install", ps.BUILD_DIR, "--prefix", cls.prefix)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_installs_exactly_the_expected_files_with_their_modes(self):
        self.assertEqual(ps.files_under(self.prefix), set(ps.INSTALLED_FILES))
        for relative, executable in ps.INSTALLED_FILES.items():
            mode = stat.S_IMODE(os.stat(self.path(relative)).st_mode)
            with self.subTest(relative):
                self.assertEqual(mode, 0o755 if executable else 0o644)

    def test_word_list_is_the_bundled_one(self):
        with open(self.path("share/molvek/wordlist.txt"), "rb") as installed, \
                open(os.path.join(ps.SOURCE_DIR, "molvek", "wordlist.txt"), "rb") as bundled:
            self.assertEqual(installed.read(), bundled.read())

    def test_desktop_entries_are_valid_and_name_installed_commands_and_icons(self):
        for program, _, size, terminal in ps.PROGRAMS:
            entry_path = self.path(f"share/applications/{program}.desktop")
            with self.subTest(program):
                check = subprocess.run(["desktop-file-validate", entry_path],
                                       capture_output=True, text=True, timeout=60)
                self.assertEqual((check.returncode, check.stdout + check.stderr), (0, ""))
                entry = ps.desktop_entry(entry_path)
                self.assertEqual(entry["Type"], "Application")
                self.assertEqual(entry["Exec"], program)
                self.assertTrue(os.access(self.path("bin/" + entry["Exec"]), os.X_OK))
                self.assertTrue(os.path.isfile(
                    self.path(f"share/icons/hicolor/{size}x{size}/apps/{entry['Icon']}.png")))
                self.assertEqual(entry["Terminal"], "true" if terminal else "false")

    def test_icons_are_drawn_from_the_programs_own_tables(self):
        for program, _, size, _ in ps.PROGRAMS:
            with self.subTest(program):
                width, height, rows = ps.read_png(
                    self.path(f"share/icons/hicolor/{size}x{size}/apps/{program}.png"))
                self.assertEqual((width, height), (size, size))
                self.assertEqual(rows, ps.expected_icon_rows(program))

    def test_manual_pages_render_without_warnings(self):
        for program, _, _, _ in ps.PROGRAMS:
            page = self.path(f"share/man/man6/{program}.6.gz")
            with self.subTest(program):
                with open(page, "rb") as f:
                    packed = f.read()
                # gzip -n: no file name and no time stamp, so rebuilds give the same bytes.
                self.assertEqual(packed[3] & 0x08, 0)
                self.assertEqual(packed[4:8], b"\0\0\0\0")
                source = gzip.decompress(packed).decode()
                self.assertTrue(source.startswith(f".TH {program.upper()} 6 "))
                self.assertNotIn("@", source)
                shown = subprocess.run(["man", "--warnings", "-l", page], capture_output=True,
                                       text=True, timeout=60,
                                       env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                self.assertIn(f"{program} - ", shown.stdout)


class MolvekLauncher(unittest.TestCase):
    """The launcher, with the real game replaced by a stub that reports where and how it was
    started, in a copy of the installed tree moved elsewhere."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        installed = os.path.join(cls.scratch.name, "first")
        ps.run(ps.CMAKE, "--install", ps.BUILD_DIR, "--prefix", installed)
        cls.root = os.path.join(cls.scratch.name, "moved 'there' $HOME")
        shutil.copytree(installed, cls.root, symlinks=True)
        program = os.path.join(cls.root, "libexec", "molvek", "molvek")
        with open(program, "w") as f:
            f.write(STUB)
        os.chmod(program, 0o755)
        cls.datadir = os.path.realpath(os.path.join(cls.root, "share", "molvek"))
        cls.elsewhere = os.path.join(cls.scratch.name, "some other dir")
        os.mkdir(cls.elsewhere)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def launch(self, command, *args):
        done = subprocess.run([command, *args], cwd=self.elsewhere, capture_output=True,
                              text=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertTrue(done.stdout.endswith("\0"))
        return done.stdout.split("\0")[:-1]

    def test_runs_the_game_in_the_data_directory_with_the_arguments_unchanged(self):
        args = ["-display", ":9", "two words", "*", "$(touch injected)", "", "-", "a\nb"]
        cases = [
            ("by absolute path", os.path.join(self.root, "bin", "molvek")),
            ("by relative path", os.path.relpath(os.path.join(self.root, "bin", "molvek"),
                                                 self.elsewhere)),
        ]
        for label, command in cases:
            with self.subTest(label):
                lines = self.launch(command, *args)
                self.assertEqual(lines, [self.datadir] + args)
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assertFalse(os.path.exists(os.path.join(self.datadir, "injected")))

    def test_found_through_a_symbolic_link_in_another_directory(self):
        links = os.path.join(self.scratch.name, "links")
        os.makedirs(links, exist_ok=True)
        link = os.path.join(links, "molvek")
        if not os.path.lexists(link):
            os.symlink(os.path.join(self.root, "bin", "molvek"), link)
        self.assertEqual(self.launch(link), [self.datadir])

    def test_found_by_name_on_the_path(self):
        env = dict(os.environ, PATH=os.path.join(self.root, "bin") + os.pathsep + "/usr/bin:/bin")
        done = subprocess.run(["molvek", "x"], cwd=self.elsewhere, env=env, capture_output=True,
                              text=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout), (0, self.datadir + "\0x\0"))

    def test_ends_with_an_error_when_the_data_directory_is_gone(self):
        broken = os.path.join(self.scratch.name, "broken")
        shutil.copytree(self.root, broken, symlinks=True)
        shutil.rmtree(os.path.join(broken, "share", "molvek"))
        done = subprocess.run([os.path.join(broken, "bin", "molvek")], cwd=self.elsewhere,
                              capture_output=True, text=True, timeout=60)
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    unittest.main()
