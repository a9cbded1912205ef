// The browser edition in a real browser: the main screen is exactly the
// desktop program's picture; cells painted by mouse and a Save As by keys land
// in the browser's storage; after a reload the sheet opens again with the
// cells; the downloaded sheet holds the same pixels and palette as the desktop
// program's save of the same session (Pillow reads both); after a click on
// any control of the side page the keys are the program's, no click on the
// canvas between; a tab with unsaved changes asks before it closes, and
// Ctrl+S saves it as File > Save does (the browser's own "save page" never
// comes); a selection by S and a drag is copied, pasted, flipped and cleared
// by Ctrl+C, Ctrl+V, H and Delete, which the page leaves to the program;
// after Exit the closing screen stays in the canvas with a way to start
// again; the page's icon is the desktop icon's picture.
//
//   node browser_test.mjs SITE REFERENCE_SESSION WORK PICTURES PYTHON DESKTOP_ICON
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  canvasBox, canvasRgb, cellCentre, cells, click, colour4At, decodedPicture, desktopSession, differences, fail,
  firstPicture, keepPicture, keys, keysAfterSidePage, kHeight, kWidth, moveTo, openSite, paintAndSaveAs,
  refuseClosing, samePixel, sidePoint, skipStartup, sleep, waitFor,
} from "./lib.mjs";

const [site, referenceSession, work, pictures, python, desktopIcon] = process.argv.slice(2);
if (!desktopIcon)
  fail("usage: node browser_test.mjs SITE REFERENCE_SESSION WORK PICTURES PYTHON DESKTOP_ICON");
mkdirSync(work, { recursive: true });
mkdirSync(pictures, { recursive: true });

// The same session on the desktop program's headless machine.
const reference = join(work, "desktop");
const { mainScreen, isEditor, wrongCells, arrowRows, wrongArrow } = desktopSession(referenceSession, reference);
const kBlack = [0, 0, 0];
const kWhite = [255, 255, 255];

// The page's cursor over the canvas as a picture: its size and RGBA pixels,
// or null when the cursor is not an image.
async function cursorPicture(page) {
  const style = await page.evaluate(() => getComputedStyle(document.getElementById("picture")).cursor);
  const url = /url\("?(data:image\/png[^")]*)"?\)/.exec(style);
  if (!url)
    return null;
  return { ...await decodedPicture(page, url[1]), hotSpot: /\)\s*0\s+0\s*,/.test(style) };
}

// The cursor is the arrow at the canvas's scale, its tip the hot spot.
function wrongCursor(cursor, box) {
  const sx = box.width / kWidth;
  const sy = box.height / kHeight;
  const wrong = [];
  const width = arrowRows[0].length;
  if (Math.abs(cursor.width - width * sx) > 1 || Math.abs(cursor.height - arrowRows.length * sy) > 1)
    wrong.push(`it is ${cursor.width} x ${cursor.height} pixels, not the arrow's ${width} x ${arrowRows.length} at ${sx.toFixed(2)} x ${sy.toFixed(2)}`);
  if (!cursor.hotSpot)
    wrong.push("its hot spot is not its top left corner");
  for (let r = 0; r < arrowRows.length && wrong.length === 0; ++r) {
    for (let c = 0; c < width; ++c) {
      const x = Math.floor((c + 0.5) * sx);
      const y = Math.floor((r + 0.5) * sy);
      const p = cursor.rgba.slice((y * cursor.width + x) * 4, (y * cursor.width + x) * 4 + 4);
      const shape = arrowRows[r][c];
      const ok = shape === " " ? p[3] === 0 : p[3] === 255 && samePixel(p, shape === "X" ? kBlack : kWhite);
      if (!ok)
        wrong.push(`arrow pixel (${c},${r}) '${shape}' is ${p}`);
    }
  }
  return wrong;
}

