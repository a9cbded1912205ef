// What the browser edition's tests share: the site served from 127.0.0.1,
// a browser with a page on it (Debian's chromium driven by playwright-core,
// or Debian's Firefox ESR driven by puppeteer-core over WebDriver BiDi), the
// picture in the canvas read back in the program's screen pixels, and the
// desktop program's side of the same session (reference_session.cpp).
import { execFileSync, spawn } from "node:child_process";
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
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

// Each key pressed in turn, with the time the program takes to answer one.
export async function keys(page, ...names) {
  for (const name of names) {
    await page.keyboard.press(name);
    await sleep(120);
  }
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

// The list `wrongNow` gives (what is wrong now) once it is empty, at most
// after `milliseconds`; else its last answer.
export async function untilRight(wrongNow, milliseconds = 5000) {
  let wrong = [];
  await waitFor(async () => {
    wrong = await wrongNow();
    return wrong.length === 0;
  }, milliseconds);
  return wrong;
}

// Every page error, and every abort or exception the program reports on the
// console, kept in `problems` (both drivers name the events and their parts
// alike).
function watchProblems(page, problems) {
  page.on("pageerror", (error) => problems.push("page error: " + error.message));
  page.on("console", (message) => {
    const text = message.text();
    if (message.type() === "error" && !text.startsWith("Failed to load resource"))
      problems.push("console error: " + text);
    if (/Aborted|RuntimeError|exception/i.test(text))
      problems.push("console: " + text);
  });
}

// The driver from tests/web/browser/node_modules, or a clear failure.
async function driver(name) {
  try {
    return await import(name);
  } catch (error) {
    fail(`no ${name} in tests/web/browser (${error.code || error.message}): scripts/install-deps.sh test installs it`);
  }
}

function browserProgram(variable, path) {
  const program = process.env[variable] || path;
  if (!existsSync(program))
    fail(`no ${program}: scripts/install-deps.sh test installs the browsers the tests drive (or set ${variable})`);
  return program;
}

const kViewport = { width: 1280, height: 800 };

// The served site and a browser, with one page on it at a time: `newPage`
// opens one on the site, its address ending in `query` (`openPage` makes it
// with the driver's own call).
function sessionOf(site, browser, openPage) {
  const problems = [];
  const session = { site, browser, problems, page: null };
  session.newPage = async (query = "") => {
    const page = await openPage();
    watchProblems(page, problems);
    session.page = page;
    await page.goto(site.url + query);
    return page;
  };
  session.close = async () => {
    await browser.close();
    await site.close();
  };
  return session;
}

// Chromium through playwright-core.
export async function openSite(siteFolder) {
  const { chromium } = await driver("playwright-core");
  const site = await serve(siteFolder);
  const browser = await chromium.launch({
    executablePath: browserProgram("BITPAINT_CHROMIUM", "/usr/bin/chromium"),
    // Root in CI: chromium's sandbox needs a user of its own.
    args: ["--no-sandbox", "--disable-gpu"],
  });
  const newContext = () => browser.newContext({ viewport: kViewport, acceptDownloads: true });
  let context = await newContext();
  const session = sessionOf(site, browser, () => context.newPage());
  // The next pages in a context of their own: the site's storage empty, as
  // in a fresh profile.
  session.clearStorage = async () => {
    await context.close();
    context = await newContext();
  };
  return session;
}

// Chromium started here on the profile folder `profile` (kept from one start
// to the next), in a process group of its own, and driven by playwright-core
// over its debugging port: `newPage` opens a page, `kill` ends every process
// of the browser with SIGKILL, as a crash or a power cut would.
export async function launchChromium(profile) {
  const { chromium } = await driver("playwright-core");
  const program = browserProgram("BITPAINT_CHROMIUM", "/usr/bin/chromium");
  const child = spawn(program, ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                "--no-default-browser-check", `--user-data-dir=${profile}`,
                                "--remote-debugging-port=0", `--window-size=${kViewport.width},${kViewport.height}`,
                                "about:blank"],
                      { detached: true, stdio: ["ignore", "ignore", "pipe"] });
  const exited = new Promise((resolve) => child.once("exit", resolve));
  const endpoint = await new Promise((resolve) => {
    let text = "";
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (found)
        resolve(found[1]);
    });
    child.once("exit", () => resolve(null));
  });
  const kill = async () => {
    try {
      process.kill(-child.pid, "SIGKILL");
    } catch {
      // The group has ended already.
    }
    await exited;
    // What is left of the group (a process that had not been reaped yet).
    const left = () => readdirSync("/proc").filter((name) => /^\d+$/.test(name)).filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /, "").split(" ")[2] === String(child.pid);
      } catch {
        return false;
      }
    });
    if (!await waitFor(() => left().length === 0, 10000))
      fail(`processes of the killed browser stay: ${left().join(", ")}`);
  };
  if (!endpoint)
    fail(`${program} did not start with a debugging port`);
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  const problems = [];
  return {
    problems,
    kill,
    newPage: async () => {
      const page = await context.newPage();
      await page.setViewportSize(kViewport);
      watchProblems(page, problems);
      return page;
    },
  };
}

