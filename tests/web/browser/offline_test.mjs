// The browser edition offline and installable, in Chromium. The page names a
// web app manifest that Chromium reads without an error (the name, the
// standalone display, the program's icon at 192 and 512 pixels, plain and
// maskable, the maskable one's drawing inside the circle platforms keep), and
// Chromium finds nothing against installing the site. The service worker
// keeps every file of the site, as built. A sheet saved, the server gone and
// the network off: a reload starts the editor and Open finds the sheet;
// ?skip-intro goes straight to the editor. A new build (a file changed, the
// worker written again by the build's script) waits while a second tab is
// open, that tab starting the old build whole and the side page saying why;
// with one tab left, its next load runs the new build, whose cache alone is
// kept.
//
//   node offline_test.mjs SITE REFERENCE_SESSION WORK CMAKE WEB_SOURCE
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { appendFileSync, cpSync, mkdirSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import {
  canvasRgb, cells, decodedPicture, desktopSession, fail, firstPicture, keepPicture, keys, launchChromium, moveTo, paintAndSaveAs,
  skipStartup, storedPaths, waitFor,
} from "./lib.mjs";
import { serve } from "./server.mjs";

const [builtSite, referenceSession, work, cmake, webSource] = process.argv.slice(2);
if (!webSource)
  fail("usage: node offline_test.mjs SITE REFERENCE_SESSION WORK CMAKE WEB_SOURCE");
mkdirSync(work, { recursive: true });
const { isEditor, wrongCells } = desktopSession(referenceSession, join(work, "desktop"));
// The site served from a copy, which the test builds anew later.
const site = join(work, "site");
rmSync(site, { recursive: true, force: true });
cpSync(builtSite, site, { recursive: true });
const kWorker = "service-worker.js";
const siteFiles = () => readdirSync(site).filter((name) => name !== kWorker).sort();
const digestOf = (name) => createHash("sha256").update(readFileSync(join(site, name))).digest("hex");

// The site's caches, and what the one cache holds: each file's SHA-256.
async function kept(page) {
  return page.evaluate(async () => {
    const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
    const names = await caches.keys();
    const files = {};
    if (names.length === 1) {
      const cache = await caches.open(names[0]);
      for (const request of await cache.keys()) {
        const response = await cache.match(request);
        files[new URL(request.url).pathname.slice(1)] = hex(await crypto.subtle.digest("SHA-256", await response.arrayBuffer()));
      }
    }
    return { names, files };
  });
}

// What is wrong with the cache against the site's files as they are now.
async function wrongCache(page) {
  const { names, files } = await kept(page);
  if (names.length !== 1)
    return [`the site has ${names.length} caches: ${names.join(", ")}`];
  const wrong = [];
  for (const name of siteFiles()) {
    if (!(name in files))
      wrong.push(`${name} is not kept`);
    else if (files[name] !== digestOf(name))
      wrong.push(`the kept ${name} is not the site's`);
  }
  for (const name of Object.keys(files))
    if (!siteFiles().includes(name))
      wrong.push(`${name} is kept, which the site does not have`);
  return wrong;
}

const controlled = (page) => page.evaluate(() => navigator.serviceWorker.controller !== null);

async function editor(page) {
  await firstPicture(page);
  await skipStartup(page, isEditor);
}

// The stored sheet opened by File > Open with its name typed: its cells are shown.
async function openArt(page, why) {
  await keys(page, "Alt+f", "Enter");
  await page.keyboard.type("ART.PCX", { delay: 60 });
  await keepPicture(page, work, "open-offline");
  await keys(page, "Enter");
  await moveTo(page, 157, 100);
  const wrong = await waitFor(async () => {
    const w = wrongCells(await canvasRgb(page), cells);
    return w.length === 0 ? [] : null;
  }, 5000) || wrongCells(await canvasRgb(page), cells);
  if (wrong.length > 0)
    fail(`${why}: the opened ART.PCX lacks its cells: ${wrong.slice(0, 4).join("; ")}`);
}

// A browser on a profile of its own (Chromium installs no site from a
// private window).
const profile = join(work, "profile");
rmSync(profile, { recursive: true, force: true });
let server = await serve(site);
const browser = await launchChromium(profile);
async function newPage() {
  const page = await browser.newPage();
  await page.goto(server.url);
  return page;
}
try {
  const page = await newPage();
  const cdp = await page.context().newCDPSession(page);

  console.log("== the manifest, read by Chromium");
  const manifest = await cdp.send("Page.getAppManifest");
  if (!manifest.url || manifest.errors.length > 0 || !manifest.data)
    fail("Chromium reads no manifest without errors: " + JSON.stringify(manifest).slice(0, 300));
  const app = JSON.parse(manifest.data);
  if (app.name !== "Bitpaint" || app.short_name !== "Bitpaint" || app.display !== "standalone")
    fail(`the manifest names ${JSON.stringify(app.name)} (${JSON.stringify(app.short_name)}), display ${JSON.stringify(app.display)}`);
  for (const [size, purpose] of [[192, "any"], [512, "any"], [192, "maskable"], [512, "maskable"]]) {
    const icon = app.icons.find((i) => i.sizes === `${size}x${size}` && (i.purpose || "any") === purpose);
    if (!icon || icon.type !== "image/png")
      fail(`the manifest has no PNG icon of ${size}x${size} for the purpose ${purpose}`);
    // The picture as the browser decodes it: its size, and where its drawing
    // differs from the colour of its corner.
    const { width, height, rgba } = await decodedPicture(page, icon.src);
    let farthest = 0;
    let clear = 0;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = (y * width + x) * 4;
        if (rgba[i + 3] !== 255)
          ++clear;
        if (rgba[i] !== rgba[0] || rgba[i + 1] !== rgba[1] || rgba[i + 2] !== rgba[2])
          farthest = Math.max(farthest, Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2));
      }
    }
    const picture = { width, height, farthest, clear };
    if (picture.width !== size || picture.height !== size || picture.clear > 0)
      fail(`the icon ${icon.src} is ${picture.width}x${picture.height} with ${picture.clear} pixels not opaque`);
    if (purpose === "maskable" && picture.farthest > 0.4 * size)
      fail(`the maskable icon ${icon.src} draws ${picture.farthest.toFixed(1)} pixels from its centre, beyond the kept ${0.4 * size}`);
    if (purpose === "any" && picture.farthest < 0.6 * size)
      fail(`the icon ${icon.src} draws only ${picture.farthest.toFixed(1)} pixels from its centre: not the whole drawing`);
  }
  await editor(page);

  console.log("== installable, the site kept as built");
  let errors = null;
  const installable = await waitFor(async () => {
    errors = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors;
    return errors.length === 0;
  }, 15000, 500);
  if (!installable)
    fail("Chromium would not install the site: " + JSON.stringify(errors));
  let wrong = [];
  if (!await waitFor(async () => (wrong = await wrongCache(page)).length === 0, 15000, 300))
    fail("the service worker does not keep the site as built: " + wrong.slice(0, 5).join("; "));

  console.log("== a sheet saved, the server gone and the network off; a reload starts the editor, Open finds the sheet");
  await paintAndSaveAs(page, keys);
  if (!await waitFor(async () => (await storedPaths(page)).includes("/work/ART.PCX"), 5000))
    fail("ART.PCX did not reach the browser's storage");
  await server.close();
  await page.context().setOffline(true);
  const reached = await fetch(server.url).then(() => true, () => false);
  if (reached)
    fail("the server still answers after it was closed");
  await page.reload();
  if (!await controlled(page))
    fail("offline the page is not the service worker's");
  await editor(page);
  await openArt(page, "offline after a reload");
  if (await wrongCache(page).then((w) => w.length > 0))
    fail("offline the kept site changed");

  console.log("== offline, ?skip-intro goes straight to the editor");
  await page.goto(server.url + "?skip-intro");
  await firstPicture(page);
  if (!await waitFor(async () => isEditor(await canvasRgb(page)), 15000))
    fail("offline with ?skip-intro the editor did not come without a key");

  console.log("== a new build: it waits while a second tab is open, and that tab starts the old build");
  // The new build's style gives the side page a property of its own.
  const oldCss = readFileSync(join(site, "page.css"), "utf8");
  appendFileSync(join(site, "page.css"), "#side { --build: new; }\n");
  execFileSync(cmake, [`-DSITE=${site}`, `-DTEMPLATE=${join(webSource, "site", kWorker)}`,
                       `-DFILES=${siteFiles().join(",")}`, "-P", join(webSource, "worker.cmake")], { stdio: "inherit" });
  server = await serve(site, server.port);
  await page.context().setOffline(false);
  await page.goto(server.url);
  await editor(page);
  // The browser looks for a new worker at a visit; asked again here, as a
  // look that failed (Chromium's storage busy) waits for the next visit.
  const waiting = () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (registration.waiting === null && registration.installing === null)
      await registration.update().catch(() => {});
    return registration.waiting !== null;
  });
  if (!await waitFor(waiting, 15000, 300))
    fail("the new build's worker does not wait to take over");
  const updateShown = (p) => p.evaluate(() => !document.getElementById("update").hidden);
  if (!await waitFor(() => updateShown(page), 3000))
    fail("the side page does not say that a new version is ready");
  const second = await newPage();
  await editor(second);
  const shownCss = (p) => p.evaluate(() => fetch("page.css").then((response) => response.text()));
  if (await shownCss(second) !== oldCss)
    fail("the second tab, opened while the first runs the old build, is not given the old build's page.css");
  if (!await updateShown(second))
    fail("the second tab does not say that a new version is ready");
  if (!await waiting())
    fail("the new build took over while two tabs were open");

  console.log("== one tab left: its next load runs the new build, whose cache alone is kept");
  await second.close();
  // The browser may count a closed tab for a moment: a load that still
  // finds another tab says so and runs the old build, and the next one takes
  // the new build.
  const styledNew = () => page.evaluate(() =>
    getComputedStyle(document.getElementById("side")).getPropertyValue("--build").trim() === "new").catch(() => false);
  let loads = 0;
  for (; loads < 5 && !await styledNew(); ++loads) {
    await page.reload();
    await waitFor(async () => await styledNew() || await updateShown(page).catch(() => false), 15000);
  }
  if (!await styledNew())
    fail(`after ${loads} loads of the only tab the page does not run the new build`);
  console.log(`the new build runs after ${loads} loads of the only tab`);
  await editor(page);
  if (await updateShown(page))
    fail("the new build runs, and the side page still says that one is ready");
  if (!await waitFor(async () => (wrong = await wrongCache(page)).length === 0, 10000, 300))
    fail("after the new build took over the kept site is not that build: " + wrong.slice(0, 5).join("; "));

  if (browser.problems.length > 0)
    fail("the page reported: " + browser.problems.slice(0, 5).join("; "));
  console.log("offline test passed");
} finally {
  await browser.kill();
  await server.close();
}
