#!/usr/bin/python3
"""Serves a built site (a directory of static files) over HTTP with the headers that it is
written for:

- Content-Security-Policy: for a page, the policy of its own meta tag (which allows its inline
  scripts and style sheet by their digests) with frame-ancestors 'none' added, as a meta tag's
  frame-ancestors is ignored (a page without one, such as a test's or a bench's page, gets
  frame-ancestors alone); for every other file (the service worker's policy comes from its
  script's response), FILE_POLICY;
- X-Content-Type-Options: nosniff, and each file's type from its name (.wasm as
  application/wasm, which the browser's streaming compile needs);
- Referrer-Policy: no-referrer.

    /usr/bin/python3 scripts/serve_site.py [--bind 127.0.0.1] [--port 8000] DIRECTORY

Once it listens it prints where, in one line; when the port is taken it says so and ends with
status TAKEN.

scripts/web.sh serves build/web/ with it, and the browser tests (rktest.browser.Site) their
site.
"""
import argparse
import errno
import functools
import http.server
import os
import re
import sys

# What is added to a page's own policy, and the policy of every file that is not a page.
FRAME_ANCESTORS = "frame-ancestors 'none'"
FILE_POLICY = f"default-src 'self'; object-src 'none'; base-uri 'none'; {FRAME_ANCESTORS}"
HEADERS = {"X-Content-Type-Options": "nosniff", "Referrer-Policy": "no-referrer"}

META_POLICY = re.compile(
    rb'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', re.IGNORECASE)


def page_policy(path):
    """The header policy of the file at path: its meta tag's with frame-ancestors for a page
    (frame-ancestors alone for a page without one), FILE_POLICY for any other file."""
    if not path.endswith(".html"):
        return FILE_POLICY
    try:
        with open(path, "rb") as page:
            found = META_POLICY.search(page.read())
    except OSError:
        found = None
    return f"{found.group(1).decode()}; {FRAME_ANCESTORS}" if found else FRAME_ANCESTORS


class Handler(http.server.SimpleHTTPRequestHandler):
    """The static files of `directory` with the site's headers; logs nothing."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        self.send_header("Content-Security-Policy", page_policy(path))
        for name, value in HEADERS.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


# The exit status when the port is taken.
TAKEN = 3


class Server(http.server.ThreadingHTTPServer):
    """A threading HTTP server that lets a browser drop a connection (a page left while its
    files come) without a report."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def server(directory, bind="127.0.0.1", port=0):
    """A server of directory at (bind, port) with the site's headers; port 0 picks a free
    one."""
    handler = functools.partial(Handler, directory=directory)
    return Server((bind, port), handler)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("directory")
    args = parser.parse_args(argv)
    directory = os.path.abspath(args.directory)
    try:
        httpd = server(directory, args.bind, args.port)
    except OSError as error:
        if error.errno != errno.EADDRINUSE:
            raise
        print(f"The port {args.port} of {args.bind} is taken: another server listens there.",
              file=sys.stderr)
        return TAKEN
    with httpd:
        print(f"Serving {directory} at http://{args.bind}:{args.port}/ (Ctrl-C stops it)",
              flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