const session = await openSite(site);
try {
  let page = await session.newPage();

  console.log("== the page's icon: a PNG of the desktop icon's picture");
  const iconFile = await page.evaluate(async () => {
    const link = document.querySelector("link[rel~=icon]");
    if (!link)
      return null;
    const response = await fetch(link.href);
    const bytes = new Uint8Array(await response.arrayBuffer());
    return { href: link.href, status: response.status, signature: Array.from(bytes.slice(0, 8)) };
  });
  if (!iconFile)
    fail("the page names no icon");
  const iconPicture = await decodedPicture(page, iconFile.href);
  const icon = { ...iconFile, width: iconPicture.width, height: iconPicture.height,
                 rgb: iconPicture.rgba.filter((_, i) => i % 4 !== 3) };
  if (icon.status !== 200 || icon.signature.join() !== "137,80,78,71,13,10,26,10")
    fail(`the page's icon is no PNG file (status ${icon.status}, first bytes ${icon.signature})`);
  if (icon.width !== 32 || icon.height !== 32)
    fail(`the page's icon is ${icon.width}x${icon.height}, not 32x32`);
  const desktopRgb = execFileSync(python, ["-c", `
import sys
from PIL import Image
sys.stdout.buffer.write(Image.open(sys.argv[1]).convert("RGB").tobytes())
`, desktopIcon]);
  if (Buffer.compare(Buffer.from(icon.rgb), desktopRgb) !== 0)
    fail("the page's icon is not the desktop icon's picture");

  await firstPicture(page);
  await skipStartup(page, isEditor);

  console.log("== the main screen, pixel for pixel as the desktop program draws it");
  await moveTo(page, ...cellCentre(0, 0));
  let wrong = await waitFor(async () => {
    const w = differences(await canvasRgb(page), mainScreen);
    return w.length === 0 ? [] : null;
  }, 5000) || differences(await canvasRgb(page), mainScreen);
  await keepPicture(page, pictures, "web-main-screen");
  if (wrong.length > 0)
    fail(`${wrong.length} pixels of the main screen differ: ${wrong.slice(0, 6).join("; ")}`);

  console.log("== the arrow: the page's cursor over the canvas, drawn into the picture off it");
  // Over the sprite list, where the program shows its pointer.
  const listAt = [230, 104];
  await moveTo(page, ...listAt);
  await sleep(300);
  const cursor = await cursorPicture(page);
  if (!cursor)
    fail("over the canvas the page's cursor is not a picture: " + (await page.evaluate(() => getComputedStyle(document.getElementById("picture")).cursor)));
  wrong = wrongCursor(cursor, await canvasBox(page));
  if (wrong.length > 0)
    fail("the page's cursor is not the arrow: " + wrong.slice(0, 6).join("; "));
  wrong = differences(await canvasRgb(page), mainScreen);
  if (wrong.length > 0)
    fail(`with the page's cursor over it the canvas has the arrow or other changes in ${wrong.length} pixels: ${wrong.slice(0, 6).join("; ")}`);
  // Off the canvas the program draws the arrow where the pointer was last, as the window does.
  const side = await sidePoint(page);
  await page.mouse.move(side.x, side.y);
  wrong = await waitFor(async () => {
    const w = wrongArrow(await canvasRgb(page), ...listAt);
    return w.length === 0 ? [] : null;
  }, 3000) || wrongArrow(await canvasRgb(page), ...listAt);
  await keepPicture(page, pictures, "web-arrow-drawn");
  if (wrong.length > 0)
    fail("with the pointer off the canvas the arrow is not drawn where it was: " + wrong.slice(0, 6).join("; "));
  // Back over the canvas: the cursor again, the drawn arrow gone.
  await moveTo(page, ...listAt);
  wrong = await waitFor(async () => {
    const w = differences(await canvasRgb(page), mainScreen);
    return w.length === 0 ? [] : null;
  }, 3000) || differences(await canvasRgb(page), mainScreen);
  if (wrong.length > 0)
    fail("back over the canvas the drawn arrow stays: " + wrong.slice(0, 6).join("; "));

  console.log("== colour 4, cells painted by mouse, Save As by keys");
  await paintAndSaveAs(page, keys);
  await moveTo(page, 157, 100);
  await sleep(300);
  wrong = wrongCells(await canvasRgb(page), cells);
  await keepPicture(page, pictures, "web-painted");
  if (wrong.length > 0)
    fail("the painted cells are not shown: " + wrong.slice(0, 6).join("; "));

  console.log("== reload, File > Open by keys, the cells are back");
  await page.reload();
  await firstPicture(page);
  await skipStartup(page, isEditor);
  await keys(page, "Alt+f", "Enter");
  await page.keyboard.type("ART.PCX", { delay: 60 });
  await keys(page, "Enter");
  await moveTo(page, 157, 100);
  wrong = await waitFor(async () => {
    const w = wrongCells(await canvasRgb(page), cells);
    return w.length === 0 ? [] : null;
  }, 5000) || wrongCells(await canvasRgb(page), cells);
  await keepPicture(page, pictures, "web-opened-again");
  if (wrong.length > 0)
    fail("after the reload the opened sheet lacks its cells: " + wrong.slice(0, 6).join("; "));

  console.log("== the sheet downloaded from the side page, read with Pillow beside the desktop save");
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.locator("#files a", { hasText: /^ART\.PCX$/ }).click(),
  ]);
  const downloaded = join(work, "downloaded-ART.PCX");
  await download.saveAs(downloaded);
  execFileSync(python, ["-c", `
import sys
from PIL import Image
web, desktop = Image.open(sys.argv[1]), Image.open(sys.argv[2])
for name, sheet in (("downloaded", web), ("desktop", desktop)):
    if sheet.format != "PCX" or sheet.mode != "P" or sheet.size != (320, 200):
        sys.exit(f"the {name} sheet is {sheet.format} {sheet.mode} {sheet.size}")
if list(web.getdata()) != list(desktop.getdata()):
    sys.exit("the downloaded sheet's pixels differ from the desktop program's save")
if web.getpalette() != desktop.getpalette():
    sys.exit("the downloaded sheet's palette differs from the desktop program's save")
print("the downloaded sheet holds the desktop program's pixels and palette")
`, downloaded, join(reference, "ART.PCX")], { stdio: "inherit" });

  console.log("== after a click on each control of the side page the keys are the program's");
  await keysAfterSidePage(page, keys, pictures, "web");

  console.log("== saved under a name ending in \"*\": leaving asks nothing");
  await keys(page, "Alt+f", "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "Home");
  for (let i = 0; i < "ART.PCX".length; ++i)
    await keys(page, "Delete");
  // What the page hands the program of each key: with Shift held, the key's
  // own character comes from the browser's keyboard map.
  await page.evaluate(() => {
    window.keysTaken = [];
    const take = BitpaintPage.takeEvent;
    BitpaintPage.takeEvent = () => {
      const event = take();
      if (event && event.code)
        window.keysTaken.push(event);
      return event;
    };
  });
  await page.keyboard.type("STAR*", { delay: 60 });
  const star = await page.evaluate(() => window.keysTaken.find((event) => event.key === "*"));
  if (!star || star.code !== "Digit8" || star.mapped !== "8".codePointAt(0))
    fail("Shift+8 reached the program as " + JSON.stringify(star) + ", not as the key Digit8 whose own character is 8");
  await keys(page, "Enter");
  if (!await waitFor(() => page.evaluate(() => document.title === "Bitpaint - STAR*"), 5000))
    fail("after Save As the tab's title is " + JSON.stringify(await page.title()) + ", not \"Bitpaint - STAR*\"");
  // The page's own answer to the browser's question before leaving.
  const wouldAsk = () => page.evaluate(() => {
    const leaving = new Event("beforeunload", { cancelable: true });
    window.dispatchEvent(leaving);
    return leaving.defaultPrevented;
  });
  if (await wouldAsk())
    fail("with every change saved (as STAR*), leaving the tab would ask about unsaved changes");

  console.log("== one more cell: closing the tab asks");
  await click(page, ...colour4At);
  await click(page, ...cellCentre(3, 3));
  await sleep(300);
  if (!await wouldAsk())
    fail("with a change unsaved, leaving the tab would not ask");
  await refuseClosing(page);

  console.log("== Ctrl+S saves the set under its name, as File > Save does");
  const before = await page.evaluate(() => Array.from(Module.workFolder.read("STAR*")));
  await page.locator("#picture").focus();
  await keys(page, "Control+s");
  if (!await waitFor(async () => !await wouldAsk(), 5000))
    fail("after Ctrl+S leaving the tab would still ask about unsaved changes");
  if (await page.title() !== "Bitpaint - STAR*")
    fail("after Ctrl+S the tab's title is " + JSON.stringify(await page.title()) + ", not \"Bitpaint - STAR*\"");
  const after = await page.evaluate(() => Array.from(Module.workFolder.read("STAR*")));
  if (Buffer.from(after).equals(Buffer.from(before)))
    fail("Ctrl+S left STAR* in the work folder as it was before the new cell");

  console.log("== S and a drag select cells; Ctrl+C, Ctrl+V, H and Delete reach the selection");
  await keys(page, "s");
  await moveTo(page, ...cellCentre(5, 2));
  await page.mouse.down();
  await moveTo(page, ...cellCentre(6, 2), 3);
  await page.mouse.up();
  await moveTo(page, ...cellCentre(9, 9));
  await sleep(200);
  const selected = [...cells, [3, 3]];
  for (const [step, pressed, shown] of [
    ["Ctrl+C, Ctrl+V", ["Control+c", "Control+v"], [...selected, [9, 9]]],
    ["H", ["h"], [...selected, [10, 9]]],
    ["Delete", ["Delete"], selected],
  ]) {
    await keys(page, ...pressed);
    wrong = await waitFor(async () => {
      const w = wrongCells(await canvasRgb(page), shown);
      return w.length === 0 ? [] : null;
    }, 3000) || wrongCells(await canvasRgb(page), shown);
    await keepPicture(page, pictures, "web-selection-" + pressed.at(-1).toLowerCase().replace("+", "-"));
    if (wrong.length > 0)
      fail(`after ${step} the cells are wrong: ` + wrong.slice(0, 6).join("; "));
  }
  await keys(page, "b");

  console.log("== Exit without saving: the closing screen stays, with a way to start again");
  await keys(page, "Alt+x");
  await sleep(300);
  await keys(page, "Alt+n");
  await sleep(500);
  await keys(page, "Space");
  const ended = await waitFor(() => page.evaluate(() => !document.getElementById("ended").hidden), 5000);
  if (!ended)
    fail("after Exit the page offers no new start");
  const closing = await page.evaluate(() => BitpaintPage.picturePixels().width);
  await keepPicture(page, pictures, "web-closing-screen");
  if (closing !== 640)
    fail(`after Exit the canvas is ${closing} pixels wide, not the closing screen's text (640)`);

  if (session.problems.length > 0)
    fail("the page reported: " + session.problems.slice(0, 5).join("; "));
  console.log("browser test passed");
} finally {
  await session.close();
}
