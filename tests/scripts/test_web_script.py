"""scripts/web.sh as a user runs it: it serves the built site at the address it prints, and the
index and a program's page, with the files that page loads, come back from that address.

CTest builds the site first (web.build, the same command with --build); this run finds it
built, with the same settings, and serves it. deps.sh is told not to install
(RASTERKIT_NO_APT=1). The server is ended with its process group."""
import re
import socket
import subprocess
import tempfile
import urllib.request

from rktest.process import end_process_group
from rktest.programs import TIMEOUT, source_path
from rktest.scripts import script_env
from rktest.tools import require_tools
from rktest.waiting import poll

WEB = source_path("scripts", "web.sh")
# Reconfiguring and checking the browser build takes a while on a loaded machine.
START_TIMEOUT = 300


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def fetch(url):
    with urllib.request.urlopen(url, timeout=TIMEOUT) as reply:
        return reply.status, reply.read().decode("utf-8", errors="replace")


def test_web_serves_the_site_at_the_printed_address():
    require_tools("emcmake")
    port = free_port()
    env = script_env(RASTERKIT_NO_APT="1", PORT=str(port), RASTERKIT_WERROR="ON")
    with tempfile.TemporaryFile() as log:
        server = subprocess.Popen(["bash", WEB], env=env, stdout=log, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            def printed():
                log.seek(0)
                return log.read().decode(errors="replace")

            def address(text):
                if server.poll() is not None:
                    raise AssertionError(f"web.sh ended with {server.returncode}: {text}")
                return re.search(r"at (http://\S+/) ", text)

            text, came = poll(printed, address, START_TIMEOUT, 0.1)
            assert came, f"web.sh printed no address: {text}"
            url = address(text).group(1)
            assert url == f"http://127.0.0.1:{port}/"

            # The server may take a moment after the line to listen.
            reply, answered = poll(lambda: try_fetch(url), bool, TIMEOUT, 0.1)
            assert answered, f"nothing answers at {url}"
            status, index = reply
            assert status == 200
            assert 'href="molvek.html"' in index and 'href="korvamin.html"' in index
            status, page = fetch(url + "molvek.html")
            assert status == 200 and "<canvas" in page
            for script in re.findall(r'<script[^>]* src="([^"]+)"', page):
                assert fetch(url + script)[0] == 200, script
            assert fetch(url + "molvek.wasm")[0] == 200
        finally:
            end_process_group(server)


def try_fetch(url):
    try:
        return fetch(url)
    except OSError:
        return None


def test_web_on_a_taken_port_says_so_and_how_to_choose_another():
    require_tools("emcmake")
    # The port is taken as a first web.sh takes it: a server listening on it.
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        env = script_env(RASTERKIT_NO_APT="1", PORT=str(port), RASTERKIT_WERROR="ON")
        done = subprocess.run(["bash", WEB], env=env, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=START_TIMEOUT)
    said = done.stdout + done.stderr
    assert done.returncode != 0, said
    assert f"The port {port} of 127.0.0.1 is taken" in done.stderr, said
    assert re.search(r"^Choose another port with PORT, for example: PORT=\d+ bash scripts/web.sh$",
                     done.stderr, re.M), said
    assert "Traceback" not in said and "Serving" not in said, said
