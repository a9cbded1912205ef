// Colour cycling in the browser edition, with each of the page's drawings
// (WebGL and the 2D canvas): the main screen and the arrow are the desktop
// program's pixels; a set saved as HERO.PCX gets four cycle ranges in its
// settings file and is opened again, a cell painted; K makes the canvas's
// colours move from picture to picture while every pixel of a colour outside
// the ranges stays; Ctrl+S while it cycles writes the sheet with the palette
// unrotated, byte for byte; K again gives the picture from before, pixel for
// pixel.
//
//   node cycling_test.mjs SITE REFERENCE_SESSION WORK PICTURES
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  addCycleRanges, canvasRgb, cellCentre, click, colour4At, desktopSession, differences, fail, fileItemNamed,
  firstPicture, keepPicture, keys, kHeight, kWidth, moveTo, openSite, pixelOf, sidePoint, skipStartup, sleep, untilRight,
  waitFor,
} from "./lib.mjs";

const [site, referenceSession, work, pictures] = process.argv.slice(2);
if (!pictures)
  fail("usage: node cycling_test.mjs SITE REFERENCE_SESSION WORK PICTURES");
mkdirSync(work, { recursive: true });
mkdirSync(pictures, { recursive: true });
const { mainScreen, isEditor, wrongArrow } = desktopSession(referenceSession, join(work, "desktop"));

const fileBytes = (page, name) => page.evaluate((n) =>
  Module.workFolder.exists(n) ? Array.from(Module.workFolder.read(n)) : null, name);
const same = (a, b) => a !== null && b !== null && a.length === b.length && a.every((v, i) => v === b[i]);
const colourKey = (rgb, x, y) => pixelOf(rgb, x, y).join();

const kRanges = ["16-31@10", "32-47@8", "48-63@12.5:pingpong", "64-95@5:reverse"];

const session = await openSite(site);
try {
  for (const kind of ["webgl", "2d"]) {
    console.log(`== the ${kind} drawing: the main screen and the arrow as the desktop program draws them`);
    await session.clearStorage();
    const page = await session.newPage("?canvas=" + kind);
    await firstPicture(page);
    const drawn = await page.evaluate(() => BitpaintPage.drawingKind);
    if (drawn !== kind)
      fail(`asked for the ${kind} drawing, the page draws with ${drawn}`);
    await skipStartup(page, isEditor);
    await moveTo(page, ...cellCentre(0, 0));
    let wrong = await untilRight(async () => differences(await canvasRgb(page), mainScreen));
    await keepPicture(page, pictures, `web-${kind}-main-screen`);
    if (wrong.length > 0)
      fail(`${wrong.length} pixels of the main screen differ: ${wrong.slice(0, 6).join("; ")}`);
    const listAt = [230, 104];
    await moveTo(page, ...listAt);
    await sleep(200);
    const side = await sidePoint(page);
    await page.mouse.move(side.x, side.y);
    wrong = await untilRight(async () => wrongArrow(await canvasRgb(page), ...listAt), 3000);
    if (wrong.length > 0)
      fail("with the pointer off the canvas the arrow is not drawn where it was: " + wrong.slice(0, 6).join("; "));

    console.log("== HERO.PCX saved, four cycle ranges beside it, opened again, a cell painted");
    await page.locator("#picture").focus();
    await fileItemNamed(page, 4, "HERO.PCX");
    if (!await waitFor(() => page.evaluate(() => Module.workFolder.exists("HERO.PCX.bitpaint")), 10000))
      fail("Save As HERO.PCX wrote no HERO.PCX.bitpaint");
    await addCycleRanges(page, "HERO.PCX.bitpaint", kRanges);
    const saved = await fileBytes(page, "HERO.PCX");
    await fileItemNamed(page, 1, "HERO.PCX");
    await sleep(500);
    await click(page, ...colour4At);
    await click(page, ...cellCentre(7, 7));
    await moveTo(page, 157, 100);
    await sleep(500);
    const still = await canvasRgb(page);
    if (differences(still, mainScreen).length === 0)
      fail("the painted cell is not shown");

    console.log("== K: the colours move, those outside the ranges stay");
    await keys(page, "k");
    const frames = [];
    for (let i = 0; i < 4; ++i) {
      await sleep(250);
      frames.push(await canvasRgb(page));
    }
    await keepPicture(page, pictures, `web-${kind}-cycling`);
    // The colours of the still picture's pixels that changed (a colour of
    // the interface may also be that of an entry that cycles); the
    // interface's own pixels never change.
    const moved = new Set();
    for (const frame of frames)
      for (let y = 0; y < kHeight; ++y)
        for (let x = 0; x < kWidth; ++x)
          if (colourKey(frame, x, y) !== colourKey(still, x, y))
            moved.add(colourKey(still, x, y));
    if (moved.size === 0)
      fail("K changed nothing in the canvas");
    for (let i = 1; i < frames.length; ++i)
      if (differences(frames[i], frames[i - 1]).length === 0)
        fail(`pictures ${i} and ${i + 1} of the cycling, a quarter of a second apart, are the same: the colours stood still`);
    for (const [x, y, what] of [[300, 5, "the menu bar"], [2, 100, "the editor's edge"], [200, 105, "the sprite list"]])
      for (const frame of frames)
        if (colourKey(frame, x, y) !== colourKey(still, x, y))
          fail(`${what} at (${x},${y}) changed from ${colourKey(still, x, y)} to ${colourKey(frame, x, y)} while cycling`);
    // 80 entries cycle; a colour outside them never changes.
    if (moved.size > 80)
      fail(`${moved.size} colours of the picture changed, more than the 80 entries of the ranges`);

    console.log("== Ctrl+S while cycling writes the palette unrotated");
    await keys(page, "Control+s");
    const written = await waitFor(async () => {
      const now = await fileBytes(page, "HERO.PCX");
      return same(now, saved) ? null : now;
    }, 10000);
    if (!written)
      fail("Ctrl+S while cycling did not write HERO.PCX anew");
    if (!same(written.slice(-769), saved.slice(-769)))
      fail("the palette HERO.PCX was saved with while cycling is not the unrotated one");
    if (same(written, saved))
      fail("the painted cell is not in the saved sheet");

    console.log("== K again: the picture from before, pixel for pixel");
    await keys(page, "k");
    wrong = await untilRight(async () => differences(await canvasRgb(page), still), 3000);
    if (wrong.length > 0)
      fail(`after K again ${wrong.length} pixels differ from the picture before the cycling: ${wrong.slice(0, 6).join("; ")}`);
    await page.close();
  }
  if (session.problems.length > 0)
    fail("the page reported: " + session.problems.slice(0, 5).join("; "));
  console.log("cycling test passed");
} finally {
  await session.close();
}
