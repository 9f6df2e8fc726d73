"""Fixtures of the packaging tests."""
import pytest

from rktest import packages as ps


@pytest.fixture(scope="module")
def toolkit_prefix(tmp_path_factory):
    """A scratch prefix that the toolkit (the dev component of the build) was installed into."""
    root = str(tmp_path_factory.mktemp("toolkit") / "prefix")
    ps.install_toolkit(root)
    return root


@pytest.fixture(scope="module")
def package_usr(tmp_path_factory):
    """The usr/ directory of librasterkit-dev, unpacked into a scratch directory."""
    return ps.unpacked_package(str(tmp_path_factory.mktemp("package")))
