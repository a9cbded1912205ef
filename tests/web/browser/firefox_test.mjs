// The browser edition in a second engine, Firefox: the canvas laid out at 4:3
// beside the side page, the main screen exactly the desktop program's
// picture, the arrow as the page's cursor or, near the tab's bottom where a
// cursor that large is not shown, drawn into the picture, the screenshot
// key's PNG (the browser encodes it) holding the same pixels, the keys the
// program takes kept from the browser (their default prevented, the page
// keeping the focus), cells painted by mouse and a Save As by keys kept in
// the browser's storage across a reload, the sheet downloaded byte for byte
// as the desktop program saves it, the keys the program's after a click on
// any control of the side page, an upload, a finger's tap and a
// Ctrl+click reaching the program as the mouse's, a tab with unsaved changes
// asking before it closes, and no exception or abort on the page's console.
//
//   node firefox_test.mjs SITE REFERENCE_SESSION WORK PICTURES PYTHON
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  canvasBox, canvasRgb, cellCentre, cells, click, colour4At, desktopSession, differences, fail, firstPicture,
  keepPicture, keysAfterSidePage, moveTo, openSiteInFirefox, pagePoint, paintAndSaveAs, refuseClosing, sidePoint, skipStartup, sleep,
  waitFor,
} from "./lib.mjs";

const [site, referenceSession, work, pictures, python] = process.argv.slice(2);
if (!python)
  fail("usage: node firefox_test.mjs SITE REFERENCE_SESSION WORK PICTURES PYTHON");
const reference = join(work, "desktop");
const downloads = join(work, "downloads");
rmSync(downloads, { recursive: true, force: true });
mkdirSync(downloads, { recursive: true });
mkdirSync(pictures, { recursive: true });
const { mainScreen, isEditor, wrongCells, wrongArrow } = desktopSession(referenceSession, reference);

// Keys as "Alt+f": the modifiers held around the last key (puppeteer takes
// one key at a time).
async function keys(page, ...combinations) {
  for (const combination of combinations) {
    const names = combination.split(/\+(?=.)/);
    const last = names.pop();
    for (const name of names)
      await page.keyboard.down(name);
    await page.keyboard.press(last);
    for (const name of names.reverse())
      await page.keyboard.up(name);
    await sleep(120);
  }
}

// The name of the first download whose name `test` takes, waited for.
async function downloaded(test) {
  const name = await waitFor(() => readdirSync(downloads).find(test) || null, 10000);
  if (!name)
    fail("nothing was downloaded; the folder holds: " + readdirSync(downloads).join(", "));
  return join(downloads, name);
}

async function waitForNone(find, milliseconds) {
  return await waitFor(async () => {
    const wrong = await find();
    return wrong.length === 0 ? wrong : null;
  }, milliseconds) || await find();
}

