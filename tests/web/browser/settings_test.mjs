// A sheet's settings file in the browser edition: a new set of 16x16
// sprites, twelve of them, saved as HERO.PCX writes HERO.PCX.bitpaint beside
// it; the side page lists the settings file on the sheet's row and a click on
// the sheet downloads both; an upload of something else under a settings
// file's name is refused. In a fresh storage an upload of both files brings
// them back, and File > Open with the name typed and Enter alone opens
// HERO.PCX cut as it was saved, which Save As under another name shows in the
// settings file it writes.
//
//   node settings_test.mjs SITE REFERENCE_SESSION WORK
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { desktopSession, fail, firstPicture, keys, openSite, skipStartup, sleep, waitFor } from "./lib.mjs";

const [site, referenceSession, work] = process.argv.slice(2);
if (!work)
  fail("usage: node settings_test.mjs SITE REFERENCE_SESSION WORK");
mkdirSync(work, { recursive: true });
const { isEditor } = desktopSession(referenceSession, join(work, "desktop"));
const downloads = join(work, "downloads");
rmSync(downloads, { recursive: true, force: true });
mkdirSync(downloads, { recursive: true });

// File menu item N by its keys.
async function fileItem(page, n) {
  await keys(page, "Alt+f", ...Array(n - 1).fill("ArrowDown"), "Enter");
  await sleep(300);
}
// The focused field typed over, then the key that leaves it.
async function typeOver(page, text, leave, deletes = 2) {
  await keys(page, "Home", ...Array(deletes).fill("Delete"));
  await page.keyboard.type(text, { delay: 60 });
  await keys(page, leave);
}
const settingsOf = (page, name) => page.evaluate((n) =>
  Module.workFolder.exists(n) ? new TextDecoder().decode(Module.workFolder.read(n)) : null, name);

async function saveAs(page, name) {
  await fileItem(page, 4);
  await typeOver(page, name, "Enter", 30);
  const text = await waitFor(() => settingsOf(page, name + ".bitpaint"), 10000);
  if (!text)
    fail(`Save As ${name} wrote no ${name}.bitpaint in the work folder`);
  return text;
}
function expectSizes(text, name, width, height, count) {
  for (const want of [`width = ${width}`, `height = ${height}`, `count = ${count}`]) {
    if (!text.split("\n").includes(want))
      fail(`${name} lacks "${want}": ${JSON.stringify(text)}`);
  }
}
async function openEditor(session) {
  const page = await session.newPage();
  await firstPicture(page);
  await skipStartup(page, isEditor);
  return page;
}

const session = await openSite(site);
try {
  let page = await openEditor(session);
  const alerts = [];
  const takeAlerts = (p) => p.on("dialog", (dialog) => {
    alerts.push(dialog.message());
    dialog.accept();
  });
  takeAlerts(page);

  console.log("== a new set of 16x16, 12 sprites, saved as HERO.PCX");
  await fileItem(page, 2);
  await typeOver(page, "16", "Tab");
  await typeOver(page, "16", "Tab");
  await typeOver(page, "12", "Enter");
  await sleep(500);
  expectSizes(await saveAs(page, "HERO.PCX"), "HERO.PCX.bitpaint", 16, 16, 12);

  console.log("== the sheet's row lists its settings file; a click on the sheet downloads both");
  const row = page.locator("#files li", { has: page.locator("a", { hasText: /^HERO\.PCX$/ }) });
  if (!await waitFor(async () => (await row.locator("a", { hasText: /^HERO\.PCX\.bitpaint$/ }).count()) === 1, 5000)) {
    fail("the sheet's row does not list its settings file; the side page lists: " +
         JSON.stringify(await page.locator("#files").innerText()));
  }
  const got = [];
  page.on("download", (download) => got.push(download));
  await row.locator("a", { hasText: /^HERO\.PCX$/ }).click();
  if (!await waitFor(() => got.length >= 2 || null, 10000, 200))
    fail("a click on HERO.PCX downloaded " + (got.map((d) => d.suggestedFilename()).join(", ") || "nothing") +
         ", not the sheet and its settings file");
  const names = got.map((d) => d.suggestedFilename()).sort();
  if (names.join() !== "HERO.PCX,HERO.PCX.bitpaint")
    fail("a click on HERO.PCX downloaded " + names.join(", "));
  for (const download of got)
    await download.saveAs(join(downloads, download.suggestedFilename()));
  const saved = await settingsOf(page, "HERO.PCX.bitpaint");
  if (readFileSync(join(downloads, "HERO.PCX.bitpaint"), "utf8") !== saved)
    fail("the downloaded HERO.PCX.bitpaint differs from the work folder's");

  console.log("== something else under a settings file's name is refused");
  const foreign = [
    ["SHEET.PCX.bitpaint", readFileSync(join(downloads, "HERO.PCX"))],
    ["NOTES.PCX.bitpaint", Buffer.from("# notes\nwidth = 16\n")],
  ];
  for (const [name, bytes] of foreign) {
    writeFileSync(join(downloads, name), bytes);
    alerts.length = 0;
    await page.setInputFiles("#upload", join(downloads, name));
    if (!await waitFor(() => alerts.length > 0 || null, 5000))
      fail(`the upload of ${name} (${bytes.length} bytes, no settings file) was not refused`);
    if (!alerts[0].includes("not a settings file"))
      fail(`the upload of ${name} was refused with ${JSON.stringify(alerts[0])}`);
    if (await page.evaluate((n) => Module.workFolder.exists(n), name))
      fail(`the refused ${name} is in the work folder`);
    rmSync(join(downloads, name));
  }

  console.log("== a fresh storage: both files uploaded, Open HERO.PCX by Enter alone");
  await session.clearStorage();
  page = await openEditor(session);
  takeAlerts(page);
  if (await page.evaluate(() => Module.workFolder.exists("HERO.PCX.bitpaint")))
    fail("the fresh storage already holds HERO.PCX.bitpaint");
  alerts.length = 0;
  await page.setInputFiles("#upload", [join(downloads, "HERO.PCX"), join(downloads, "HERO.PCX.bitpaint")]);
  if (!await waitFor(() => page.evaluate(() => Module.workFolder.exists("HERO.PCX") &&
                                              Module.workFolder.exists("HERO.PCX.bitpaint")), 5000))
    fail("the upload did not put both files in the work folder; alerts: " + alerts.join("; "));
  if (alerts.length > 0)
    fail("the upload of both files told: " + alerts.join("; "));
  if (await settingsOf(page, "HERO.PCX.bitpaint") !== saved)
    fail("the uploaded HERO.PCX.bitpaint is not the one downloaded");
  await page.locator("#picture").focus();
  await fileItem(page, 1);
  await typeOver(page, "HERO.PCX", "Enter", 30);
  if (!await waitFor(async () => (await page.title()) === "Bitpaint - HERO.PCX", 5000))
    fail(`after Open the title is ${JSON.stringify(await page.title())}`);
  expectSizes(await saveAs(page, "OTHER.PCX"), "OTHER.PCX.bitpaint", 16, 16, 12);

  if (session.problems.length > 0)
    fail("the page reported: " + session.problems.slice(0, 5).join("; "));
  console.log("settings test passed");
} finally {
  await session.close();
}
