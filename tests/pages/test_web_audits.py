"""The pages as the web's own tools audit them: Lighthouse CI (tools/npm/lighthouserc.json:
accessibility, best practices and SEO, each at 100 on every page, as a phone and as a desktop
sees it) and axe-core (no violation of any rule on any page).

The performance category is left to bench/site_bench.py: it needs a trace, and a timed
figure is measured, never asserted. Both form factors run at once, each in a Chromium of its
own that Lighthouse connects to, four runs at once, against the one server of the module."""
import contextlib
import glob
import json
import os
import subprocess

import pytest

from rktest import programs
from rktest.browser import AXE, CHROMIUM, DebugChromium
from rktest.tools import require_tools

TOOLS = programs.source_path("tools", "npm")
LHCI = os.path.join(TOOLS, "node_modules", ".bin", "lhci")
PAGES = ["index.html", *(name + ".html" for name in programs.PROGRAMS)]
FORM_FACTORS = {"mobile": [], "desktop": ["--settings.preset=desktop"]}


def require_npm_tools():
    """Fails (under CI=true) or skips when the npm tools are not installed."""
    require_tools("node", LHCI, AXE, CHROMIUM)


def failed_audits(directory):
    """The audits of the stored reports that cost their category points, by page."""
    failed = {}
    for path in glob.glob(os.path.join(directory, ".lighthouseci", "lhr-*.json")):
        report = json.load(open(path))
        for category in report["categories"].values():
            for ref in category["auditRefs"]:
                audit = report["audits"][ref["id"]]
                if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                    failed.setdefault(report["finalDisplayedUrl"], []).append(
                        f"{category['id']}: {audit['id']} ({audit['title']})")
    return failed


def test_lighthouse_scores_100_in_each_audited_category_on_every_page(site, tmp_path):
    require_npm_tools()
    config = os.path.join(TOOLS, "lighthouserc.json")
    # Four runs of Lighthouse CI at once, each form factor on each half of the pages, each in
    # a Chromium of its own: most of a run's time is waiting, not work.
    halves = [PAGES[:2], PAGES[2:]]
    runs = [(name, pages) for name in FORM_FACTORS for pages in halves]
    with contextlib.ExitStack() as stack:
        started = []
        for index, (name, pages) in enumerate(runs):
            chromium = stack.enter_context(DebugChromium())
            work = tmp_path / f"{name}-{index}"
            work.mkdir()
            started.append((name, work, subprocess.Popen(
                [LHCI, "collect", f"--config={config}", f"--settings.port={chromium.port}",
                 *FORM_FACTORS[name], *[f"--url={site.url(page)}" for page in pages]],
                cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)))
        for name, work, run in started:
            output = run.communicate(timeout=300)[0]
            assert run.returncode == 0, output
    for (name, work, _), (_, pages) in zip(started, runs):
        reports = glob.glob(str(work / ".lighthouseci" / "lhr-*.json"))
        assert len(reports) == len(pages), name
        asserted = subprocess.run([LHCI, "assert", f"--config={config}"], cwd=work,
                                  capture_output=True, text=True)
        assert (failed_audits(work), asserted.returncode) == ({}, 0), \
            (name, asserted.stdout + asserted.stderr)
        for path in reports:
            report = json.load(open(path))
            scores = {key: value["score"] for key, value in report["categories"].items()}
            print(f"Lighthouse {name} {report['finalDisplayedUrl']}: {scores}")


@pytest.mark.parametrize("page", PAGES)
def test_axe_finds_no_violation(site, browser, page):
    require_npm_tools()
    if page == "index.html":
        browser.get(site.url(page))
    else:
        browser.open(site.url(page))
    results = browser.axe_violations()
    assert results == [], results
