// The browser edition in several tabs of one browser at once, which share the
// browser's storage: a sheet saved in one tab stays when another tab saves
// another; a new tab lists both; a tab opens a sheet another tab saved; each
// tab keeps its own recovery journal, which a tab starting meanwhile neither
// offers nor removes, and the journal of a tab that went without ending is
// offered to the next one; of two tabs saving one name, the later save
// counts.
//
//   node tabs_test.mjs SITE REFERENCE_SESSION WORK
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  canvasRgb, cellCentre, click, colour4At, desktopSession, differences, fail, firstPicture, listedFiles, moveTo,
  openSite, skipStartup, sleep, storedJournals, storedPaths, untilRight, waitFor,
} from "./lib.mjs";

const [site, referenceSession, work] = process.argv.slice(2);
if (!work)
  fail("usage: node tabs_test.mjs SITE REFERENCE_SESSION WORK");
mkdirSync(work, { recursive: true });
const { mainScreen, isEditor, wrongCells } = desktopSession(referenceSession, join(work, "desktop"));

async function keys(page, ...names) {
  for (const name of names)
    await page.keyboard.press(name);
}

// Types into a form's first field, the text it held taken away first.
async function typeName(page, held, name) {
  await keys(page, "Home", ...Array(held.length).fill("Delete"));
  await page.keyboard.type(name, { delay: 40 });
  await keys(page, "Enter");
}

const stored = (path) => "/work/" + path;

async function waitStored(page, name, why) {
  if (!await waitFor(async () => (await storedPaths(page)).includes(stored(name)), 10000))
    fail(`${why}: the browser's storage has no ${name} (it holds ${(await storedPaths(page)).join(", ")})`);
}

async function cellsShown(page, painted, why) {
  await moveTo(page, 157, 100);
  const wrong = await untilRight(async () => wrongCells(await canvasRgb(page), painted));
  if (wrong.length > 0)
    fail(`${why}: ${wrong.slice(0, 4).join("; ")}`);
}

// The editor's main screen with nothing over it, also a second later (a
// question would come right after the main screen).
async function mainScreenOnly(page, why) {
  await moveTo(page, ...cellCentre(0, 0));
  for (const pause of [0, 1000]) {
    await sleep(pause);
    const wrong = await untilRight(async () => differences(await canvasRgb(page), mainScreen));
    if (wrong.length > 0)
      fail(`${why}: ${wrong.length} pixels differ from the main screen, as where a question is shown`);
  }
}

