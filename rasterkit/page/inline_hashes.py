"""The Content-Security-Policy sources that allow a page's inline scripts and style sheets.

    python3 inline_hashes.py PAGE [NAME]

Prints a line `script SOURCE` for each inline <script> of the page PAGE and `style SOURCE` for
each <style>, in the page's order, SOURCE being 'sha256-BASE64': the SHA-256 digest of the
element's text as the page's UTF-8 bytes hold it, as a browser checks it. A <script> with a
src attribute is not inline. An element without its end tag prints `NAME: <TAG ...> without
its end tag` on standard error, NAME being what the page is called in messages (default: PAGE),
and ends with status 1. rasterkit_write_web_html (rasterkit_web.cmake) runs it on every page it
writes.
"""
import base64
import hashlib
import html.parser
import sys


def source(text):
    """The CSP source of an element whose text is `text`."""
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-" + base64.b64encode(digest).decode("ascii") + "'"


class InlineCode(html.parser.HTMLParser):
    """Reads a page: `found` holds (tag, source) of each inline script and style sheet, `open`
    the start tag of an element whose end tag has not come yet."""

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.found = []
        self.open = None
        self.inline = False
        self.text = ""

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.open = self.get_starttag_text()
            self.inline = tag == "style" or "src" not in dict(attrs)
            self.text = ""

    def handle_data(self, data):
        # The parser may hand an element's text over in pieces.
        self.text += data

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self.open is not None:
            if self.inline:
                self.found.append((tag, source(self.text)))
            self.open = None


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit("usage: inline_hashes.py PAGE [NAME]")
    page = argv[1]
    name = argv[2] if len(argv) == 3 else page
    # The text exactly as the file holds it, line ends included: the digests are of its bytes.
    with open(page, encoding="utf-8", newline="") as f:
        parser = InlineCode()
        parser.feed(f.read())
        parser.close()
    if parser.open is not None:
        sys.exit(f"{name}: {parser.open} without its end tag")
    for tag, found in parser.found:
        print(tag, found)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
