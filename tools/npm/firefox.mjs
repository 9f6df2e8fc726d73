// Drives one page in Firefox (Debian's firefox-esr, not headless: it draws WebGL only on a
// display) over WebDriver BiDi with puppeteer-core, for the browser tests.
//
// Reads a job as JSON on standard input:
//   {"firefox": PATH, "url": URL, "preload": SCRIPT, "keys": [KEY...], "frames": N,
//    "report": EXPRESSION}
// runs `preload` before every page script, opens the page, waits until its program has swapped
// its first frame (unless frames is 0: a page without a program), presses and releases each
// key (puppeteer key names: "t", "Backspace", "Enter"; ["down", KEY] or ["up", KEY] sends that
// event alone, and a press of a key already down is the keyboard's auto-repeat), waiting after
// each press and each release until the program has drawn a frame, then until it has swapped
// `frames` frames in all. With "mouse": [{"action": "down" | "move" | "up", "on": SELECTOR,
// "frames": N, "until": EXPRESSION}...], it then moves the mouse to the middle of the element
// SELECTOR (for "down" and "move"), presses or releases its button there, waits until
// EXPRESSION (optional) is true in the page, and then until the program has swapped N more
// frames, step by step. Writes one JSON line to standard output:
//   {"terminal": [TEXT after each press...], "canvas": PNG as base64, "errors": [...],
//    "report": the value of EXPRESSION in the page at the end (null without one),
//    "pointed": [TEXT after each mouse step...]}
// where errors are the console's errors and the page's uncaught exceptions. With "offline":
// [URL...] and "ready": EXPRESSION, it then waits until EXPRESSION (which may give a promise)
// is true in the page, writes the line {"ready": true}, waits for a line on standard input
// (the test stops the server meanwhile), opens each URL in turn, waits for its program's first
// frame (unless the URL ends in index.html) and adds "offline": [the value of `report` at
// each] to its result line.
import readline from "node:readline";
import puppeteer from "puppeteer-core";

const FRAMES = "window.Module && Module.calledRun ? Module._rasterkitWebFrames() : 0";

const input = readline.createInterface({ input: process.stdin })[Symbol.asyncIterator]();

// The next line of standard input (the job is the first), or "" at its end.
async function readLine() {
  const next = await input.next();
  return next.done ? "" : next.value;
}

async function readJob() {
  return JSON.parse(await readLine());
}

// A wait for the page gives up after this long without progress (milliseconds).
const STALL_MS = 30000;

// Values are read from the page with evaluate, a call of the automation protocol, never with
// waitForFunction: puppeteer builds that one's predicate (a string or a function) with Function()
// inside the page, which the pages' Content-Security-Policy forbids (no 'unsafe-eval').
async function poll(page, expression, done) {
  let value = await page.evaluate(expression);
  let since = Date.now();
  for (let last = value; !done(value); ) {
    if (value !== last) {
      last = value;
      since = Date.now();
    } else if (Date.now() - since > STALL_MS) {
      throw new Error(`waited ${STALL_MS} ms for ${expression}: still ${JSON.stringify(value)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
    value = await page.evaluate(expression);
  }
  return value;
}

// Waits until the program has swapped `count` frames (failing only once frames stop coming);
// returns the number.
async function waitFrames(page, count) {
  return poll(page, FRAMES, (frames) => frames >= count);
}

const job = await readJob();
const profile = (await import("node:fs")).mkdtempSync("/tmp/rktest-firefox-");
const browser = await puppeteer.launch({
  browser: "firefox",
  protocol: "webDriverBiDi",
  executablePath: job.firefox,
  headless: false,
  userDataDir: profile,
  defaultViewport: { width: 1400, height: 900 },
  extraPrefsFirefox: { "browser.shell.checkDefaultBrowser": false },
});
try {
  const page = await browser.newPage();
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  if (job.preload) await page.evaluateOnNewDocument(job.preload);
  await page.goto(job.url);
  let frames = job.frames === 0 ? 0 : await waitFrames(page, 1);
  const terminal = [];
  for (const key of job.keys || []) {
    // A key name is a press and its release; ["down", KEY] or ["up", KEY] is that one event.
    for (const [event, name] of Array.isArray(key) ? [key] : [["down", key], ["up", key]]) {
      await page.keyboard[event](name);
      frames = await waitFrames(page, frames + 1);
      if (event === "up") continue;
      terminal.push(await page.evaluate(
        "document.getElementById('terminal') ? document.getElementById('terminal').textContent : ''"));
    }
  }
  const pointed = [];
  for (const step of job.mouse || []) {
    if (step.on) {
      const box = await (await page.$(step.on)).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    }
    if (step.action === "down") await page.mouse.down();
    if (step.action === "up") await page.mouse.up();
    // The action's promise may settle before the page has handled its events: with "until",
    // the frames are counted from when the page shows it has.
    if (step.until) {
      await poll(page, step.until, Boolean);
      frames = await page.evaluate(FRAMES);
    }
    frames = await waitFrames(page, frames + step.frames);
    pointed.push(await page.evaluate(
      "document.getElementById('terminal') ? document.getElementById('terminal').textContent : ''"));
  }
  if (job.frames !== 0) await waitFrames(page, job.frames || 1);
  const shown = await page.$("#canvas");
  const canvas = shown ? await shown.screenshot({ encoding: "base64" }) : "";
  const report = job.report ? await page.evaluate(job.report) : null;
  const result = { terminal, canvas, errors, report, pointed };
  if (job.offline) {
    await poll(page, job.ready, (ready) => ready === true);
    process.stdout.write(JSON.stringify({ ready: true }) + "\n");
    await readLine();
    result.offline = [];
    for (const url of job.offline) {
      await page.goto(url);
      if (!url.endsWith("index.html")) await waitFrames(page, 1);
      result.offline.push(job.report ? await page.evaluate(job.report) : null);
    }
  }
  process.stdout.write(JSON.stringify(result) + "\n");
} finally {
  await browser.close();
  (await import("node:fs")).rmSync(profile, { recursive: true, force: true });
}
