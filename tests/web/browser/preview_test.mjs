// The preview (P) in the browser edition: sprite 2 filled with colour 4, a
// Quick Animate of 1-2 ended at once, then P plays it in sprite 1's place of
// the sprite list (the canvas shows sprite 2's colour there, then sprite 1's
// black); P again leaves sprite 1 there, standing still.
//
//   node preview_test.mjs SITE REFERENCE_SESSION WORK
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  canvasRgb, cellCentre, click, colour4At, desktopSession, fail, firstPicture, keepPicture, keys, moveTo,
  openSite, pixelOf, placeCentre, samePixel, skipStartup, sleep,
} from "./lib.mjs";

const [site, referenceSession, work] = process.argv.slice(2);
if (!work)
  fail("usage: node preview_test.mjs SITE REFERENCE_SESSION WORK");
mkdirSync(work, { recursive: true });
const { mainScreen, isEditor } = desktopSession(referenceSession, join(work, "desktop"));

const black = pixelOf(mainScreen, ...placeCentre(0));
const colour4 = pixelOf(mainScreen, ...colour4At);

// What sprite 1's place shows over about a second and a half, ten looks.
async function watch(page) {
  const seen = [];
  for (let i = 0; i < 10; ++i) {
    const rgb = await canvasRgb(page);
    if (rgb)
      seen.push(pixelOf(rgb, ...placeCentre(0)));
    await sleep(150);
  }
  return seen;
}
const showed = (seen, want) => seen.some((p) => samePixel(p, want));

const session = await openSite(site);
try {
  const page = await session.newPage();
  await firstPicture(page);
  await skipStartup(page, isEditor);

  console.log("== sprite 2 filled with colour 4, Quick Animate of 1-2");
  await click(page, ...placeCentre(1));
  await click(page, ...colour4At);
  await moveTo(page, ...cellCentre(5, 5));
  await keys(page, "f");
  await click(page, ...placeCentre(0));
  await moveTo(page, 157, 100);
  await keys(page, "Alt+a", "Enter");
  await page.keyboard.type("1-2", { delay: 60 });
  await keys(page, "Enter");
  await sleep(500);
  await keys(page, "Escape");
  await sleep(300);

  console.log("== P plays it in sprite 1's place");
  await keys(page, "p");
  await keepPicture(page, work, "preview-playing");
  let seen = await watch(page);
  if (!showed(seen, colour4) || !showed(seen, black))
    fail("sprite 1's place did not show both frames: " + JSON.stringify(seen));

  console.log("== P again: sprite 1 in its place, standing still");
  await keys(page, "p");
  await sleep(300);
  seen = await watch(page);
  if (!seen.every((p) => samePixel(p, black)))
    fail("sprite 1's place did not stay sprite 1: " + JSON.stringify(seen));
  await keepPicture(page, work, "preview-stopped");

  if (session.problems.length > 0)
    fail("the page reported: " + session.problems.slice(0, 5).join("; "));
  console.log("preview test passed");
} finally {
  await session.close();
}