// Firefox through puppeteer-core, headless, in a profile of its own for the
// run; its downloads go to `downloadFolder`.
export async function openSiteInFirefox(siteFolder, downloadFolder) {
  const { default: puppeteer } = await driver("puppeteer-core");
  const executablePath = browserProgram("BITPAINT_FIREFOX", "/usr/bin/firefox-esr");
  const site = await serve(siteFolder);
  const browser = await puppeteer.launch({ browser: "firefox", executablePath, headless: true,
                                           defaultViewport: kViewport });
  // WebDriver BiDi sets where downloads go for a browser context, not for
  // the whole browser.
  const context = await browser.createBrowserContext({
    downloadBehavior: { policy: "allow", downloadPath: downloadFolder } });
  return sessionOf(site, browser, () => context.newPage());
}

// The paths the browser's storage holds for the work folder (its
// IndexedDB database "/work", as the page keeps it), sorted.
export async function storedPaths(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open("/work");
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) {
        db.close();
        resolve([]);
        return;
      }
      const keys = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").getAllKeys();
      keys.onerror = () => reject(keys.error);
      keys.onsuccess = () => {
        db.close();
        resolve(keys.result.map(String).sort());
      };
    };
  }));
}

// The journals the browser's storage holds.
export async function storedJournals(page) {
  return (await storedPaths(page)).filter((path) => /^\/work\/\.bitpaint-recovery\/[^/]+\.journal$/.test(path));
}

// The file names the side page lists for the work folder.
export async function listedFiles(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll("#files a"), (link) => link.textContent));
}

// Where the canvas is laid out on the page, in page pixels.
export async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("picture").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

