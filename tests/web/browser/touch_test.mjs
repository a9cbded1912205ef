// The browser edition on phones and tablets (Chromium's device emulation:
// touch, device pixel ratio 3) and straight to the editor. Upright, the
// picture spans the tab's width with the on-screen keys and the side page
// below it; sideways it stands beside the side page as on the desktop, whose
// layout is as before. While the start-up plays the side page says how to go
// on; ?skip-intro and the side page's setting start in the editor. By taps
// alone, the on-screen keys and the page's text input: a sheet saved under a
// typed name (a tap on the side page meanwhile gives the focus back to the
// text input), a painted cell undone and redone, Quick Animate played and
// ended by the on-screen Esc. The on-screen keys hand the program what the
// physical keys do. The screenshots are kept in PICTURES.
//
//   node touch_test.mjs SITE REFERENCE_SESSION WORK PICTURES
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  canvasRgb, cellCentre, cells, colour4At, desktopSession, fail, firstPicture, keepPicture, kHeight, kWidth,
  openSite, pagePoint, pixelOf, samePixel, skipStartup, sleep, untilRight, waitFor,
} from "./lib.mjs";

const [site, referenceSession, work, pictures] = process.argv.slice(2);
if (!pictures)
  fail("usage: node touch_test.mjs SITE REFERENCE_SESSION WORK PICTURES");
mkdirSync(work, { recursive: true });
mkdirSync(pictures, { recursive: true });
const { mainScreen, isEditor, wrongCells } = desktopSession(referenceSession, join(work, "desktop"));
const kGoOn = "Press a key or click the picture to go on.";

const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const devices = {
  desktop: { viewport: { width: 1280, height: 800 } },
  phoneUpright: { ...phone, viewport: { width: 390, height: 844 } },
  phoneSideways: { ...phone, viewport: { width: 844, height: 390 } },
  tabletUpright: { ...phone, viewport: { width: 820, height: 1180 } },
  tabletSideways: { ...phone, viewport: { width: 1180, height: 820 } },
};

// Where the canvas, the on-screen keys and the side page are laid out.
async function layout(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const element = document.getElementById(id);
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, right: r.right, bottom: r.bottom,
               shown: getComputedStyle(element).display !== "none" };
    };
    return { canvas: box("picture"), keys: box("touch-keys"), side: box("side"), typing: box("typing"),
             width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth };
  });
}

const near = (a, b) => Math.abs(a - b) < 0.5;

// What is wrong with the layout on `device`.
function wrongLayout(device, l) {
  const wrong = [];
  const c = l.canvas;
  if (!near(c.width * 3, c.height * 4))
    wrong.push(`the canvas is ${c.width} x ${c.height}, not 4:3`);
  if (l.scrollWidth > l.width)
    wrong.push(`the page is ${l.scrollWidth} pixels wide in a tab of ${l.width}`);
  if (device === "desktop") {
    // As before: the side page of 288 at the right, the picture as large as
    // the rest allows, centred; no on-screen keys.
    if (l.keys.shown)
      wrong.push("the desktop shows the on-screen keys");
    if (!near(l.side.x, 992) || !near(l.side.width, 288) || !near(l.side.height, 800))
      wrong.push(`the side page is at ${l.side.x}, ${l.side.width} x ${l.side.height}`);
    if (!near(c.x, 0) || !near(c.y, 28) || !near(c.width, 992))
      wrong.push(`the canvas is at (${c.x}, ${c.y}), ${c.width} wide, not at (0, 28), 992 wide`);
    return wrong;
  }
  if (!l.keys.shown)
    wrong.push("a touch device shows no on-screen keys");
  if (l.typing.shown)
    wrong.push("the text input shows while no entry field has the focus");
  if (l.keys.y < c.bottom - 0.5)
    wrong.push(`the keys (from ${l.keys.y}) are not below the canvas (to ${c.bottom})`);
  if (device.endsWith("Upright")) {
    if (!near(c.x, 0) || !near(c.y, 0) || !near(c.width, l.width))
      wrong.push(`upright the canvas is at (${c.x}, ${c.y}), ${c.width} wide in a tab of ${l.width}`);
    if (l.side.y < l.keys.bottom - 0.5 || !near(l.side.width, l.width))
      wrong.push(`upright the side page (at ${l.side.y}, ${l.side.width} wide) is not below the keys (to ${l.keys.bottom})`);
  } else {
    if (!near(l.side.right, l.width) || !near(l.side.width, 288) || c.right > l.side.x + 0.5)
      wrong.push(`sideways the side page (${l.side.x} to ${l.side.right}) is not beside the canvas (to ${c.right})`);
    if (l.keys.bottom > l.height + 0.5 || l.keys.right > l.side.x + 0.5)
      wrong.push(`sideways the keys (to ${l.keys.right}, ${l.keys.bottom}) leave the space beside the side page`);
    if (!near(c.height, l.keys.y) && !near(c.width, l.side.x))
      wrong.push(`sideways the canvas (${c.width} x ${c.height}) does not fill the space above the keys`);
  }
  return wrong;
}