const session = await openSite(site);
try {
  const open = async () => {
    const page = await session.newPage();
    await firstPicture(page);
    await skipStartup(page, isEditor);
    return page;
  };
  const a = await open();
  const b = await open();

  console.log("== tab A saves TABA.PCX, then tab B saves TABB.PCX: the storage keeps both");
  await a.bringToFront();
  await click(a, ...colour4At);
  await click(a, ...cellCentre(0, 0));
  await keys(a, "Alt+f", "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  await typeName(a, "", "TABA.PCX");
  await waitStored(a, "TABA.PCX", "after tab A's Save As");
  await b.bringToFront();
  await click(b, ...colour4At);
  await click(b, ...cellCentre(23, 23));
  await keys(b, "Alt+f", "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  await typeName(b, "", "TABB.PCX");
  await waitStored(b, "TABB.PCX", "after tab B's Save As");
  await sleep(1000);
  if (!(await storedPaths(b)).includes(stored("TABA.PCX")))
    fail("tab B's save took TABA.PCX, which tab A saved, out of the browser's storage");

  console.log("== tab A saves again: TABB.PCX stays");
  await a.bringToFront();
  await click(a, ...cellCentre(5, 2));
  const before = await a.evaluate(() => document.title);
  await keys(a, "Alt+f", "ArrowDown", "ArrowDown", "Enter");
  if (!await waitFor(() => a.evaluate((title) => document.title !== title, before), 5000))
    fail(`tab A's Save left its title at ${JSON.stringify(before)}`);
  await sleep(1000);
  const both = await storedPaths(a);
  if (!both.includes(stored("TABA.PCX")) || !both.includes(stored("TABB.PCX")))
    fail("after tab A saved again the browser's storage holds " + both.join(", "));

  console.log("== a third tab lists both");
  const c = await open();
  const listed = await waitFor(async () => {
    const names = await listedFiles(c);
    return names.includes("TABA.PCX") && names.includes("TABB.PCX") ? names : null;
  }, 5000);
  if (!listed)
    fail("a new tab's work folder lists " + (await listedFiles(c)).join(", "));

  console.log("== tab A lists TABB.PCX and opens it");
  await a.bringToFront();
  if (!await waitFor(async () => (await listedFiles(a)).includes("TABB.PCX"), 5000))
    fail("tab A's work folder lists " + (await listedFiles(a)).join(", ") + ", not the TABB.PCX of tab B");
  await keys(a, "Alt+f", "Enter");
  await typeName(a, "TABA.PCX", "TABB.PCX");
  await cellsShown(a, [[23, 23]], "tab A opened TABB.PCX, but its cells are not tab B's");

  console.log("== unsaved changes in tabs A and B: two journals, which a new tab leaves alone");
  // The opened sheet comes with colour 0 chosen.
  await click(a, ...colour4At);
  await click(a, ...cellCentre(1, 1));
  await b.bringToFront();
  await click(b, ...cellCentre(2, 2));
  const journals = await waitFor(async () => {
    const found = await storedJournals(b);
    return found.length === 2 ? found : null;
  }, 5000);
  if (!journals)
    fail("with changes in tabs A and B the browser's storage holds the journals " + (await storedJournals(b)).join(", "));
  const d = await open();
  await mainScreenOnly(d, "a new tab beside tabs A and B, both running, offers recovery");
  const kept = await storedJournals(d);
  if (!journals.every((journal) => kept.includes(journal)))
    fail(`a new tab's start took journals of running tabs away: ${journals.join(", ")} before, ${kept.join(", ")} after`);
  await click(d, ...colour4At);
  await click(d, ...cellCentre(4, 4));
  if (!await waitFor(async () => (await storedJournals(d)).length === 3, 5000))
    fail("with changes in tabs A, B and D the storage holds the journals " + (await storedJournals(d)).join(", "));

  console.log("== tab A goes without ending: the next tab offers its work, and only that");
  const withA = await storedJournals(d);
  await a.close();
  const e = await open();
  await sleep(500);
  await keys(e, "Alt+y");
  await cellsShown(e, [[23, 23], [1, 1]], "a new tab after tab A went did not bring back tab A's set");
  const left = await waitFor(async () => {
    const now = await storedJournals(e);
    return now.length === 3 && now.filter((journal) => withA.includes(journal)).length === 2 ? now : null;
  }, 5000);
  if (!left)
    fail(`after the recovery the storage holds the journals ${(await storedJournals(e)).join(", ")} (before: ${withA.join(", ")}): `
         + "tab A's should be gone for tab E's, those of tabs B and D kept");

  console.log("== tabs D and B save TABB.PCX in turn: the later save counts, also in tab D");
  await d.bringToFront();
  await keys(d, "Alt+f", "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  await typeName(d, "", "TABB.PCX");
  await sleep(500);
  await keys(d, "Alt+y");
  if (!await waitFor(() => d.evaluate(() => document.title === "Bitpaint - TABB.PCX"), 5000))
    fail("tab D's Save As over TABB.PCX left its title at " + JSON.stringify(await d.title()));
  await b.bringToFront();
  await keys(b, "Alt+f", "ArrowDown", "ArrowDown", "Enter");
  if (!await waitFor(() => b.evaluate(() => document.title === "Bitpaint - TABB.PCX"), 5000))
    fail("tab B's Save left its title at " + JSON.stringify(await b.title()));
  await sleep(1000);
  await d.bringToFront();
  await keys(d, "Alt+f", "Enter");
  await typeName(d, "TABB.PCX", "TABB.PCX");
  await cellsShown(d, [[23, 23], [2, 2]], "tab D opened TABB.PCX after tab B saved it, but not tab B's save");

  if (session.problems.length > 0)
    fail("the pages reported: " + session.problems.slice(0, 5).join("; "));
  console.log("tabs test passed");
} finally {
  await session.close();
}