// The middle of the side page, off the canvas.
export async function sidePoint(page) {
  return page.evaluate(() => {
    const r = document.getElementById("side").getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
}

// The page's position of the centre of screen pixel (x, y).
export async function pagePoint(page, x, y) {
  const r = await canvasBox(page);
  return { x: r.x + ((x + 0.5) * r.width) / kWidth, y: r.y + ((y + 0.5) * r.height) / kHeight };
}

export async function moveTo(page, x, y, steps = 1) {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y, { steps });
}

export async function click(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.click(p.x, p.y);
  await sleep(60);
}

// The canvas's 320 x 200 pixels as red, green, blue bytes, as the page's
// drawing reads them back (the canvas may be WebGL's, or handed to an
// OffscreenCanvas).
export async function canvasRgb(page) {
  const rgba = await page.evaluate(() => Array.from(BitpaintPage.picturePixels().data));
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

// The picture at the address `src` as the page's browser decodes it: its
// width, height and RGBA bytes.
export async function decodedPicture(page, src) {
  return page.evaluate(async (address) => {
    const image = new Image();
    image.src = address;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    return { width: canvas.width, height: canvas.height,
             rgba: Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data) };
  }, src);
}

// The picture as a PNG in `folder`, to look at when a test fails.
export async function keepPicture(page, folder, name) {
  const url = await page.evaluate(() => {
    const pixels = BitpaintPage.picturePixels();
    const copy = document.createElement("canvas");
    copy.width = pixels.width;
    copy.height = pixels.height;
    copy.getContext("2d").putImageData(pixels, 0, 0);
    return copy.toDataURL("image/png");
  });
  writeFileSync(join(folder, name + ".png"), Buffer.from(url.split(",")[1], "base64"));
}

// The pixels of `rgb` that are not those of `want`, described.
export function differences(rgb, want) {
  const wrong = [];
  for (let y = 0; y < kHeight; ++y)
    for (let x = 0; x < kWidth; ++x)
      if (!samePixel(pixelOf(rgb, x, y), pixelOf(want, x, y)))
        wrong.push(`(${x},${y}) ${pixelOf(rgb, x, y)} instead of ${pixelOf(want, x, y)}`);
  return wrong;
}

// The session reference_session.cpp plays on the desktop program's headless
// machine, which the browser tests play again: the pixel editor's cells
// (6 x 7 screen pixels from (8, 23)) painted in the picker's colour 4.
export const cellCentre = (k, j) => [8 + 6 * k + 3, 23 + 7 * j + 3];
export const cells = [[0, 0], [5, 2], [23, 0], [0, 23], [23, 23], [12, 17]];
// The middle of palette entry c in the picker (32 x 8 cells of 5 x 5 from
// (158, 158)), and of place p of the sprite list's first row (places of
// 28 x 28 from (169, 29), 15 apart).
export const colourAt = (c) => [158 + 5 * (c % 32) + 2, 158 + 5 * Math.floor(c / 32) + 2];
export const colour4At = colourAt(4);
export const placeCentre = (p) => [169 + 43 * p + 14, 29 + 14];

// The painting and the Save As of that session, in a browser: colour 4 and
// the cells clicked, then File > Save As by keys (`keys(page, ...names)`
// presses them as the driver can) with the name typed.
export async function paintAndSaveAs(page, keys) {
  await click(page, ...colour4At);
  for (const [k, j] of cells)
    await click(page, ...cellCentre(k, j));
  await keys(page, "Alt+f", "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  await page.keyboard.type("ART.PCX", { delay: 60 });
  await keys(page, "Enter");
  const listed = await waitFor(() => page.evaluate(() => document.getElementById("files").innerText.includes("ART.PCX")), 10000);
  if (!listed)
    fail("ART.PCX did not appear in the work folder after Save As");
}

// Plays that session into `folder`: main.rgb, the main screen with the
// pointer on cell (0, 0), ART.PCX, the sheet saved at its end, and arrow.txt,
// the pointer arrow's rows ('X' outline, '.' fill). What the tests read from
// it: the main screen, whether a canvas shows the editor, the cells a canvas
// shows wrong, the arrow's rows, and the pixels wrong for the arrow drawn
// over the main screen.
export function desktopSession(referenceSession, folder) {
  execFileSync(referenceSession, [folder], { stdio: "inherit" });
  const mainScreen = new Uint8Array(readFileSync(join(folder, "main.rgb")));
  const colour4 = pixelOf(mainScreen, ...colour4At);
  const colour0 = pixelOf(mainScreen, ...cellCentre(1, 1));
  // The menu bar beside its titles, as the desktop program draws it.
  const menuBar = pixelOf(mainScreen, 300, 5);
  const isEditor = (rgb) =>
    samePixel(pixelOf(rgb, 300, 5), menuBar) && samePixel(pixelOf(rgb, 2, 100), pixelOf(mainScreen, 2, 100));
  // The editor's cells hold colour 4 where painted, colour 0 elsewhere.
  const wrongCells = (rgb, painted) => {
    const wrong = [];
    for (let j = 0; j < 24; ++j) {
      for (let k = 0; k < 24; ++k) {
        const want = painted.some(([pk, pj]) => pk === k && pj === j) ? colour4 : colour0;
        const have = pixelOf(rgb, ...cellCentre(k, j));
        if (!samePixel(have, want))
          wrong.push(`cell ${k},${j} is ${have}, expected ${want}`);
      }
    }
    return wrong;
  };
  const arrowRows = readFileSync(join(folder, "arrow.txt"), "utf8").split("\n").filter((row) => row.length > 0);
  // The arrow drawn with its tip at screen pixel (x, y) over the main screen.
  const wrongArrow = (rgb, x, y) => {
    const wrong = [];
    for (let j = 0; j < kHeight; ++j) {
      for (let i = 0; i < kWidth; ++i) {
        const r = j - y;
        const c = i - x;
        const shape = r >= 0 && r < arrowRows.length && c >= 0 && c < arrowRows[r].length ? arrowRows[r][c] : " ";
        const want = shape === "X" ? [0, 0, 0] : shape === "." ? [255, 255, 255] : pixelOf(mainScreen, i, j);
        if (!samePixel(pixelOf(rgb, i, j), want))
          wrong.push(`(${i},${j}) ${pixelOf(rgb, i, j)} instead of ${want}`);
      }
    }
    return wrong;
  };
  return { mainScreen, isEditor, wrongCells, arrowRows, wrongArrow };
}

// File menu item `n` by its keys, `name` typed over the field's text and
// Enter.
export async function fileItemNamed(page, n, name) {
  await keys(page, "Alt+f", ...Array(n - 1).fill("ArrowDown"), "Enter");
  await sleep(300);
  await keys(page, "Home", ...Array(12).fill("Delete"));
  await page.keyboard.type(name, { delay: 50 });
  await keys(page, "Enter");
}

// Colour cycle ranges ("FROM-TO@SPEED[:DIRECTION]", on) added to the settings
// file `name` in the work folder.
export async function addCycleRanges(page, name, ranges) {
  await page.evaluate(([file, list]) => {
    let text = new TextDecoder().decode(Module.workFolder.read(file));
    for (const range of list)
      text += `\n[cycle]\nrange = ${range}\non = yes\n`;
    Module.workFolder.write(file, new TextEncoder().encode(text));
  }, [name, ranges]);
}

// Closes the tab, which has unsaved changes: the browser must ask first, and
// the tab stays when leaving is refused.
export async function refuseClosing(page) {
  let asked = null;
  page.on("dialog", async (dialog) => {
    asked = dialog.type();
    await dialog.dismiss();
  });
  await page.close({ runBeforeUnload: true });
  await waitFor(() => asked, 5000);
  if (asked !== "beforeunload")
    fail("closing the tab with unsaved changes asked nothing");
  if (page.isClosed())
    fail("the tab closed although leaving was refused");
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

// After a pointer's click on each control of the side page (each file of
// the work folder, each button, the setting's box and its label), Alt+F
// opens the program's File menu with no click on the canvas between, and Esc
// closes it again. Fields that take typing (the export's and import's), and
// their labels, keep the keys and are passed over; a click on one of those
// text fields leaves it the focus. The page shows the editor with no menu
// open; `keys(page, ...names)` presses keys as the driver can. Questions a
// control asks are dismissed; the side page's settings are as they were at
// the end.
export async function keysAfterSidePage(page, keys, pictures, prefix) {
  const controls = await page.evaluate(() => {
    const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== "hidden";
    const typing = (element) => !!element && (element.tagName === "SELECT" || element.tagName === "TEXTAREA" ||
      (element.tagName === "INPUT" &&
       !["checkbox", "radio", "button", "submit", "reset", "range", "color", "image", "file"].includes(element.type)));
    return Array.from(document.querySelectorAll("#side a[href], #side button, #side label, #side input"))
      .filter(shown).filter((element) => !typing(element) && !(element.tagName === "LABEL" && typing(element.control)))
      .map((element, i) => {
        element.dataset.sideControl = String(i);
        const text = (element.textContent || "").trim().split("\n")[0];
        return { name: `${element.tagName.toLowerCase()}${element.id ? "#" + element.id : ""} "${text}"`, i };
      });
  });
  // Where to click a control, scrolled into the tab first (a side page
  // longer than the tab scrolls).
  const pointOf = (control) => page.evaluate((i) => {
    const element = document.querySelector(`[data-side-control="${i}"]`);
    element.scrollIntoView({ block: "center" });
    const r = element.getBoundingClientRect();
    return { x: r.x + Math.min(r.width / 2, 20), y: r.y + r.height / 2 };
  }, control.i);
  if (!controls.some((control) => control.name.startsWith("a ")) || !controls.some((control) => control.name.includes("Upload")))
    fail("the side page shows no file or no upload button: " + controls.map((control) => control.name).join(", "));
  // A click on a text field of the side page leaves it the focus.
  const fields = await page.evaluate(() =>
    Array.from(document.querySelectorAll("#side input"))
      .filter((input) => input.getClientRects().length > 0 &&
                         !["checkbox", "radio", "button", "submit", "reset", "range", "color", "image", "file"].includes(input.type))
      .map((input, i) => {
        input.dataset.sideField = String(i);
        return { name: "input#" + input.id, i };
      }));
  const kept = [];
  for (const field of fields) {
    const point = await page.evaluate((i) => {
      const element = document.querySelector(`[data-side-field="${i}"]`);
      element.scrollIntoView({ block: "center" });
      const r = element.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, field.i);
    await page.mouse.click(point.x, point.y);
    await sleep(400);
    if (!await page.evaluate((i) => document.activeElement === document.querySelector(`[data-side-field="${i}"]`), field.i))
      kept.push(`a click on the side page's ${field.name} did not leave it the focus`);
  }
  if (kept.length > 0)
    fail(kept.join("; "));
  const settings = () => page.evaluate(() =>
    Array.from(document.querySelectorAll("#side input[type=checkbox]"), (box) => box.checked));
  const settingsBefore = await settings();
  const dismiss = (dialog) => dialog.dismiss().catch(() => {});
  page.on("dialog", dismiss);
  // The File menu drops below its title, at the screen's top left.
  const menuArea = (rgb) => {
    const area = [];
    for (let y = 10; y < 100; ++y)
      for (let x = 0; x < 120; ++x)
        area.push(...pixelOf(rgb, x, y));
    return area.join();
  };
  const wrong = [];
  for (const control of controls) {
    const point = await pointOf(control);
    await page.mouse.click(point.x, point.y);
    await sleep(400);
    const closed = menuArea(await canvasRgb(page));
    await keys(page, "Alt+f");
    if (!await waitFor(async () => menuArea(await canvasRgb(page)) !== closed, 3000)) {
      const focused = await page.evaluate(() => document.activeElement && document.activeElement.outerHTML.slice(0, 60));
      await keepPicture(page, pictures, `${prefix}-keys-after-side-page`);
      wrong.push(`after a click on the side page's ${control.name} Alt+F did not open the File menu (the focus is on ${focused})`);
      continue;
    }
    await keys(page, "Escape");
    if (!await waitFor(async () => menuArea(await canvasRgb(page)) === closed, 3000))
      wrong.push(`after a click on the side page's ${control.name} Esc did not close the File menu`);
  }
  page.off("dialog", dismiss);
  if (wrong.length > 0)
    fail(wrong.join("; "));
  // The settings' boxes clicked back to where they were.
  const settingsAfter = await settings();
  for (let i = 0; i < settingsAfter.length; ++i) {
    if (settingsAfter[i] !== settingsBefore[i])
      await page.evaluate((n) => document.querySelectorAll("#side input[type=checkbox]")[n].click(), i);
  }
  console.log("after a click on each of " + controls.map((control) => control.name).join(", ") + " Alt+F opened the File menu");
}
