// What the browser edition costs in Debian's chromium (headless, software
// compositing) beside the desktop window, in one run on one machine, in
// rounds that take turns so that both see the same load:
// - the share of one core at the main screen at rest and in the Save As
//   dialog at rest, for the tab and an empty page;
// - the same with the pointer moving over the dialog, 60 moves a second, for
//   the tab and an empty page (all of the browser's processes), and for the
//   window program and the X server beside the X server moving the pointer
//   with no window under it; what the page adds (tab less empty page) is
//   set beside what the window adds (program, plus the X server less its
//   floor); and the same moves in both pages at once, the tab's renderer
//   process beside the empty page's under the same load;
// - from a click to the changed canvas beside the browser's next frame, and
//   from the start to the first picture beside the page's own load.
// Prints one JSON object; bench/web_load.sh starts Xvfb and the window (in
// its Save As dialog, measured at rest before), runs this and prints the
// tables.
//
//   node bench/web_load.mjs SITE SECONDS ROUNDS
//   BITPAINT_DESKTOP='{"window":ID,"pid":PID,"xvfb":PID,"width":W,"height":H,
//                      "freeX":X,"freeY":Y,"freeWidth":W,"freeHeight":H}'
// (the window, its program and X server, and a part of the screen beside the
// window, in root coordinates)
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../tests/web/browser/package.json"));
const { chromium } = require("playwright-core");
const { serve } = await import(join(here, "../tests/web/browser/server.mjs"));
const { cpuOf, cpuOfRenderers, treeCpu } = await import(join(here, "browser_processes.mjs"));