// A page on `device` at the site's address with `address` after it.
async function openOn(session, device, address = "") {
  const context = await session.browser.newContext({ ...devices[device], acceptDownloads: true });
  const page = await context.newPage();
  page.on("pageerror", (error) => session.problems.push("page error: " + error.message));
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().startsWith("Failed to load resource"))
      session.problems.push("console error: " + message.text());
  });
  await page.goto(session.site.url + address);
  return page;
}

// The editor shows within `milliseconds`, no key pressed.
async function editorAlone(page, milliseconds, why) {
  await firstPicture(page);
  if (!await waitFor(async () => {
    const rgb = await canvasRgb(page);
    return rgb && isEditor(rgb);
  }, milliseconds))
    fail(`${why}: the editor did not come within ${milliseconds / 1000} s without a key`);
}

// The editor's cells hold colour 4 in `painted` alone (within 5 s), else `why` fails.
async function expectCells(page, painted, why) {
  const wrong = await untilRight(async () => wrongCells(await canvasRgb(page), painted));
  if (wrong.length > 0)
    fail(why + ": " + wrong.slice(0, 4).join("; "));
}

const statusText = (page) => page.evaluate(() => document.getElementById("status").textContent);

async function tap(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
  await sleep(150);
}

async function tapKey(page, code) {
  await page.locator(`#touch-keys button[data-code="${code}"]`).tap();
  await sleep(150);
}

// Quick Animate's help panel ((70, 40)-(249, 189)): the rows of its key list
// over the pixel editor differ from the main screen while it plays.
function helpShown(rgb) {
  for (let y = 140; y < 190; ++y)
    for (let x = 70; x < 150; ++x)
      if (!samePixel(pixelOf(rgb, x, y), pixelOf(mainScreen, x, y)))
        return true;
  return false;
}

