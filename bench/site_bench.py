#!/usr/bin/python3
"""Bench of the browser build's site: for each page, Lighthouse's performance score and Total
Blocking Time (mobile, its default simulated throttling), the bytes of the files it loads
(plain, and as the .gz and .br files beside them), and its first drawn frame against a page
that only creates a WebGL context and draws one triangle, measured in the same run.

    scripts/web.sh --build && bash scripts/web-tools.sh
    /usr/bin/python3 bench/site_bench.py [--site build/web] [--rounds 9] [--lighthouse-runs 1]
        [--write-doc]

The first drawn frame is the time from the start of the navigation to the page's first WebGL
draw call (performance.now() in a wrapper of drawArrays and drawElements put in before the
page's scripts), in headless Chromium with SwiftShader, the HTTP cache off and the service
worker bypassed, so that every round loads everything from the server. Each round loads every
page once, in turn; the table shows the median of the rounds and its ratio to the triangle
page's median. Timed figures are only printed, never checked. Writes the raw figures as JSON
with --json FILE, and the table into docs/performance.md with --write-doc.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))

import figures  # noqa: E402
from rktest import programs  # noqa: E402
from rktest.browser import Browser, DebugChromium, Site  # noqa: E402
from rktest.waiting import poll  # noqa: E402

PAGES = ["index.html", "molvek.html", "zembrix.html", "korvamin.html"]
PROGRAM_PAGES = ["molvek.html", "zembrix.html", "korvamin.html"]
LIGHTHOUSE = programs.source_path("tools", "web", "node_modules", ".bin", "lighthouse")

# Records the time of the first WebGL draw call of the page.
FIRST_DRAW = """(function () {
    var getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function () {
        var context = getContext.apply(this, arguments);
        if (context && context.drawArrays && !context.rasterkitTimed) {
            context.rasterkitTimed = true;
            ["drawArrays", "drawElements"].forEach(function (name) {
                var draw = context[name];
                context[name] = function () {
                    if (window.rasterkitFirstDraw === undefined) {
                        window.rasterkitFirstDraw = performance.now();
                    }
                    return draw.apply(this, arguments);
                };
            });
        }
        return context;
    };
})();"""

# The floor: a page that creates a WebGL context and draws one triangle, nothing else.
TRIANGLE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>triangle</title></head>
<body><canvas id="canvas" width="400" height="600"></canvas><script>
var gl = document.getElementById("canvas").getContext("webgl", {alpha: false});
function shader(type, source) {
  var s = gl.createShader(type); gl.shaderSource(s, source); gl.compileShader(s); return s;
}
var program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER,
  "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }"));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
  "precision mediump float; void main() { gl_FragColor = vec4(0.2, 1.0, 0.0, 1.0); }"));
gl.linkProgram(program); gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, 0, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
requestAnimationFrame(function () { gl.drawArrays(gl.TRIANGLES, 0, 3); });
</script></body></html>
"""


def first_frames(site, rounds):
    """{page: [ms to the first draw call, one a round]} for the program pages and the triangle."""
    pages = PROGRAM_PAGES + ["triangle.html"]
    times = {page: [] for page in pages}
    with Browser() as browser:
        driver = browser.driver
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_DRAW})
        for _ in range(rounds):
            for page in pages:
                driver.get("about:blank")
                driver.get(site.url(page))
                drawn, ok = poll(lambda: driver.execute_script(
                    "return window.rasterkitFirstDraw === undefined ? null : "
                    "window.rasterkitFirstDraw;"), lambda ms: ms is not None, programs.TIMEOUT)
                assert ok, f"{page} drew nothing"
                times[page].append(drawn)
    return times


