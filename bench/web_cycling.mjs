// What colour cycling costs the browser edition in Debian's chromium
// (headless, software compositing), one round for bench/web_load.sh: for
// each site given, in a fresh page, the share of one core at the title's
// "Press a key" (its colours cycling), at the main screen at rest with a set
// of four cycle ranges opened, and cycling them (K); each for all of the
// browser's processes, the page's renderer process and the GPU process (which
// composites the tab). Prints one JSON list, an object a site.
//
//   node bench/web_cycling.mjs SECONDS NAME=SITE[?QUERY]...
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../tests/web/browser/package.json"));
const { chromium } = require("playwright-core");
const { serve } = await import(join(here, "../tests/web/browser/server.mjs"));
const { addCycleRanges, fileItemNamed } = await import(join(here, "../tests/web/browser/lib.mjs"));
const { cpuOf, cpuOfRenderers, processBelow, treeCpu } = await import(join(here, "browser_processes.mjs"));

const [secondsText, ...sites] = process.argv.slice(2);
const seconds = Number(secondsText || 5);
const kRanges = ["16-31@10", "32-47@8", "48-63@12.5:pingpong", "64-95@5:reverse"];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browserCpu = () => treeCpu(process.pid);

// The shares of one core of `counters` over the stretch.
async function shares(counters) {
  const t0 = performance.now();
  const c0 = counters.map((count) => count());
  await sleep(seconds * 1000);
  const elapsed = (performance.now() - t0) / 1000;
  return counters.map((count, i) => (100 * (count() - c0[i])) / 1e9 / elapsed);
}

// The page's renderer: the one whose time grows while the page is kept busy.
async function rendererOf(page) {
  const renderers = () => cpuOfRenderers(process.pid);
  const before = renderers();
  await page.evaluate(() => {
    const t = performance.now();
    while (performance.now() - t < 400);
  });
  let best = null;
  let most = -1;
  for (const [pid, time] of renderers()) {
    if (time - (before.get(pid) || 0) > most) {
      best = pid;
      most = time - (before.get(pid) || 0);
    }
  }
  return best;
}

// What the canvas shows: "title" (the nested outlines round a black middle),
// "editor" (the menu bar's grey face) or "other".
function phaseOf(page) {
  return page.evaluate(() => {
    // The page's drawing reads the picture back; earlier builds' canvas is
    // a plain 2D canvas.
    const c = BitpaintPage.picturePixels ? BitpaintPage.picturePixels()
      : document.getElementById("picture").getContext("2d").getImageData(0, 0, 320, 200);
    const at = (x, y) => Array.from(c.data.slice((y * c.width + x) * 4, (y * c.width + x) * 4 + 3)).join();
    if (c.width !== 320)
      return "other";
    if (at(300, 5) === "170,170,170" && at(2, 100) === "0,0,0")
      return "editor";
    const edge = at(1, 100);
    return [at(318, 100), at(160, 1), at(160, 198)].every((v) => v === edge) && edge !== "0,0,0" &&
      at(60, 140) === "0,0,0" && at(250, 128) === "0,0,0" ? "title" : "other";
  });
}

async function until(page, phase, keyEvery) {
  for (let i = 0; i < 120; ++i) {
    if (await phaseOf(page) === phase)
      return;
    if (keyEvery && i % keyEvery === keyEvery - 1)
      await page.keyboard.press("q");
    await sleep(250);
  }
  throw new Error(`the tab did not come to the ${phase}`);
}

const browser = await chromium.launch({ executablePath: process.env.BITPAINT_CHROMIUM || "/usr/bin/chromium",
                                        args: ["--no-sandbox", "--disable-gpu"] });
const results = [];
try {
  // Past the browser's own start.
  await sleep(3000);
  for (const given of sites) {
    const [name, where] = given.split(/=(.*)/s);
    const [folder, query] = where.split(/\?(.*)/s);
    const served = await serve(folder);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
      const page = await context.newPage();
      await page.goto(served.url + (query ? "?" + query : ""));
      await page.waitForFunction(() => typeof BitpaintPage !== "undefined" && BitpaintPage.pictures > 0, null,
                                 { timeout: 30000 });
      const drawing = await page.evaluate(() => BitpaintPage.drawingKind || "2d, converted by the program");
      const renderer = await rendererOf(page);
      const gpu = processBelow(process.pid, "--type=gpu-process");
      const counters = [browserCpu, () => cpuOf(renderer), () => (gpu ? cpuOf(gpu) : 0)];
      // A key ends the opening; the title then waits at "Press a key".
      await sleep(1500);
      await page.keyboard.press("q");
      await until(page, "title", 0);
      await sleep(6000);
      const title = await shares(counters);
      await page.keyboard.press("q");
      await until(page, "editor", 8);
      const box = await page.locator("#picture").boundingBox();
      await page.mouse.move(box.x + box.width * 0.6, box.y + box.height * 0.6);
      await fileItemNamed(page, 4, "HERO.PCX");
      await page.waitForFunction(() => Module.workFolder.exists("HERO.PCX.bitpaint"), null, { timeout: 10000 });
      await addCycleRanges(page, "HERO.PCX.bitpaint", kRanges);
      await fileItemNamed(page, 1, "HERO.PCX");
      await sleep(2000);
      const rest = await shares(counters);
      await page.keyboard.press("k");
      await sleep(1000);
      const cycling = await shares(counters);
      await page.keyboard.press("k");
      const named = ([all, tab, gpuProcess]) => ({ all, tab, gpu: gpuProcess });
      results.push({ name, drawing, title: named(title), rest: named(rest), cycling: named(cycling) });
    } finally {
      await context.close();
      await served.close();
    }
  }
  console.log(JSON.stringify(results));
} finally {
  await browser.close();
}