const session = await openSite(site);
try {
  console.log("== the layouts: upright the picture spans the tab, sideways and on the desktop beside the side page");
  for (const device of Object.keys(devices)) {
    const page = await openOn(session, device, "?skip-intro");
    await editorAlone(page, 15000, device);
    const l = await layout(page);
    await page.screenshot({ path: join(pictures, `web-layout-${device}.png`) });
    const wrong = wrongLayout(device, l);
    if (wrong.length > 0)
      fail(`${device} (${l.width} x ${l.height}): ${wrong.join("; ")}`);
    console.log(`${device}: the canvas ${l.canvas.width} x ${l.canvas.height} at (${l.canvas.x}, ${l.canvas.y})`);
    if (device === "phoneUpright" && l.canvas.width < 360)
      fail(`upright on a phone the canvas is ${l.canvas.width} pixels wide, fewer than 360`);
    await page.context().close();
  }

  console.log("== the start-up says how to go on; ?skip-intro and the setting go straight to the editor");
  let page = await openOn(session, "desktop");
  await firstPicture(page);
  if (await statusText(page) !== kGoOn)
    fail(`while the start-up plays the side page says ${JSON.stringify(await statusText(page))}`);
  await skipStartup(page, isEditor);
  if (!await waitFor(async () => await statusText(page) === "", 3000))
    fail(`in the editor the side page still says ${JSON.stringify(await statusText(page))}`);
  await page.locator("#skip-intro").check();
  await page.reload();
  await editorAlone(page, 15000, "with \"skip the intro next time\" set");
  if (!await page.locator("#skip-intro").isChecked())
    fail("after a reload the setting is off again");
  await page.locator("#skip-intro").uncheck();
  await page.reload();
  await firstPicture(page);
  await sleep(3000);
  if (isEditor(await canvasRgb(page)) || await statusText(page) !== kGoOn)
    fail("with the setting off again the start-up does not play");
  await page.context().close();

  console.log("== by taps on a phone: Save As with the text input and the on-screen Enter");
  page = await openOn(session, "phoneUpright", "?skip-intro");
  await editorAlone(page, 15000, "the phone");
  // The on-screen keys hand the program what the physical keys do.
  await page.evaluate(() => {
    window.keysTaken = [];
    const take = BitpaintPage.takeEvent;
    BitpaintPage.takeEvent = () => {
      const event = take();
      if (event && event.code !== undefined)
        window.keysTaken.push(event);
      return event;
    };
  });
  const physical = { Escape: "Escape", Enter: "Enter", Tab: "Tab", ArrowLeft: "ArrowLeft", ArrowUp: "ArrowUp",
                     ArrowDown: "ArrowDown", ArrowRight: "ArrowRight", PageUp: "PageUp", PageDown: "PageDown",
                     F1: "F1", KeyZ: "Control+z", KeyY: "Control+y" };
  const fields = ["kind", "code", "key", "typed", "mapped", "modifiers"];
  for (const [code, press] of Object.entries(physical)) {
    await page.evaluate(() => { window.keysTaken = []; });
    await tapKey(page, code);
    await page.keyboard.press(press);
    // F1's help goes with the next key.
    await page.keyboard.press("Escape");
    const taken = await waitFor(async () => {
      const all = await page.evaluate(() => window.keysTaken.filter((event) => !/^(Control|Shift)/.test(event.code)));
      return all.length >= 6 ? all : null;
    }, 5000);
    if (!taken)
      fail(`the on-screen ${code} and the physical key did not both reach the program`);
    const [down, up, keyboardDown, keyboardUp] = taken;
    for (const [screen, keyboard] of [[down, keyboardDown], [up, keyboardUp]]) {
      const differ = fields.filter((f) => f !== "modifiers" || screen.kind === 4 ? (screen[f] || 0) !== (keyboard[f] || 0) : false);
      if (differ.length > 0)
        fail(`the on-screen ${code} gives ${JSON.stringify(screen)}, the key ${JSON.stringify(keyboard)}`);
    }
  }
  await sleep(500);
  if (!isEditor(await canvasRgb(page)))
    fail("after the keys' tries the editor is not back");

  // File, then its fourth item, Save As.
  await tap(page, 12, 5);
  await tap(page, 24, 55);
  if (!await waitFor(() => page.evaluate(() => document.activeElement && document.activeElement.id === "typing"), 5000))
    fail("with the Save As field focused the page's text input has not the focus");
  // A tap on a file of the side page (it downloads) gives the focus back to
  // the text input, not to the canvas.
  await page.locator("#files a").first().tap();
  if (!await waitFor(() => page.evaluate(() => document.activeElement && document.activeElement.id === "typing"), 5000))
    fail("after a tap on a file of the side page the text input has not the focus again: " +
         await page.evaluate(() => document.activeElement && document.activeElement.outerHTML.slice(0, 60)));
  await page.evaluate(() => scrollTo(0, 0));
  let l = await layout(page);
  await page.screenshot({ path: join(pictures, "web-touch-save-as.png") });
  if (!l.typing.shown || l.typing.y < l.canvas.bottom - 0.5)
    fail("the text input is not shown below the picture while Save As asks for the name");
  // As a device's keyboard types: text into the input, no key events.
  await page.keyboard.insertText("ARX");
  await sleep(200);
  await page.locator("#typing").fill("AR");
  await sleep(200);
  await page.keyboard.insertText("T.PCX");
  await sleep(300);
  await keepPicture(page, pictures, "web-touch-typed");
  await tapKey(page, "Enter");
  if (!await waitFor(() => page.evaluate(() => document.getElementById("files").innerText.includes("ART.PCX")), 10000))
    fail("ART.PCX did not appear in the work folder after Save As by taps");
  if (await page.title() !== "Bitpaint - ART.PCX")
    fail(`after Save As the tab's title is ${JSON.stringify(await page.title())}`);
  l = await layout(page);
  if (l.typing.shown)
    fail("the text input stays after the form went");

  console.log("== a painted cell, the on-screen Undo and Redo");
  await tap(page, ...colour4At);
  await tap(page, ...cellCentre(...cells[1]));
  await expectCells(page, [cells[1]], "the tapped cell is not painted");
  await tapKey(page, "KeyZ");
  await expectCells(page, [], "the on-screen Undo left the cell");
  await tapKey(page, "KeyY");
  await expectCells(page, [cells[1]], "the on-screen Redo did not paint the cell again");

  console.log("== Quick Animate by taps, ended by the on-screen Esc");
  // Animation, then its first item.
  await tap(page, 200, 5);
  await tap(page, 190, 27);
  if (!await waitFor(() => page.evaluate(() => document.activeElement && document.activeElement.id === "typing"), 5000))
    fail("with the Sequence field focused the page's text input has not the focus");
  await page.keyboard.insertText("1-3");
  await tapKey(page, "Enter");
  if (!await waitFor(async () => helpShown(await canvasRgb(page)), 5000))
    fail("Quick Animate did not start");
  await keepPicture(page, pictures, "web-touch-quick-animate");
  await tapKey(page, "Escape");
  if (!await waitFor(async () => !helpShown(await canvasRgb(page)), 5000))
    fail("the on-screen Esc did not end Quick Animate");
  await expectCells(page, [cells[1]], "after Quick Animate the editor is not as it was");

  if (session.problems.length > 0)
    fail("the page reported: " + session.problems.slice(0, 5).join("; "));
  console.log("touch test passed");
} finally {
  await session.close();
}
