"""The site's build is reproducible: built a second time from a copy of the same sources, in
another directory and later, it writes the same files with the same bytes as the build the
tests run on (pages, scripts, WebAssembly, molvek's data, the compressed copies and the
service worker with its file list), so that the service worker's cache name, a digest of the
files, changes only when a file does."""
import os
import subprocess

import pytest

from rktest import digests, programs
from rktest.browser import WEB_DIR
from rktest.scripts import script_env


@pytest.fixture(scope="module")
def second_site(tmp_path_factory):
    """The site of scripts/web.sh --build run on a copy of the sources in another directory."""
    copy = str(tmp_path_factory.mktemp("again") / "another-checkout")
    programs.copy_sources(copy)
    subprocess.run(["bash", os.path.join(copy, "scripts", "web.sh"), "--build"], cwd=copy,
                   env=script_env(RASTERKIT_NO_APT="1", RASTERKIT_JOBS="4"), check=True, stdout=subprocess.DEVNULL, timeout=1500)
    return os.path.join(copy, "build", "web")


def test_a_second_build_elsewhere_writes_the_same_site(second_site):
    files = sorted(os.listdir(WEB_DIR))
    assert sorted(os.listdir(second_site)) == files
    differing = []
    for name in files:
        with open(os.path.join(WEB_DIR, name), "rb") as first, \
                open(os.path.join(second_site, name), "rb") as second:
            described = digests.describe(second.read(), first.read(), name)
        if described:
            differing.append(described)
    assert differing == []
