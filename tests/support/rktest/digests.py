"""Comparing large bytes (packages, files, raw pictures) with a failure that says at once what
differs: the lengths, the SHA-256 digests and the first differing offset with a few bytes on
either side. pytest's own report of `==` on bytes builds a diff of the whole data, which takes
minutes for a package.

    from rktest import digests
    digests.assert_same_bytes(got, want, "rasterkit-games.deb")
    digests.first_difference(b"abc", b"abd")      # 2; None when equal
"""
import hashlib

CONTEXT = 8  # bytes shown on either side of the first difference


def first_difference(got, want):
    """The offset of the first byte at which got and want differ (the shorter one's length when
    one is the other's start), or None when they are equal."""
    if got == want:
        return None
    shorter = min(len(got), len(want))
    # Halving the range keeps the search at C speed on data of any size.
    low, high = 0, shorter
    while low < high:
        middle = (low + high) // 2
        if got[low:middle + 1] == want[low:middle + 1]:
            low = middle + 1
        else:
            high = middle
    return low


def describe(got, want, what="bytes"):
    """One line on how got and want differ, or None when they are equal."""
    at = first_difference(got, want)
    if at is None:
        return None
    start = max(0, at - CONTEXT)

    def near(data):
        return data[start:at + CONTEXT].hex(" ")

    return (f"{what} differ at offset {at}: got {len(got)} bytes, sha256 "
            f"{hashlib.sha256(got).hexdigest()[:16]}, [{near(got)}]; want {len(want)} bytes, "
            f"sha256 {hashlib.sha256(want).hexdigest()[:16]}, [{near(want)}] (from offset "
            f"{start})")


def assert_same_bytes(got, want, what="bytes"):
    """Fails, saying how, unless got and want are the same bytes."""
    difference = describe(got, want, what)
    if difference is not None:
        raise AssertionError(difference)


def assert_same_files(got_path, want_path, what=None):
    """Fails, saying how, unless the two files hold the same bytes."""
    with open(got_path, "rb") as got, open(want_path, "rb") as want:
        assert_same_bytes(got.read(), want.read(), what or f"{got_path} and {want_path}")
