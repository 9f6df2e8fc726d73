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