def lighthouse(site, site_dir, runs, work):
    """{page: {"score": [...], "tbt": [...], "plain", "gz", "br"}} from Lighthouse's
    performance category, mobile, and the sizes of the files it requested."""
    results = {}
    with DebugChromium() as chromium:
        port = chromium.port
        for page in PAGES:
            entry = results[page] = {"score": [], "tbt": []}
            for run in range(runs):
                out = os.path.join(work, f"{page}-{run}.json")
                subprocess.run([LIGHTHOUSE, site.url(page), f"--port={port}",
                                "--only-categories=performance", "--output=json",
                                f"--output-path={out}", "--quiet"], check=True)
                report = json.load(open(out))
                entry["score"].append(round(report["categories"]["performance"]["score"] * 100))
                entry["tbt"].append(report["audits"]["total-blocking-time"]["numericValue"])
            files = {item["url"].rsplit("/", 1)[1].split("?")[0]
                     for item in report["audits"]["network-requests"]["details"]["items"]
                     if item["url"].startswith(site.url(""))}
            files = sorted(f or "index.html" for f in files)
            entry["files"] = files
            for kind, suffix in (("plain", ""), ("gz", ".gz"), ("br", ".br")):
                entry[kind] = sum(os.path.getsize(os.path.join(site_dir, f + suffix))
                                  for f in files if os.path.exists(os.path.join(site_dir, f)))
    return results


def doc_lines(frames, audits, load, args):
    """The run's figures as the table of docs/performance.md, headed by when, where and how."""
    floor = statistics.median(frames["triangle.html"])
    how = (f"`bench/site_bench.py --rounds {args.rounds} --lighthouse-runs "
           f"{args.lighthouse_runs}` on the site in {os.path.relpath(args.site)}; the triangle "
           f"page's first frame: {floor:.0f} ms")
    rows = []
    for page in PAGES:
        a = audits[page]
        row = [page, f"{statistics.median(a['score']):.0f}",
               f"{statistics.median(a['tbt']):.0f} ms",
               *(f"{a[kind] / 1000:.0f} KB" for kind in ("plain", "gz", "br"))]
        if page in frames:
            median = statistics.median(frames[page])
            row += [f"{median:.0f} ms", f"{median / floor:.2f}"]
        else:
            row += ["", ""]
        rows.append(row)
    return figures.header(load, how) + [""] + figures.table(
        ["page", "Lighthouse performance (mobile)", "Total Blocking Time", "plain", "gzip",
         "brotli", "first frame", "× triangle page"], rows)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=programs.source_path("build", "web"))
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--lighthouse-runs", type=int, default=1)
    parser.add_argument("--json", help="write the raw figures to this file")
    parser.add_argument("--write-doc", nargs="?", const=figures.DOCUMENT, metavar="FILE",
                        help="write the table between the site-bench markers of FILE "
                        "(default docs/performance.md)")
    args = parser.parse_args(argv)
    load = figures.Load()

    work = tempfile.mkdtemp(prefix="rasterkit-site-bench-")
    try:
        site_dir = os.path.join(work, "site")
        shutil.copytree(args.site, site_dir)
        with open(os.path.join(site_dir, "triangle.html"), "w") as page:
            page.write(TRIANGLE)
        with Site(site_dir) as site:
            frames = first_frames(site, args.rounds)
            audits = lighthouse(site, site_dir, args.lighthouse_runs, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    floor = statistics.median(frames["triangle.html"])
    print(f"first drawn frame of the one-triangle page: {floor:.0f} ms (median of "
          f"{args.rounds})")
    print(f"{'page':15} {'perf':>4} {'TBT ms':>7} {'plain B':>8} {'gzip B':>7} {'br B':>7} "
          f"{'frame ms':>8} {'x floor':>7}")
    for page in PAGES:
        a = audits[page]
        line = (f"{page:15} {statistics.median(a['score']):4.0f} "
                f"{statistics.median(a['tbt']):7.0f} {a['plain']:8} {a['gz']:7} {a['br']:7}")
        if page in frames:
            median = statistics.median(frames[page])
            line += f" {median:8.0f} {median / floor:7.2f}"
        print(line)
    if args.write_doc:
        figures.write_between(args.write_doc, "site-bench", doc_lines(frames, audits, load, args))
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"first_frames_ms": frames, "lighthouse": audits}, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
