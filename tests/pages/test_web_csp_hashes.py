"""The page kit's inline_hashes.py, which gives rasterkit_write_web_html the policy's sources of
a page's inline scripts and style sheets: the digests of known texts, as a browser computes
them over the page's bytes, in the page's order, and a page whose script or style sheet has no
end tag refused with a message naming the page. Runs the script as the page function does, on a
file, with this interpreter; needs no built site."""
import subprocess
import sys

import pytest

from rktest.programs import TIMEOUT, source_path

SCRIPT = source_path("rasterkit", "page", "inline_hashes.py")

# Digests of texts, written out (SHA-256, base64) as a browser's policy names them.
EMPTY = "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"
ABC = "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='"
X = "'sha256-LXEWQrcmsEQBYnyp+6wy9chTD7GQPMTbAiWHF5IaSIE='"
CRLF = "'sha256-GHRfNqBeKQcnCQQtYGLOVPGwj/NsJ7qAw5+B+wEMjOI='"  # a\r\nb
LF = "'sha256-fhj3NzEbLcOy8mndeDlrA1HxT7Zu+oefdoyyMYGIPHg='"  # a\nb
E_ACUTE = "'sha256-SplVfkAzw1Od4utlRyAXytX5VX96BiWgnxw/biumnEw='"  # é in UTF-8
AMP = "'sha256-+1ybHSHBpXiIvGQfHqcLunD0cVfaUhdNPRv1ysBDBm4='"  # a&amp;b, as written
LESS = "'sha256-gD6yaoXdIC+BoBBGZOE5/+paRKQNhyNvZWzg48mXUVk='"  # if (a < b) x = "</p>";
CSS = "'sha256-XeYlw2NVzOfB1UCIJqCyGr+0n7bA4fFslFpvKu84IAw='"  # body { color: red; }

# A page's bytes, and the lines the script prints for them.
CASES = [
    ("empty script", b"<script></script>", [f"script {EMPTY}"]),
    ("script", b"<p>text</p><script>abc</script>", [f"script {ABC}"]),
    ("style sheet", b"<style>body { color: red; }</style>", [f"style {CSS}"]),
    ("in the page's order", b"<style>x</style><script>abc</script><style>abc</style>",
     [f"style {X}", f"script {ABC}", f"style {ABC}"]),
    ("attributes kept out", b'<script type="module" nonce="n">abc</script>', [f"script {ABC}"]),
    ("a script file is not inline",
     b'<script src="a.js"></script><script>abc</script>', [f"script {ABC}"]),
    ("line ends as the file has them", b"<script>a\r\nb</script><script>a\nb</script>",
     [f"script {CRLF}", f"script {LF}"]),
    ("UTF-8 bytes", "<script>é</script>".encode("utf-8"), [f"script {E_ACUTE}"]),
    ("character references as written", b"<style>a&amp;b</style>", [f"style {AMP}"]),
    ("markup inside a script is its text",
     b'<script>if (a < b) x = "</p>";</script>', [f"script {LESS}"]),
    ("a script in a comment does not run", b"<!-- <script>abc</script> --><style>x</style>",
     [f"style {X}"]),
    ("other elements", b"<styles>abc</styles><scripted>abc</scripted>", []),
    ("no inline code", b"<!DOCTYPE html><title>t</title>", []),
]


def run(tmp_path, page, *name):
    path = tmp_path / "page.html"
    path.write_bytes(page)
    return subprocess.run([sys.executable, SCRIPT, str(path), *name], capture_output=True,
                          text=True, timeout=TIMEOUT)


@pytest.mark.parametrize("page, printed", [case[1:] for case in CASES],
                         ids=[case[0] for case in CASES])
def test_prints_the_source_of_each_inline_script_and_style_sheet(tmp_path, page, printed):
    done = run(tmp_path, page)
    assert (done.returncode, done.stdout.splitlines(), done.stderr) == (0, printed, "")


# A page whose element has no end tag, and the start tag the message names.
UNENDED = {
    "script": (b"<script>abc", "<script>"),
    "with attributes, after lines": (b'<p>text</p>\n<script type="module">abc\n</p>',
                                     '<script type="module">'),
    "style sheet": (b"<style media=print>x", "<style media=print>"),
    "script file": (b'<script src="a.js">', '<script src="a.js">'),
    "after whole ones": (b"<script>abc</script><style>x</style><script>", "<script>"),
}


@pytest.mark.parametrize("unended", list(UNENDED))
@pytest.mark.parametrize("name", [None, "build/index.html (from site/index.html.in)"],
                         ids=["the file", "a name given"])
def test_an_element_without_its_end_tag_is_refused_naming_the_page(tmp_path, unended, name):
    page, tag = UNENDED[unended]
    done = run(tmp_path, page, *([name] if name else []))
    named = name or str(tmp_path / "page.html")
    assert (done.returncode, done.stdout, done.stderr) == (
        1, "", f"{named}: {tag} without its end tag\n")
