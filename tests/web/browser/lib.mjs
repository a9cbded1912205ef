// What the browser edition's tests share: the site served from 127.0.0.1,
// Debian's chromium driven by playwright-core, and the picture in the canvas
// read back in the program's screen pixels.
import { chromium } from "playwright-core";
import { serve } from "./server.mjs";

export const kWidth = 320;
export const kHeight = 200;

export function fail(message) {
  console.error("FAIL: " + message);
  process.exit(1);
}

export async function sleep(milliseconds) {
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
}

// Waits until `test` gives something other than false or null, at most
// `milliseconds`; the last answer (false or null when none came).
export async function waitFor(test, milliseconds, every = 100) {
  const until = Date.now() + milliseconds;
  for (;;) {
    const answer = await test();
    if ((answer !== false && answer !== null && answer !== undefined) || Date.now() >= until)
      return answer;
    await sleep(every);
  }
}

// The site served and a browser with one page on it. Every page error, and
// every abort or exception the program reports on the console, is kept in
// `problems`.
export async function openSite(siteFolder) {
  const site = await serve(siteFolder);
  const browser = await chromium.launch({
    executablePath: process.env.BITPAINT_CHROMIUM || "/usr/bin/chromium",
    // Root in CI: chromium's sandbox needs a user of its own.
    args: ["--no-sandbox", "--disable-gpu"],
  });
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  const problems = [];
  const session = { site, browser, context, problems, page: null };
  session.newPage = async () => {
    const page = await context.newPage();
    page.on("pageerror", (error) => problems.push("page error: " + error.message));
    page.on("console", (message) => {
      const text = message.text();
      if (message.type() === "error" && !text.startsWith("Failed to load resource"))
        problems.push("console error: " + text);
      if (/Aborted|RuntimeError|exception/i.test(text))
        problems.push("console: " + text);
    });
    session.page = page;
    await page.goto(site.url);
    return page;
  };
  session.close = async () => {
    await browser.close();
    await site.close();
  };
  return session;
}

// The page's position of the centre of screen pixel (x, y).
export async function pagePoint(page, x, y) {
  const r = await page.locator("#picture").boundingBox();
  return { x: r.x + ((x + 0.5) * r.width) / kWidth, y: r.y + ((y + 0.5) * r.height) / kHeight };
}

export async function moveTo(page, x, y, steps = 1) {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y, { steps });
}

// The canvas's 320 x 200 pixels as red, green, blue bytes.
export async function canvasRgb(page) {
  const rgba = await page.evaluate(() => {
    const canvas = document.getElementById("picture");
    return Array.from(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data);
  });
  if (rgba.length !== kWidth * kHeight * 4)
    return null;
  const rgb = new Uint8Array(kWidth * kHeight * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return rgb;
}

export function pixelOf(rgb, x, y) {
  const i = (y * kWidth + x) * 3;
  return [rgb[i], rgb[i + 1], rgb[i + 2]];
}

export function samePixel(a, b) {
  return a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
}

export async function firstPicture(page) {
  const shown = await waitFor(() => page.evaluate(() => typeof BitpaintPage !== "undefined" && BitpaintPage.pictures > 0), 30000);
  if (!shown)
    fail("the canvas showed no picture within 30 s");
}

// The start-up animations end with keys: one ends the opening, one more the
// title at its first pass; again every few seconds until the editor is up
// (`isEditor` tells from the canvas).
export async function skipStartup(page, isEditor) {
  await page.keyboard.press("q");
  await sleep(200);
  await page.keyboard.press("q");
  for (let i = 0; i < 60; ++i) {
    await sleep(500);
    const rgb = await canvasRgb(page);
    if (rgb && isEditor(rgb))
      return;
    if (i % 8 === 7)
      await page.keyboard.press("q");
  }
  fail("the editor did not appear after the start-up");
}

// A tiny seeded generator (mulberry32), so a failing random run can be replayed.
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
