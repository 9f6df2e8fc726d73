"""The page tells how the round went, in its status line outside the canvas: molvek's every
guess with its letters' results, the solved round and the six used rows with the word, and
zembrix's stop, played with real keys in Chromium, WebKit and Firefox; the status line as a
screen reader sees it, a polite live region in Chromium's accessibility tree with each
announcement; the secret word nowhere outside the game-state panel before the round ends; and
the hint that comes with Caps Lock and goes without it."""
import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from rktest.browser import MOLVEK_WORDS
from rktest.firefox import firefox_run
from rktest.waiting import poll

CLOCK, WORD, _ = MOLVEK_WORDS[0]  # wasms

MISSED = "T not in the word, R not in the word, A in the word elsewhere, C not in the word, " \
         "E not in the word"
# Each guess, and what the status line tells after it. The word's two s stand at positions 3
# and 5: an s guessed anywhere else is elsewhere, whatever the count.
SOLVED = [
    ("trace", MISSED),
    ("sassy", "S in the word elsewhere, A in place, S in place, S in the word elsewhere, "
              "Y not in the word"),
    ("wasms", "W in place, A in place, S in place, M in place, S in place. "
              "Solved in 3 guesses"),
]
# The same guess twice running is told twice: the line is emptied and shown again, a change
# that a screen reader reads out as any other (SHOWN).
SIX_USED = [
    ("trace", MISSED),
    ("trace", MISSED),
    ("mawss", "M in the word elsewhere, A in place, W in the word elsewhere, "
              "S in the word elsewhere, S in place"),
    ("sassy", SOLVED[1][1]),
    ("plumb", "P not in the word, L not in the word, U not in the word, M in place, "
              "B not in the word"),
    ("swams", "S in the word elsewhere, W in the word elsewhere, A in the word elsewhere, "
              "M in place, S in place. Six guesses used: the word was WASMS"),
]
SHOWN = {
    "solved": [told for _, told in SOLVED],
    "six-used": [MISSED, "", MISSED] + [told for _, told in SIX_USED[2:]],
}
STOPPED = "The course stopped at pipe 1: New game starts again"
CAPS_LOCK = "Caps Lock is on: the game takes lower-case letters"

# Run before the page's scripts: every text the status line goes through, in order, in
# rkStatuses (an emptied line as "").
RECORD_STATUS = """(function () {
    window.rkStatuses = [];
    var last = "";
    new MutationObserver(function (records) {
        var status = document.getElementById("status");
        if (!status || !records.some(function (r) { return status.contains(r.target); })) return;
        if (status.textContent !== last) {
            last = status.textContent;
            window.rkStatuses.push(last);
        }
    }).observe(document, {subtree: true, childList: true, characterData: true});
})();"""


def wait_status(browser, want):
    """Waits until the status line shows `want`; fails with what it shows."""
    got, done = poll(lambda: browser.text("status"), lambda text: text == want)
    assert done, f"the status line shows {got!r}, not {want!r}"


def guess(browser, letters):
    """Types the guess and enter as a player does, each key drawn."""
    browser.tap_drawn(*letters, Keys.ENTER)


def outside_the_panel(browser):
    """Every text of the page a reader or a screen reader meets outside the game-state panel:
    the DOM's text and attribute values and the title, and the names, values, descriptions
    and properties of every node of Chromium's accessibility tree."""
    told = browser.script("""
        var panel = document.querySelector(".panel"), found = [document.title];
        var walker = document.createTreeWalker(document.documentElement,
            NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
        for (var node = walker.currentNode; node; node = walker.nextNode()) {
            if (panel && panel.contains(node)) continue;
            if (node.nodeType === Node.TEXT_NODE) {
                found.push(node.data);
            } else {
                for (var i = 0; i < node.attributes.length; i++) {
                    found.push(node.attributes[i].value);
                }
            }
        }
        return found;""")
    driver = browser.driver
    root = driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
    panel = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": ".panel"})
    panel = driver.execute_cdp_cmd("DOM.describeNode", panel)["node"]["backendNodeId"]
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {node["nodeId"]: node for node in nodes}
    hidden = set()
    stack = [node["nodeId"] for node in nodes if node.get("backendDOMNodeId") == panel]
    assert stack, "the game-state panel is in the accessibility tree"
    while stack:
        hidden.add(stack[-1])
        stack.extend(by_id[stack.pop()].get("childIds", []))
    for node in nodes:
        if node["nodeId"] in hidden:
            continue
        for field in ("name", "value", "description"):
            told.append(str(node.get(field, {}).get("value", "")))
        told.extend(str(p.get("value", {}).get("value", "")) for p in node.get("properties", []))
    return told


def tells_the_word(browser):
    """The texts outside the game-state panel that hold the secret word, in any case."""
    return [text for text in outside_the_panel(browser) if WORD in text.lower()]


