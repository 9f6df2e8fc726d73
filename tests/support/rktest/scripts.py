"""The environment a test runs one of the scripts of scripts/ (or fuzz/run.sh) with.

    from rktest.scripts import script_env
    subprocess.run(["bash", path], env=script_env(PATH=stubs, RASTERKIT_NO_APT="1"))

A script's behaviour follows variables of its environment (RASTERKIT_FUZZ_SECONDS,
RASTERKIT_NO_APT, SOURCE_DATE_EPOCH, PORT, ...): a test names those it runs the script with,
and none comes from the environment the tests were started in. script_env is the caller's
environment without any RASTERKIT_ variable and without the other variables that the scripts
read (SCRIPT_VARIABLES), then the test's own values.
"""
import os

# What the scripts read besides their RASTERKIT_ variables: the packages' timestamp
# (package.sh), the server's port and Node.js's module path (web.sh), the tools' cache
# (npm-tools.sh), the X display (run.sh) and CI (test-release.sh passes it on).
SCRIPT_VARIABLES = ("SOURCE_DATE_EPOCH", "PORT", "NODE_PATH", "XDG_CACHE_HOME", "DISPLAY", "CI")


def script_env(**values):
    """The caller's environment without what changes a script's behaviour, then `values`."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("RASTERKIT_") and name not in SCRIPT_VARIABLES}
    env.update(values)
    return env


def package_list(name):
    """The packages of the list scripts/packages-NAME.txt, in its order."""
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "..", "scripts",
                           f"packages-{name}.txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def build_dependencies():
    """The Build-Depends of debian/control, as Debian's own parser reads them: a list of the
    package names each entry accepts (its alternatives), debhelper-compat as the package that
    provides it, debhelper."""
    from debian.deb822 import Deb822, PkgRelation

    with open(os.path.join(os.path.dirname(__file__), "..", "..", "..", "debian", "control"),
              encoding="utf-8") as f:
        source = next(Deb822.iter_paragraphs(f))
    # The field's last entry ends with a comma, which leaves nothing after it.
    entries = [entry.strip() for entry in source["Build-Depends"].split(",") if entry.strip()]
    return [[{"debhelper-compat": "debhelper"}.get(alt["name"], alt["name"]) for alt in entry]
            for entry in PkgRelation.parse_relations(", ".join(entries))]


def build_list():
    """What deps.sh's list build installs on a machine that has none of it, in its order: the
    first alternative of each Build-Depends entry, then scripts/packages-build.txt."""
    return [entry[0] for entry in build_dependencies()] + package_list("build")
