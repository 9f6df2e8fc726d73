#!/usr/bin/python3
"""Bench of the browser build's site: for each page, Lighthouse's performance score, Total
Blocking Time and Cumulative Layout Shift (mobile, its default simulated throttling), the
bytes of the files it loads (plain, and as the .gz and .br files beside them), and its first
drawn frame against two floors measured in the same run: a page that only creates a WebGL
context and draws one triangle in plain JavaScript, and the floor page of the browser build
(bench/floor_page.cpp: the canvas, Emscripten's runtime and one quad through the WebGL layer,
built with the programs' own flags and started as the program pages start theirs).

    scripts/web.sh --build && bash scripts/npm-tools.sh
    /usr/bin/python3 bench/site_bench.py [--site build/web] [--floor DIR] [--rounds 15]
        [--lighthouse-runs 3] [--compare NAME=SITE ...] [--write-doc]

The first drawn frame is the time from the start of the navigation to the page's first WebGL
draw call (performance.now() in a wrapper of drawArrays and drawElements put in before the
page's scripts), in headless Chromium with SwiftShader, the HTTP cache off and the service
worker bypassed, so that every round loads everything from the server (the site's own server,
scripts/serve_site.py, with its headers). Each round loads every page once, in an order that
moves on by one page from round to round; the table shows the median of the rounds and its
ratios to the floors' medians. --compare adds the program pages of another build of the site
(an earlier commit's, say) to the same rounds and to the Lighthouse runs, under NAME: what a
change bought, measured side by side. Timed figures are only printed (and, with --write-doc,
written as tables between the site-bench markers of docs/performance.md), never checked.
Writes the raw figures as JSON with --json FILE.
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
from rktest.browser import Browser, DebugChromium, Site, first_draw_script  # noqa: E402
from rktest.waiting import poll  # noqa: E402

PAGES = ["index.html", *(name + ".html" for name in programs.PROGRAMS)]
PROGRAM_PAGES = [name + ".html" for name in programs.PROGRAMS]
LIGHTHOUSE = programs.source_path("tools", "npm", "node_modules", ".bin", "lighthouse")
FLOOR_FILES = ["floor_page.html", "floor_page.js", "floor_page.wasm"]
TRIANGLE_PAGE, FLOOR_PAGE = "triangle.html", "floor_page.html"

# Records the time of the first WebGL draw call of the page.
FIRST_DRAW = first_draw_script("window.rasterkitFirstDraw = performance.now();")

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


def first_frames(site, pages, rounds):
    """{page: [ms to the first draw call, one a round]} for each of pages."""
    times = {page: [] for page in pages}
    with Browser() as browser:
        driver = browser.driver
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_DRAW})
        for round_ in range(rounds):
            shift = round_ % len(pages)
            for page in pages[shift:] + pages[:shift]:
                driver.get("about:blank")
                driver.get(site.url(page))
                drawn, ok = poll(lambda: driver.execute_script(
                    "return window.rasterkitFirstDraw === undefined ? null : "
                    "window.rasterkitFirstDraw;"), lambda ms: ms is not None, programs.TIMEOUT)
                assert ok, f"{page} drew nothing"
                times[page].append(drawn)
    return times


def lighthouse(site, site_dir, pages, runs, work):
    """{page: {"score": [...], "tbt": [...], "cls": [...], "plain", "gz", "br"}} from
    Lighthouse's performance category, mobile, and the sizes of the files it requested."""
    results = {}
    with DebugChromium() as chromium:
        port = chromium.port
        for page in pages:
            entry = results[page] = {"score": [], "tbt": [], "cls": []}
            for run in range(runs):
                out = os.path.join(work, f"{page.replace('/', '-')}-{run}.json")
                subprocess.run([LIGHTHOUSE, site.url(page), f"--port={port}",
                                "--only-categories=performance", "--output=json",
                                f"--output-path={out}", "--quiet"], check=True)
                report = json.load(open(out))
                entry["score"].append(round(report["categories"]["performance"]["score"] * 100))
                entry["tbt"].append(report["audits"]["total-blocking-time"]["numericValue"])
                entry["cls"].append(report["audits"]["cumulative-layout-shift"]["numericValue"])
            directory = os.path.dirname(page)
            files = {item["url"].split("?")[0][len(site.url(directory and directory + "/")):]
                     for item in report["audits"]["network-requests"]["details"]["items"]
                     if item["url"].startswith(site.url(""))}
            files = sorted(f or "index.html" for f in files)
            entry["files"] = files
            for kind, suffix in (("plain", ""), ("gz", ".gz"), ("br", ".br")):
                entry[kind] = sum(os.path.getsize(os.path.join(site_dir, directory, f + suffix))
                                  for f in files
                                  if os.path.exists(os.path.join(site_dir, directory, f)))
    return results