const [site, secondsText, roundsText] = process.argv.slice(2);
const seconds = Number(secondsText || 5);
const rounds = Number(roundsText || 3);
const desktop = JSON.parse(process.env.BITPAINT_DESKTOP || "null");
const cpuPerSecond = 1e9;  // nanoseconds
const movesPerSecond = 60;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The share of one core each of `counters` uses while `during` runs (or for
// the stretch at rest), and how many moves `during` made a second.
async function shares(counters, during = null) {
  const t0 = performance.now();
  const c0 = counters.map((count) => count());
  const moves = during ? await during(seconds * 1000) : (await sleep(seconds * 1000), 0);
  const elapsed = (performance.now() - t0) / 1000;
  const result = counters.map((count, i) => (100 * (count() - c0[i])) / cpuPerSecond / elapsed);
  result.movesPerSecond = moves / elapsed;
  return result;
}

// Moves at 60 a second on their own schedule (the next one is due at its
// time, however long the last took), back and forth along `points`.
async function paced(milliseconds, move, points) {
  const t0 = performance.now();
  let i = 0;
  for (; performance.now() - t0 < milliseconds; ++i) {
    await move(...points[i % points.length]);
    const due = t0 + ((i + 1) * 1000) / movesPerSecond;
    await sleep(Math.max(0, due - performance.now()));
  }
  return i;
}

// The window's pointer moves, as one xdotool command line: 60 a second.
function desktopMoves(milliseconds, points, window = null) {
  const count = Math.round((milliseconds / 1000) * movesPerSecond);
  const args = [];
  for (let i = 0; i < count; ++i) {
    const [x, y] = points[i % points.length];
    args.push("mousemove", ...(window ? ["--window", String(window)] : []), String(x), String(y),
              "sleep", (1 / movesPerSecond).toFixed(4));
  }
  return new Promise((resolve, reject) => {
    const xdotool = spawn("xdotool", args, { stdio: "ignore" });
    xdotool.on("error", reject);
    xdotool.on("exit", () => resolve(count));
  });
}

// Back and forth over screen pixels x0..x1 of row y, in a canvas or window
// of `width` x `height` at (left, top).
function track(x0, x1, y, left, top, width, height) {
  const points = [];
  for (let x = x0; x < x1; ++x)
    points.push([left + ((x + 0.5) * width) / 320, top + ((y + 0.5) * height) / 200]);
  for (let x = x1; x > x0; --x)
    points.push([left + ((x + 0.5) * width) / 320, top + ((y + 0.5) * height) / 200]);
  return points;
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length === 0 ? NaN : v[Math.floor(v.length / 2)];
}

const served = await serve(site);
const browser = await chromium.launch({ executablePath: process.env.BITPAINT_CHROMIUM || "/usr/bin/chromium",
                                        args: ["--no-sandbox", "--disable-gpu"] });
// The browser's processes are this program's children: its own time is left out.
const browserCpu = () => treeCpu(process.pid);
const viewport = { width: 1280, height: 800 };
const empty = await browser.newPage({ viewport });
const page = await browser.newPage({ viewport });
try {
  await empty.goto("about:blank");
  await page.goto("about:blank");
  // Past the browser's own start.
  await sleep(4000);
  // The browser's own floor: two empty pages at rest.
  await page.goto(served.url);
  await page.waitForFunction(() => typeof BitpaintPage !== "undefined" && BitpaintPage.pictures > 0, null,
                             { timeout: 30000 });
  const start = await page.evaluate(() => ({
    picture: BitpaintPage.firstPictureAt,
    loaded: performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd,
  }));
  // Keys end the start-up animations; the editor is up when the menu bar's
  // face shows beside its titles, the pixel editor's edge is black and the
  // sprite list's face grey, twice half a second apart (a frame of the
  // title's fades can match one of them).
  const editorUp = () => page.evaluate(() => {
    // The page's drawing reads the picture back (the canvas may be WebGL's,
    // or handed to an OffscreenCanvas).
    const c = BitpaintPage.picturePixels();
    const is = (x, y, v) => Array.from(c.data.slice((y * c.width + x) * 4, (y * c.width + x) * 4 + 3)).every((p) => p === v);
    return c.width === 320 && is(300, 5, 170) && is(2, 100, 0) && is(200, 105, 170);
  });
  for (let i = 0, seen = 0; i < 60 && seen < 2; ++i) {
    seen = (await editorUp()) ? seen + 1 : 0;
    if (seen === 0 && i % 6 === 0)
      await page.keyboard.press("q");
    await sleep(500);
  }
  if (!(await editorUp()))
    throw new Error("the editor did not come up in the tab");
  const box = await page.locator("#picture").boundingBox();
  const at = (x, y) => [box.x + ((x + 0.5) * box.width) / 320, box.y + ((y + 0.5) * box.height) / 200];
  // At rest on the main screen, the pointer over the sprite list.
  await page.mouse.move(...at(200, 120));
  await sleep(2000);
  const idle = (await shares([browserCpu]))[0];

  // From a click that paints a cell of the pixel editor (in colour 4) to the
  // canvas that shows it, beside the browser's next frame after the same click.
  await page.evaluate(() => {
    window.latency = { put: [], frame: [] };
    let pressed = null;
    document.getElementById("picture").addEventListener("pointerdown", () => {
      const t = performance.now();
      pressed = t;
      requestAnimationFrame(() => window.latency.frame.push(performance.now() - t));
    }, { capture: true });
    // Every picture the canvas takes ends in pictureShown (putPicture in
    // builds before it).
    const hook = "pictureShown" in BitpaintPage ? "pictureShown" : "putPicture";
    const put = BitpaintPage[hook];
    BitpaintPage[hook] = function (...args) {
      if (pressed !== null) {
        window.latency.put.push(performance.now() - pressed);
        pressed = null;
      }
      return put.apply(this, args);
    };
  });
  await page.mouse.click(...at(158 + 5 * 4 + 2, 158 + 2));
  await sleep(200);
  for (let i = 0; i < 40; ++i) {
    await page.mouse.move(...at(8 + 6 * (i % 24) + 3, 23 + 7 * (2 + Math.floor(i / 24)) + 3));
    await page.mouse.down();
    await page.mouse.up();
    await sleep(80);
  }
  const latency = await page.evaluate(() => window.latency);
  // The recovery journal's last writes of the painted cells.
  await sleep(3000);
  if (process.env.BITPAINT_WEB_SHOT)
    await page.screenshot({ path: process.env.BITPAINT_WEB_SHOT });

  // The Save As dialog, in the tab and in the window.
  await page.keyboard.press("Alt+f");
  await sleep(150);
  for (const key of ["ArrowDown", "ArrowDown", "ArrowDown", "Enter"]) {
    await page.keyboard.press(key);
    await sleep(150);
  }
  await page.mouse.move(...at(60, 80));
  await sleep(1000);
  const emptyIdle = (await shares([browserCpu]))[0];

  // The pointer over the dialog's row 80 from x 60 to 260, in rounds.
  // Each page has a renderer process of its own: found by keeping one page
  // busy for a moment and seeing whose time grows.
  const renderers = () => cpuOfRenderers(process.pid);
  async function rendererOf(p) {
    const before = renderers();
    await p.evaluate(() => {
      const t = performance.now();
      while (performance.now() - t < 400);
    });
    const after = renderers();
    let best = null;
    for (const [pid, time] of after)
      if (best === null || time - (before.get(pid) || 0) > after.get(best) - (before.get(best) || 0))
        best = pid;
    return best;
  }
  const tabRenderer = await rendererOf(page);
  const emptyRenderer = await rendererOf(empty);
  if (tabRenderer === emptyRenderer)
    throw new Error("the two pages' renderers could not be told apart");

  const moving = [];
  for (let round = 0; round < rounds; ++round) {
    const r = {};
    // At rest first: the browser may still be compiling the program's hot
    // code (its faster tier) in the first round.
    await page.mouse.move(...at(60, 80));
    r.dialogIdle = (await shares([browserCpu]))[0];
    const tab = await shares([browserCpu], (ms) => paced(ms, (x, y) => page.mouse.move(x, y),
                                                            track(60, 260, 80, box.x, box.y, box.width, box.height)));
    r.tab = tab[0];
    r.tabMoves = tab.movesPerSecond;
    const blank = await shares([browserCpu], (ms) => paced(ms, (x, y) => empty.mouse.move(x, y),
                                                              track(60, 260, 80, box.x, box.y, box.width, box.height)));
    r.empty = blank[0];
    r.emptyMoves = blank.movesPerSecond;
    // The same moves in both pages at once: the two renderers side by side
    // under the same load (the browser's shared processes left out).
    const both = await shares([() => cpuOf(tabRenderer), () => cpuOf(emptyRenderer)], async (ms) => {
      const points = track(60, 260, 80, box.x, box.y, box.width, box.height);
      const [moves] = await Promise.all([paced(ms, (x, y) => page.mouse.move(x, y), points),
                                         paced(ms, (x, y) => empty.mouse.move(x, y), points)]);
      return moves;
    });
    [r.tabRenderer, r.emptyRenderer] = both;
    r.bothMoves = both.movesPerSecond;
    if (desktop) {
      const counters = [() => cpuOf(desktop.pid), () => cpuOf(desktop.xvfb)];
      const w = await shares(counters, (ms) => desktopMoves(ms, track(60, 260, 80, 0, 0, desktop.width, desktop.height),
                                                            desktop.window));
      [r.program, r.xServer] = w;
      r.windowMoves = w.movesPerSecond;
      // The same moves where no window of the program is.
      const floor = await shares(counters, (ms) => desktopMoves(ms, track(60, 260, 80, desktop.freeX, desktop.freeY,
                                                                          desktop.freeWidth, desktop.freeHeight)));
      r.xFloor = floor[1];
      r.programBelow = floor[0];
    }
    moving.push(r);
  }

  const sizes = JSON.parse(process.env.BITPAINT_WEB_SIZES || "{}");
  console.log(JSON.stringify({
    idle, emptyIdle, moving, canvas: box, desktop,
    putMs: median(latency.put), frameMs: median(latency.frame), clicks: latency.put.length, latency,
    firstPictureMs: start.picture, loadedMs: start.loaded, sizes,
  }));
} finally {
  await browser.close();
  await served.close();
}
