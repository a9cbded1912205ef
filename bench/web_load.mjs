// What the browser edition costs in Debian's chromium (headless), in one run:
// the browser's processor time at the main screen at rest and in the Save As
// dialog with the pointer moving over it (the same for an empty page, as the
// browser's own floor), from a pointer move to the changed canvas against the
// browser's next frame, and from the start to the first picture against the
// page's own load. Prints one line per figure; bench/web_load.sh runs it
// beside the desktop window.
//
//   node bench/web_load.mjs SITE [SECONDS]
import { readFileSync, readdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../tests/web/browser/package.json"));
const { chromium } = require("playwright-core");
const { serve } = await import(join(here, "../tests/web/browser/server.mjs"));

const [site, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 10);
const ticksPerSecond = 100;  // USER_HZ on Linux

// utime + stime of `pid` and every process below it, in clock ticks.
function treeTicks(pid) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry))
      continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (!children.has(parent))
        children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  let sum = 0;
  const todo = pid < 0 ? [...(children.get(-pid) || [])] : [pid];
  while (todo.length > 0) {
    const p = todo.pop();
    sum += ticks.get(p) || 0;
    todo.push(...(children.get(p) || []));
  }
  return sum;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The share of one core the browser uses while `during` runs for the stretch.
async function coreShare(pid, during = null) {
  const t0 = performance.now();
  const c0 = treeTicks(pid);
  let running = true;
  const work = during ? during(() => running) : sleep(seconds * 1000);
  if (during) {
    await sleep(seconds * 1000);
    running = false;
  }
  await work;
  const c1 = treeTicks(pid);
  const elapsed = (performance.now() - t0) / 1000;
  return (100 * (c1 - c0)) / ticksPerSecond / elapsed;
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length === 0 ? NaN : v[Math.floor(v.length / 2)];
}

const served = await serve(site);
const browser = await chromium.launch({ executablePath: process.env.BITPAINT_CHROMIUM || "/usr/bin/chromium",
                                        args: ["--no-sandbox", "--disable-gpu"] });
// The browser's processes are this program's children: its own time is left out.
const pid = -process.pid;
const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
const box = async () => page.locator("#picture").boundingBox();
const at = async (x, y) => {
  const r = await box();
  return [r.x + ((x + 0.5) * r.width) / 320, r.y + ((y + 0.5) * r.height) / 200];
};
// The pointer back and forth over a stretch of the screen, 60 moves a second.
const wiggle = (x0, x1, y) => async (running) => {
  for (let i = 0; running(); ++i) {
    const [x, yy] = await at(x0 + (i % (x1 - x0)), y);
    await page.mouse.move(x, yy);
    await sleep(1000 / 60);
  }
};

try {
  await page.goto("about:blank");
  await sleep(1000);
  const blankIdle = await coreShare(pid);
  const blankMoving = await coreShare(pid, async (running) => {
    for (let i = 0; running(); ++i) {
      await page.mouse.move(200 + (i % 300), 300);
      await sleep(1000 / 60);
    }
  });

  await page.goto(served.url);
  await page.waitForFunction(() => typeof BitpaintPage !== "undefined" && BitpaintPage.pictures > 0, null,
                             { timeout: 30000 });
  const start = await page.evaluate(() => ({
    picture: BitpaintPage.firstPictureAt,
    loaded: performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd,
  }));
  // Keys end the start-up animations; the editor is up when the menu bar's
  // face shows beside its titles.
  const editorUp = () => page.evaluate(() => {
    const c = document.getElementById("picture");
    const p = c.getContext("2d").getImageData(300, 5, 1, 1).data;
    return c.width === 320 && p[0] === 170 && p[1] === 170 && p[2] === 170;
  });
  for (let i = 0; i < 60 && !(await editorUp()); ++i) {
    if (i % 6 === 0)
      await page.keyboard.press("q");
    await sleep(500);
  }
  // At rest on the main screen, the pointer over the sprite list.
  const [sx, sy] = await at(200, 120);
  await page.mouse.move(sx, sy);
  await sleep(2000);
  const idle = await coreShare(pid);

  // From a pointer move to the canvas that shows it, beside the browser's
  // next frame after the same move.
  await page.evaluate(() => {
    window.latency = { put: [], frame: [] };
    let moved = null;
    document.getElementById("picture").addEventListener("pointermove", () => {
      const t = performance.now();
      moved = t;
      requestAnimationFrame(() => window.latency.frame.push(performance.now() - t));
    }, { capture: true });
    const put = BitpaintPage.putPicture;
    BitpaintPage.putPicture = function (...args) {
      if (moved !== null) {
        window.latency.put.push(performance.now() - moved);
        moved = null;
      }
      return put.apply(this, args);
    };
  });
  for (let i = 0; i < 60; ++i) {
    const [x, y] = await at(180 + (i % 2) * 40 + i, 60 + (i % 3) * 10);
    await page.mouse.move(x, y);
    await sleep(80);
  }
  const latency = await page.evaluate(() => window.latency);
  if (process.env.BITPAINT_WEB_SHOT)
    await page.screenshot({ path: process.env.BITPAINT_WEB_SHOT });

  // In the Save As dialog, the pointer moving over it.
  await page.keyboard.press("Alt+f");
  await sleep(150);
  for (const key of ["ArrowDown", "ArrowDown", "ArrowDown", "Enter"]) {
    await page.keyboard.press(key);
    await sleep(150);
  }
  await sleep(1000);
  const dialogIdle = await coreShare(pid);
  const dialogMoving = await coreShare(pid, wiggle(60, 260, 80));

  const sizes = JSON.parse(process.env.BITPAINT_WEB_SIZES || "{}");
  console.log(JSON.stringify({
    blankIdle, blankMoving, idle, dialogIdle, dialogMoving,
    putMs: median(latency.put), frameMs: median(latency.frame), moves: latency.put.length,
    firstPictureMs: start.picture, loadedMs: start.loaded, sizes,
  }));
} finally {
  await browser.close();
  await served.close();
}