def doc_lines(frames, audits, load, args):
    """The figures as markdown lines: when, where and how, the first-frame table and the
    Lighthouse table."""
    triangle = statistics.median(frames[TRIANGLE_PAGE])
    floor = statistics.median(frames[FLOOR_PAGE])
    beside = "".join(f", beside the build {c.split('=', 1)[0]}/" for c in args.compare)
    how = (f"`bench/site_bench.py --rounds {args.rounds} --lighthouse-runs "
           f"{args.lighthouse_runs}` on the site in {os.path.relpath(args.site)}{beside}; "
           f"first frames, medians of the rounds: the one-triangle page {triangle:.1f} ms, "
           f"the floor page {floor:.1f} ms ({floor / triangle:.2f} times the triangle page's)")
    rows = []
    for page in frames:
        if page in (TRIANGLE_PAGE, FLOOR_PAGE):
            continue
        median = statistics.median(frames[page])
        rows.append([page, f"{median:.1f} ms", f"{median / triangle:.2f}",
                     f"{median / floor:.2f}"])
    lines = figures.header(load, how) + [""] + figures.table(
        ["page", "first frame", "× triangle page", "× floor page"], rows)
    rows = []
    for page, a in audits.items():
        rows.append([page, ", ".join(map(str, a["score"])), f"{max(a['tbt']):.0f} ms",
                     f"{max(a['cls']):.3f}",
                     *(f"{a[kind] / 1000:.0f} KB" for kind in ("plain", "gz", "br"))])
    return lines + [""] + figures.table(
        ["page", "Lighthouse performance (mobile), each run", "Total Blocking Time, largest",
         "CLS, largest", "plain", "gzip", "brotli"], rows)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=programs.source_path("build", "web"))
    parser.add_argument("--floor", default=programs.source_path("build", "web-build",
                                                                "bench-site"),
                        help="the directory of the floor page (floor_page.html, .js, .wasm)")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--lighthouse-runs", type=int, default=3)
    parser.add_argument("--compare", action="append", default=[], metavar="NAME=SITE",
                        help="another build of the site, measured beside this one")
    parser.add_argument("--write-doc", nargs="?", const=figures.DOCUMENT, metavar="FILE",
                        help="write the tables between the site-bench markers of FILE "
                        "(default docs/performance.md)")
    parser.add_argument("--json", help="write the raw figures to this file")
    args = parser.parse_args(argv)

    load = figures.Load()
    work = tempfile.mkdtemp(prefix="rasterkit-site-bench-")
    try:
        site_dir = os.path.join(work, "site")
        shutil.copytree(args.site, site_dir)
        with open(os.path.join(site_dir, TRIANGLE_PAGE), "w") as page:
            page.write(TRIANGLE)
        for name in FLOOR_FILES:
            shutil.copy(os.path.join(args.floor, name), site_dir)
        pages, audited = list(PROGRAM_PAGES), list(PAGES)
        for compare in args.compare:
            name, directory = compare.split("=", 1)
            shutil.copytree(directory, os.path.join(site_dir, name))
            pages += [f"{name}/{page}" for page in PROGRAM_PAGES]
            audited += [f"{name}/{page}" for page in PAGES]
        with Site(site_dir) as site:
            frames = first_frames(site, pages + [TRIANGLE_PAGE, FLOOR_PAGE], args.rounds)
            audits = lighthouse(site, site_dir, audited, args.lighthouse_runs, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    lines = doc_lines(frames, audits, load, args)
    print("\n".join(lines))
    if args.write_doc:
        figures.write_between(args.write_doc, "site-bench", lines)
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"first_frames_ms": frames, "lighthouse": audits}, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