def live_region(browser):
    """The status line's node in Chromium's accessibility tree, as a screen reader is given
    it: its role, its live properties and the text of its descendants."""
    driver = browser.driver
    root = driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
    status = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": "#status"})
    assert status["nodeId"], "no status line in the page"
    status = driver.execute_cdp_cmd("DOM.describeNode", status)["node"]["backendNodeId"]
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {node["nodeId"]: node for node in nodes}
    found = [node for node in nodes if node.get("backendDOMNodeId") == status]
    assert found and not found[0].get("ignored"), "the status line is not in the tree"
    texts, stack = [], list(found[0].get("childIds", []))
    while stack:
        node = by_id[stack.pop(0)]
        if node.get("role", {}).get("value") in ("StaticText", "text"):
            texts.append(node.get("name", {}).get("value", ""))
        stack.extend(node.get("childIds", []))
    properties = {p["name"]: p["value"]["value"] for p in found[0].get("properties", [])}
    return found[0]["role"]["value"], properties, "".join(texts)


@pytest.mark.engines("chromium", "webkit")
@pytest.mark.parametrize("round_", ["solved", "six-used"])
def test_the_status_line_tells_every_guess_and_the_rounds_end(site, browser, round_):
    guesses = SOLVED if round_ == "solved" else SIX_USED
    browser.fix_clock(CLOCK)
    browser.add_script(RECORD_STATUS)
    browser.open(site.url("molvek.html"))
    assert browser.text("status") == ""
    for letters, told in guesses:
        guess(browser, letters)
        wait_status(browser, told)
    # Each guess was told, the same one twice running too.
    assert browser.script("return rkStatuses;") == SHOWN[round_]
    # Whoever sees the page sees it, beside the button that starts the next round.
    assert browser.driver.find_element(By.ID, "status").is_displayed()
    assert browser.driver.find_element(
        By.CSS_SELECTOR, "button[data-action=new-game]").is_displayed()


@pytest.mark.parametrize("guesses, word_told", [(SOLVED, False), (SIX_USED, True)],
                         ids=["solved", "six-used"])
def test_a_screen_reader_is_told_each_guess_and_never_the_word_before_the_end(site, browser,
                                                                             guesses, word_told):
    browser.fix_clock(CLOCK)
    browser.open(site.url("molvek.html"))
    role, properties, text = live_region(browser)
    assert (role, properties.get("live"), properties.get("atomic"), text) == (
        "status", "polite", True, "")
    assert tells_the_word(browser) == []
    for number, (letters, told) in enumerate(guesses, 1):
        guess(browser, letters)
        wait_status(browser, told)
        assert live_region(browser) == (role, properties, told), letters
        if number < len(guesses):
            assert tells_the_word(browser) == [], f"after guess {number}"
    # Once the six rows are used the word is told, where the search above would have found it;
    # a solved round has spelled it letter by letter only.
    assert bool(tells_the_word(browser)) == word_told


@pytest.mark.engines("chromium", "webkit")
def test_zembrix_tells_where_the_course_stopped_and_new_game_starts_again(site, browser):
    browser.fix_clock(CLOCK, per_load=1)
    browser.open(site.url("zembrix.html"))
    assert browser.text("status") == ""
    # Untouched, the player rests on the floor until the first pipe reaches it.
    wait_status(browser, STOPPED)
    browser.driver.find_element(By.CSS_SELECTOR, "button[data-action=new-game]").click()
    browser.wait_frames(1)
    browser.wait_shown()
    assert browser.text("status") == ""
    wait_status(browser, STOPPED)


@pytest.mark.parametrize("round_", ["solved", "six-used"])
def test_firefox_tells_every_guess_and_the_rounds_end(site, make_display, round_):
    guesses = SOLVED if round_ == "solved" else SIX_USED
    keys = [key for letters, _ in guesses for key in [*letters, "Enter"]]
    result = firefox_run(make_display(), site.url("molvek.html"), keys, clock=CLOCK,
                         preload=RECORD_STATUS, report="window.rkStatuses")
    assert result["errors"] == [], "errors in Firefox's console"
    assert result["report"] == SHOWN[round_]


def test_firefox_tells_where_the_course_stopped(site, make_display):
    result = firefox_run(make_display(), site.url("zembrix.html"), frames=600, clock=CLOCK,
                         report="document.getElementById('status').textContent")
    assert result["errors"] == [], "errors in Firefox's console"
    assert result["report"] == STOPPED


@pytest.mark.engines("chromium", "webkit")
def test_the_caps_lock_hint_comes_with_caps_lock_and_goes_without_it(site, browser, engine):
    browser.fix_clock(CLOCK)
    browser.open(site.url("molvek.html"))
    assert browser.text("caps-lock") == ""
    if engine == "webkit":
        # WebKit runs on an X display of its own: Caps Lock pressed there locks as on a desk.
        display = browser.display
        display.tap("Caps_Lock")
        try:
            display.tap("b")
            _, shown = poll(lambda: browser.text("caps-lock"), lambda text: text == CAPS_LOCK)
        finally:
            display.tap("Caps_Lock")
    else:
        # Headless Chromium's keys carry no lock state: the page is given the key event that a
        # keyboard with Caps Lock on sends.
        browser.script("""document.getElementById("canvas").dispatchEvent(new KeyboardEvent(
            "keydown", {key: "B", code: "KeyB", bubbles: true, modifierCapsLock: true}));""")
        _, shown = poll(lambda: browser.text("caps-lock"), lambda text: text == CAPS_LOCK)
    assert shown, "no hint with Caps Lock on"
    assert browser.driver.find_element(By.ID, "caps-lock").is_displayed()
    browser.tap_drawn("c")
    assert browser.text("caps-lock") == ""
