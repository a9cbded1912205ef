// The onion skin in the browser edition: on sprite 2, O and Shift+O show
// sprite 1 and sprite 3 at once through its cells of colour 0, each in its
// own colours on every other pixel (a checker), sprite 1's near-black grey
// over the interface's dark grey; both off again, the cells are black once
// more.
//
//   node onion_test.mjs SITE REFERENCE_SESSION WORK
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  canvasRgb, cellCentre, click, colourAt, desktopSession, fail, firstPicture, keepPicture, keys, moveTo, openSite,
  pixelOf, placeCentre, skipStartup, sleep, untilRight,
} from "./lib.mjs";

const [site, referenceSession, work] = process.argv.slice(2);
if (!work)
  fail("usage: node onion_test.mjs SITE REFERENCE_SESSION WORK");
mkdirSync(work, { recursive: true });
const { mainScreen, isEditor } = desktopSession(referenceSession, join(work, "desktop"));

// Palette entry c's colour on the desktop program's main screen.
const rgbOf = (c) => pixelOf(mainScreen, ...colourAt(c)).join(",");

// What the face of cell (k, j) shows: "A/B" for a checker of A on the pixels
// whose x + y is even and B on the others, one colour alone as it is.
function face(rgb, k, j) {
  const halves = [new Set(), new Set()];
  for (let y = 23 + 7 * j + 1; y < 23 + 7 * (j + 1); ++y)
    for (let x = 8 + 6 * k + 1; x < 8 + 6 * (k + 1); ++x)
      halves[(x + y) % 2].add(pixelOf(rgb, x, y).join(","));
  if (halves[0].size !== 1 || halves[1].size !== 1)
    return "mixed";
  const [a, b] = halves.map((h) => [...h][0]);
  return a === b ? a : `${a}/${b}`;
}
// The cells of `want` (k, j and face) that show otherwise.
async function wrongFaces(page, want) {
  const rgb = await canvasRgb(page);
  return want.filter(([k, j, f]) => face(rgb, k, j) !== f).map(([k, j, f]) => `${k},${j} shows ${face(rgb, k, j)}, not ${f}`);
}

const session = await openSite(site);
try {
  const page = await session.newPage();
  await firstPicture(page);
  await skipStartup(page, isEditor);

  console.log("== sprite 1: 12 at (5, 5), the near-black 18 at (7, 7); sprite 3: 10 at (5, 5)");
  for (const [colour, k] of [[12, 5], [18, 7]]) {
    await click(page, ...colourAt(colour));
    await click(page, ...cellCentre(k, k));
  }
  await click(page, ...placeCentre(2));
  await click(page, ...colourAt(10));
  await click(page, ...cellCentre(5, 5));
  await click(page, ...placeCentre(1));
  await moveTo(page, 157, 100);

  console.log("== O and Shift+O: both neighbours at once, in their own colours");
  await keys(page, "o", "Shift+O");
  const black = rgbOf(0);
  const both = [[5, 5, `${rgbOf(12)}/${rgbOf(10)}`], [7, 7, `${rgbOf(18)}/${rgbOf(8)}`], [6, 6, black]];
  let wrong = await untilRight(() => wrongFaces(page, both));
  await keepPicture(page, work, "web-onion-both");
  if (wrong.length > 0)
    fail("the onion skin does not show both neighbours: " + wrong.join("; "));

  console.log("== both off: the cells are black again");
  await keys(page, "o", "Shift+O");
  wrong = await untilRight(() => wrongFaces(page, [[5, 5, black], [7, 7, black]]));
  if (wrong.length > 0)
    fail("with the onion skin off the cells are not black: " + wrong.join("; "));
  if (session.problems.length > 0)
    fail(session.problems.join("\n"));
  console.log("onion test passed");
} finally {
  await session.close();
}
