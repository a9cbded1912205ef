// The pixel editor's tools and mirror drawing in the browser edition: the
// tab's title names the tool and the mirror mode as the desktop window's
// does; with M a stroke paints its cells mirrored left to right too, the
// axis is marked over the editor in white and black dashes, and one Ctrl+Z
// takes the stroke and its mirror back.
//
//   node tools_test.mjs SITE REFERENCE_SESSION WORK
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  canvasRgb, cellCentre, click, colour4At, desktopSession, fail, firstPicture, keepPicture, keys, moveTo,
  openSite, pixelOf, skipStartup, sleep, untilRight, waitFor,
} from "./lib.mjs";

const [site, referenceSession, work] = process.argv.slice(2);
if (!work)
  fail("usage: node tools_test.mjs SITE REFERENCE_SESSION WORK");
mkdirSync(work, { recursive: true });
const { isEditor, wrongCells } = desktopSession(referenceSession, join(work, "desktop"));

async function expectTitle(page, title, why) {
  if (!await waitFor(() => page.evaluate((t) => document.title === t, title), 5000))
    fail(`${why}: the tab's title is ${JSON.stringify(await page.title())}, not ${JSON.stringify(title)}`);
}

const session = await openSite(site);
try {
  const page = await session.newPage();
  await firstPicture(page);
  await skipStartup(page, isEditor);
  await expectTitle(page, "Bitpaint - untitled", "at the start");

  console.log("== M and the tools' keys name the tool and the mirror in the tab's title");
  await keys(page, "m");
  await expectTitle(page, "Bitpaint - untitled - Pencil, mirror left-right", "after M");
  await keys(page, "r");
  await expectTitle(page, "Bitpaint - untitled - Rectangle, mirror left-right", "after R");
  await keys(page, "Shift+M", "Shift+M", "m");
  await expectTitle(page, "Bitpaint - untitled - Rectangle", "after M three more times");
  await keys(page, "b", "m");
  await expectTitle(page, "Bitpaint - untitled - Pencil, mirror left-right", "after B and M");

  console.log("== a stroke, mirrored left to right, and the axis marked");
  await click(page, ...colour4At);
  await moveTo(page, ...cellCentre(2, 3));
  await page.mouse.down();
  await moveTo(page, ...cellCentre(6, 3), 4);
  await page.mouse.up();
  await moveTo(page, 157, 100);
  const stroke = [];
  for (let k = 2; k <= 6; ++k)
    stroke.push([k, 3], [23 - k, 3]);
  let wrong = await untilRight(async () => wrongCells(await canvasRgb(page), stroke));
  await keepPicture(page, work, "web-mirrored-stroke");
  if (wrong.length > 0)
    fail("the stroke and its mirror are not shown: " + wrong.slice(0, 6).join("; "));
  await expectTitle(page, "Bitpaint - untitled* - Pencil, mirror left-right", "after the stroke");
  // On the line between columns 11 and 12 (x = 8 + 12 * 6), two pixels
  // white, two black, down the editor.
  const rgb = await canvasRgb(page);
  const brightness = (p) => p[0] + p[1] + p[2];
  for (let y = 24; y < 190; ++y) {
    const light = Math.floor(y / 2) % 2 === 0;
    const b = brightness(pixelOf(rgb, 80, y));
    if (light ? b < 600 : b > 150)
      fail(`the axis at (80, ${y}) is ${pixelOf(rgb, 80, y)}, not ${light ? "white" : "black"}`);
  }

  console.log("== one Ctrl+Z takes the stroke and its mirror back");
  await keys(page, "Control+z");
  wrong = await untilRight(async () => wrongCells(await canvasRgb(page), []));
  if (wrong.length > 0)
    fail("after Ctrl+Z cells are still painted: " + wrong.slice(0, 6).join("; "));
  await expectTitle(page, "Bitpaint - untitled - Pencil, mirror left-right", "after Ctrl+Z");
  if (session.problems.length > 0)
    fail(session.problems.join("\n"));
  console.log("tools test passed");
} finally {
  await session.close();
}