const session = await openSiteInFirefox(site, downloads);
try {
  const page = await session.newPage();
  console.log("Firefox " + await session.browser.version());
  await firstPicture(page);

  console.log("== the canvas at 4:3, filling the space beside the side page");
  // A tab where the space's width bounds the picture, and one where its height does.
  for (const viewport of [{ width: 1280, height: 800 }, { width: 1280, height: 500 }]) {
    await page.setViewport(viewport);
    await sleep(100);
    const { screen, side } = await page.evaluate(() => {
      const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      };
      return { screen: box("screen"), side: box("side") };
    });
    const picture = await canvasBox(page);
    const seen = `the canvas is ${picture.width} x ${picture.height} in a space of ${screen.width} x ${screen.height}` +
      ` beside a side page of ${side.width} in a tab of ${viewport.width} x ${viewport.height}`;
    console.log(seen);
    if (side.width <= 0 || Math.abs(screen.x + screen.width - side.x) > 1 ||
        Math.abs(side.x + side.width - viewport.width) > 1 || Math.abs(screen.height - viewport.height) > 1)
      fail("the side page is not beside the picture's space: " + seen);
    // 4:3, as large as the space allows, centred in it.
    const scale = Math.min(screen.width / 4, screen.height / 3);
    if (Math.abs(picture.width - 4 * scale) > 1 || Math.abs(picture.height - 3 * scale) > 1)
      fail(`not the largest 4:3 picture (${4 * scale} x ${3 * scale}): ` + seen);
    if (Math.abs(picture.x + picture.width / 2 - (screen.x + screen.width / 2)) > 1 ||
        Math.abs(picture.y + picture.height / 2 - (screen.y + screen.height / 2)) > 1)
      fail("the canvas is not centred in its space: " + seen);
  }
  await page.setViewport({ width: 1280, height: 800 });

  await skipStartup(page, isEditor);

  console.log("== the main screen, pixel for pixel as the desktop program draws it");
  // The pointer to where the desktop session left it, then off the canvas:
  // the program's arrow stays where it was last seen.
  await moveTo(page, ...cellCentre(0, 0));
  await sleep(200);
  const off = await sidePoint(page);
  await page.mouse.move(off.x, off.y);
  let wrong = await waitForNone(async () => differences(await canvasRgb(page), mainScreen), 5000);
  await keepPicture(page, pictures, "firefox-main-screen");
  if (wrong.length > 0)
    fail(`${wrong.length} pixels of the main screen differ: ${wrong.slice(0, 6).join("; ")}`);

  console.log("== the arrow: the page's cursor where the browser shows it, drawn into the picture near the tab's bottom");
  // A low tab: the canvas reaches the tab's bottom edge, where a cursor as
  // large as the arrow at this scale would not fit, and the browser would
  // show none.
  await page.setViewport({ width: 1280, height: 500 });
  await sleep(300);
  const overList = [230, 104];
  const overPalette = [240, 196];
  const pointer = async () => {
    const style = await page.evaluate(() => document.getElementById("picture").style.cursor);
    return style.startsWith("url(") || style.startsWith("image-set(") ? "the arrow cursor" : style || "unset";
  };
  for (const [at, drawn] of [[overList, false], [overPalette, true], [overList, false]]) {
    await moveTo(page, ...at);
    const find = async () => {
      const rgb = await canvasRgb(page);
      return drawn ? wrongArrow(rgb, ...at) : differences(rgb, mainScreen);
    };
    wrong = await waitForNone(find, 3000);
    const cursor = await pointer();
    await keepPicture(page, pictures, `firefox-arrow-${at.join("-")}`);
    if (wrong.length > 0)
      fail(`with the pointer at (${at}) the arrow is ${drawn ? "not drawn" : "drawn"} into the picture: ` + wrong.slice(0, 4).join("; "));
    if (cursor !== (drawn ? "none" : "the arrow cursor"))
      fail(`with the pointer at (${at}) the canvas's cursor is ${cursor}`);
  }
  await page.setViewport({ width: 1280, height: 800 });
  // Off the canvas again from the pixel editor, where no arrow is drawn.
  await moveTo(page, ...cellCentre(0, 0));
  await sleep(200);
  await page.mouse.move(off.x, off.y);

  console.log("== the picture scaled with square-edged pixels: no blended colour on the page");
  writeFileSync(join(work, "shown.png"), await page.screenshot({ clip: await canvasBox(page), type: "png" }));
  execFileSync(python, ["-c", `
import sys
from PIL import Image
screen = open(sys.argv[2], "rb").read()
colours = {screen[i:i + 3] for i in range(0, len(screen), 3)}
shown = Image.open(sys.argv[1]).convert("RGB")
pixels = shown.tobytes()
blended = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] not in colours)
if blended:
    sys.exit(f"{blended} of the {shown.width} x {shown.height} page pixels showing the canvas blend its colours")
print(f"the page shows the canvas at {shown.width} x {shown.height} in its own colours only")
`, join(work, "shown.png"), join(reference, "main.rgb")], { stdio: "inherit" });

  console.log("== the program's keys are kept from the browser");
  await page.evaluate(() => {
    // Beside the page's own listener, after it: what it left to the browser.
    window.keysLeftToBrowser = [];
    window.addEventListener("keydown", (event) => {
      if (!event.defaultPrevented)
        window.keysLeftToBrowser.push((event.ctrlKey ? "Ctrl+" : "") + (event.altKey ? "Alt+" : "") + event.code);
    });
    window.sameDocument = true;
  });
  // Alt+F opens the program's File menu, not the browser's.
  await keys(page, "Alt+f");
  const menu = await waitFor(async () => {
    const shown = differences(await canvasRgb(page), mainScreen);
    return shown.length > 0 ? shown : null;
  }, 3000);
  await keepPicture(page, pictures, "firefox-file-menu");
  if (!menu)
    fail("Alt+F did not open the program's File menu");
  await keys(page, "Escape");
  wrong = await waitForNone(async () => differences(await canvasRgb(page), mainScreen), 3000);
  if (wrong.length > 0)
    fail("Escape did not close the File menu: " + wrong.slice(0, 3).join("; "));
  // The other menus' Alt keys, each closed again, and the Ctrl keys the
  // editor takes with nothing to undo, redo or restore (Ctrl+R would reload
  // the page, Ctrl+S save it).
  await keys(page, "Alt+b", "Escape", "Alt+c", "Escape", "Alt+a", "Escape", "Alt+m", "Escape",
             "Control+z", "Control+y", "Control+r", "Control+s", "Escape");
  await sleep(300);
  const kept = await page.evaluate(() => ({
    leftToBrowser: window.keysLeftToBrowser, sameDocument: window.sameDocument === true,
    focused: document.hasFocus(), active: document.activeElement && document.activeElement.id,
  }));
  if (kept.leftToBrowser.length > 0)
    fail("keys the program takes were left to the browser: " + kept.leftToBrowser.join(", "));
  if (!kept.sameDocument)
    fail("the page was loaded again by a key the program takes");
  if (!kept.focused || kept.active !== "picture")
    fail(`after the program's keys the page lost the focus (focused ${kept.focused}, active element ${kept.active})`);
  await page.mouse.move(off.x, off.y);
  wrong = await waitForNone(async () => differences(await canvasRgb(page), mainScreen), 3000);
  if (wrong.length > 0)
    fail("after the menus and Ctrl keys the main screen differs: " + wrong.slice(0, 3).join("; "));

  console.log("== Ctrl+F5: the screenshot in the work folder and downloaded, the browser's PNG of the main screen");
  // Firefox moves the focus to its downloads panel when a download starts.
  await keys(page, "Control+F5");
  const screenshot = await downloaded((name) => /^bitpaint-\d+\.png$/.test(name));
  execFileSync(python, ["-c", `
import sys
from PIL import Image
shot = Image.open(sys.argv[1])
if shot.format != "PNG" or shot.size != (320, 200):
    sys.exit(f"the screenshot is {shot.format} {shot.size}")
if shot.convert("RGB").tobytes() != open(sys.argv[2], "rb").read():
    sys.exit("the screenshot's pixels differ from the main screen")
print("the screenshot holds the main screen")
`, screenshot, join(reference, "main.rgb")], { stdio: "inherit" });
  const reloadKept = await page.evaluate(() => ({ left: window.keysLeftToBrowser, same: window.sameDocument === true }));
  if (reloadKept.left.length > 0 || !reloadKept.same)
    fail("Ctrl+F5 was left to the browser: " + reloadKept.left.join(", "));
  if (!await page.evaluate(() => Module.workFolder.list().some((file) => /^bitpaint-\d+\.png$/.test(file.name))))
    fail("the screenshot is not in the work folder");

  console.log("== colour 4, cells painted by mouse, Save As by keys");
  await paintAndSaveAs(page, keys);
  await moveTo(page, 157, 100);
  wrong = await waitForNone(async () => wrongCells(await canvasRgb(page), cells), 3000);
  await keepPicture(page, pictures, "firefox-painted");
  if (wrong.length > 0)
    fail("the painted cells are not shown: " + wrong.slice(0, 6).join("; "));

  console.log("== the sheet downloaded from the side page, byte for byte the desktop program's save");
  const link = await page.evaluateHandle(() =>
    Array.from(document.querySelectorAll("#files a")).find((a) => a.textContent === "ART.PCX"));
  await link.click();
  const sheet = readFileSync(await downloaded((name) => name === "ART.PCX"));
  if (!sheet.equals(readFileSync(join(reference, "ART.PCX"))))
    fail(`the downloaded ART.PCX (${sheet.length} bytes) differs from the desktop program's save`);

  console.log("== after a click on each control of the side page the keys are the program's");
  await keysAfterSidePage(page, keys, pictures, "firefox");

  console.log("== a sheet uploaded from the disk, and the question before it replaces one");
  const upload = join(work, "HERO.PCX");
  copyFileSync(join(reference, "ART.PCX"), upload);
  const picker = await page.$("#upload");
  await picker.uploadFile(upload);
  const uploaded = await waitFor(() => page.evaluate(() =>
    Module.workFolder.exists("HERO.PCX") && Array.from(Module.workFolder.read("HERO.PCX"))), 10000);
  if (!uploaded || !Buffer.from(uploaded).equals(readFileSync(upload)))
    fail("the uploaded HERO.PCX is not in the work folder as it is on the disk");
  let question = null;
  page.once("dialog", async (dialog) => {
    question = dialog.message();
    await dialog.dismiss();
  });
  writeFileSync(upload, "not a sheet");
  await picker.uploadFile(upload);
  await waitFor(() => question, 5000);
  if (!question || !question.includes("Replace HERO.PCX"))
    fail("uploading a second HERO.PCX asked nothing before replacing the first");
  await sleep(300);
  const heroSize = await page.evaluate(() => Module.workFolder.read("HERO.PCX").length);
  if (heroSize !== uploaded.length)
    fail("HERO.PCX was replaced although the question was answered no");

  console.log("== reload, File > Open by keys, the cells are back from the browser's storage");
  await page.reload();
  await firstPicture(page);
  await skipStartup(page, isEditor);
  const stored = await page.evaluate(() => ["ART.PCX", "HERO.PCX"].filter((name) => !Module.workFolder.exists(name)));
  if (stored.length > 0)
    fail("after the reload the work folder lacks " + stored.join(" and "));
  await keys(page, "Alt+f", "Enter");
  await page.keyboard.type("ART.PCX", { delay: 60 });
  await keys(page, "Enter");
  await moveTo(page, 157, 100);
  wrong = await waitForNone(async () => wrongCells(await canvasRgb(page), cells), 5000);
  await keepPicture(page, pictures, "firefox-opened-again");
  if (wrong.length > 0)
    fail("after the reload the opened sheet lacks its cells: " + wrong.slice(0, 6).join("; "));

  console.log("== a finger's tap paints as the left button, Ctrl+click fills, and closing the tab then asks");
  await click(page, ...colour4At);
  const tap = await pagePoint(page, ...cellCentre(2, 2));
  await page.touchscreen.tap(tap.x, tap.y);
  await moveTo(page, 157, 100);
  wrong = await waitForNone(async () => wrongCells(await canvasRgb(page), [...cells, [2, 2]]), 3000);
  if (wrong.length > 0)
    fail("the tapped cell is not painted: " + wrong.slice(0, 6).join("; "));
  // The fill takes the whole sprite: its colour 0 surrounds every painted cell.
  await page.keyboard.down("Control");
  await click(page, ...cellCentre(3, 3));
  await page.keyboard.up("Control");
  await moveTo(page, 157, 100);
  const everyCell = Array.from({ length: 24 * 24 }, (_, i) => [i % 24, Math.floor(i / 24)]);
  wrong = await waitForNone(async () => wrongCells(await canvasRgb(page), everyCell), 3000);
  await keepPicture(page, pictures, "firefox-filled");
  if (wrong.length > 0)
    fail("Ctrl+click did not fill the sprite: " + wrong.slice(0, 6).join("; "));
  await refuseClosing(page);

  if (session.problems.length > 0)
    fail("the page reported: " + session.problems.slice(0, 5).join("; "));
  console.log("Firefox test passed");
} finally {
  await session.close();
}
