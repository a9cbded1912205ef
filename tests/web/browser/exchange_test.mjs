// The side page's export and import in Chromium, beside the desktop commands
// on the same files: the example sheet uploaded and exported as a PNG sheet,
// a GIF, the JSON with its PNG and a C header; Pillow finds the downloaded
// pictures' pixels, palettes and transparency (and the GIF's frames, delays
// and loop) those of bitpaint-export's, the text files are its bytes, and the
// PNGs come compressed. Pictures made by ImageMagick and Pillow (an indexed
// PNG, an RGBA PNG, an animated GIF) imported from the side page are the
// sheets and settings files bitpaint-import makes of them; one opens in the
// editor by its name and Enter, and its export with the size left empty (from
// its settings file) is bitpaint-export's too. In Firefox ESR the GIF and the
// PNG sheet downloaded, and the GIF imported, are those of the desktop too.
//
//   node exchange_test.mjs SITE EXPORT_PROGRAM IMPORT_PROGRAM EXAMPLE_SHEET WORK PYTHON
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fail, firstPicture, keys, openSite, openSiteInFirefox, sleep, waitFor } from "./lib.mjs";

const [site, exportProgram, importProgram, example, work, python] = process.argv.slice(2);
if (!python)
  fail("usage: node exchange_test.mjs SITE EXPORT_PROGRAM IMPORT_PROGRAM EXAMPLE_SHEET WORK PYTHON");
rmSync(work, { recursive: true, force: true });
const desktop = join(work, "desktop");
const downloads = join(work, "downloads");
const inputs = join(work, "inputs");
for (const folder of [desktop, downloads, inputs])
  mkdirSync(folder, { recursive: true });
copyFileSync(example, join(desktop, "HERO.PCX"));

// Whether the page's work folder holds `name` within five seconds.
function inWorkFolder(page, name) {
  return waitFor(() => page.evaluate((n) => Module.workFolder.exists(n), name), 5000);
}

// The page's work folder file `name` written into `folder`, for a comparison.
async function copyOut(page, name, folder) {
  const bytes = await page.evaluate((n) => Array.from(Module.workFolder.read(n)), name);
  writeFileSync(join(folder, name), Buffer.from(bytes));
}

function desktopRun(program, args) {
  return execFileSync(program, args, { cwd: desktop, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
}

// Pillow's view of two pictures, compared: size, mode, palette,
// transparency, each frame's indexes and RGBA, its delay and disposal, and
// the loop. Prints what differs and exits 1.
const kCompare = String.raw`
import sys
from PIL import Image
def frames(path):
    im = Image.open(path)
    out = []
    for i in range(getattr(im, 'n_frames', 1)):
        im.seek(i)
        im.load()
        out.append((im.mode, im.size, im.tobytes() if im.mode == 'P' else None,
                    (im.getpalette() or [])[:768] if im.mode == 'P' else None,
                    im.convert('RGBA').tobytes(), im.info.get('duration'), getattr(im, 'disposal_method', None),
                    im.info.get('transparency')))
    return out, im.info.get('loop')
web, desk = frames(sys.argv[1]), frames(sys.argv[2])
if len(web[0]) != len(desk[0]):
    sys.exit('%s has %d frames, the desktop\'s %d' % (sys.argv[1], len(web[0]), len(desk[0])))
names = ('mode', 'size', 'indexes', 'palette', 'RGBA pixels', 'delay', 'disposal', 'transparency')
for i, (a, b) in enumerate(zip(web[0], desk[0])):
    for name, x, y in zip(names, a, b):
        if x != y:
            sys.exit('%s frame %d: its %s differs from the desktop\'s%s' % (sys.argv[1], i, name,
                     '' if name in ('indexes', 'palette', 'RGBA pixels') else ': %r, not %r' % (x, y)))
if web[1] != desk[1]:
    sys.exit('%s loops %r, the desktop\'s %r' % (sys.argv[1], web[1], desk[1]))
print('%s: %d frames of %dx%d as the desktop\'s' % (sys.argv[1], len(web[0]), web[0][0][1][0], web[0][0][1][1]))
`;
function samePictures(web, desk) {
  try {
    execFileSync(python, ["-c", kCompare, web, desk], { stdio: ["ignore", "inherit", "pipe"] });
  } catch (error) {
    fail(String(error.stderr || error.message).trim());
  }
}

function sameBytes(web, desk) {
  if (!readFileSync(web).equals(readFileSync(desk)))
    fail(`${web} is not ${desk} byte for byte`);
}

async function fill(page, values) {
  for (const [id, value] of Object.entries(values))
    await page.fill("#" + id, value);
}

// Clicks the export button and saves what it downloads; the names.
async function exportBy(page, kind, count) {
  const got = [];
  const take = (download) => got.push(download);
  page.on("download", take);
  await page.click(`#exchange button[data-export="${kind}"]`);
  const done = await waitFor(() => got.length >= count || null, 10000, 100);
  await sleep(300);
  page.off("download", take);
  if (!done || got.length !== count) {
    fail(`the ${kind} export downloaded ${got.map((d) => d.suggestedFilename()).join(", ") || "nothing"}; ` +
         "the side page says: " + await page.locator("#exchange-said").innerText() +
         (session.problems.length > 0 ? "; the page reported: " + session.problems.join("; ") : ""));
  }
  const names = [];
  for (const download of got) {
    await download.saveAs(join(downloads, download.suggestedFilename()));
    names.push(download.suggestedFilename());
  }
  return names.sort();
}

// The pixels of the PNG sheet: four columns of 24 with 1 between and 2
// around, three rows.
const pixels = (4 * 24 + 3 + 4) * (3 * 24 + 2 + 4);

const session = await openSite(site);
try {
  // The first load whole before the next, so that nothing of it is cut off.
  const page = await session.newPage();
  await firstPicture(page);
  await page.goto(session.site.url + "?skip-intro");
  await firstPicture(page);
  if (!await waitFor(async () => (await page.title()) === "Bitpaint - untitled", 20000))
    fail(`the editor did not start: the title is ${JSON.stringify(await page.title())}`);
  page.on("dialog", (dialog) => dialog.accept());

  console.log("== the example sheet uploaded and exported in each format");
  await page.setInputFiles("#upload", join(desktop, "HERO.PCX"));
  if (!await inWorkFolder(page, "HERO.PCX"))
    fail("the upload did not put HERO.PCX in the work folder");
  await page.locator("#export-sheet").focus();
  await page.selectOption("#export-sheet", "HERO.PCX");
  await fill(page, { "export-size": "24x24", "export-count": "10", "export-columns": "4", "export-spacing": "1",
                     "export-margin": "2", "export-sequence": "1-6,1-6,7-10", "export-delay": "120" });
  const grid = ["--columns", "4", "--spacing", "1", "--margin", "2"];
  const kinds = [
    ["sheet", ["hero.png"], ["--sheet", "hero.png", ...grid]],
    ["gif", ["hero.gif"], ["--gif", "hero.gif", "--sequence", "1-6,1-6,7-10", "--delay", "120000"]],
    ["json", ["hero.json", "hero.png"], ["--sheet", "hero.png", ...grid, "--json", "hero.json", "--delay", "120000"]],
    ["c", ["hero.h"], ["--c", "hero.h"]],
  ];
  for (const [kind, names, args] of kinds) {
    const got = await exportBy(page, kind, names.length);
    if (got.join() !== names.join())
      fail(`the ${kind} export downloaded ${got.join(", ")}, not ${names.join(", ")}`);
    desktopRun(exportProgram, ["HERO.PCX", "--size", "24x24", "--count", "10", ...args]);
    for (const name of names) {
      if (/\.(png|gif)$/.test(name))
        samePictures(join(downloads, name), join(desktop, name));
      else
        sameBytes(join(downloads, name), join(desktop, name));
    }
    console.log(`${kind}: ${names.join(", ")} as bitpaint-export writes them`);
  }
  // The browser's deflate packed the PNG: fewer bytes than its pixels.
  const packed = statSync(join(downloads, "hero.png")).size;
  if (packed >= pixels)
    fail(`the downloaded hero.png is ${packed} bytes, no fewer than its ${pixels} pixels: not compressed`);
  console.log(`the downloaded hero.png takes ${packed} bytes for ${pixels} pixels`);

  console.log("== a bad field is refused with the exporter's message, and nothing is downloaded");
  await fill(page, { "export-columns": "0" });
  let downloaded = 0;
  const counting = () => ++downloaded;
  page.on("download", counting);
  await page.click('#exchange button[data-export="sheet"]');
  await sleep(1000);
  page.off("download", counting);
  const refusal = await page.locator("#exchange-said").innerText();
  if (downloaded !== 0 || !refusal.includes("bitpaint-export: ") || !refusal.includes("column count"))
    fail(`columns 0 downloaded ${downloaded} files and told ${JSON.stringify(refusal)}`);

  console.log("== pictures by ImageMagick and Pillow imported as bitpaint-import does");
  execFileSync("convert", ["-size", "72x48", "xc:#204080", "-fill", "#e02020", "-draw", "rectangle 2,2 20,20",
                           "-fill", "#20c020", "-draw", "circle 36,12 42,16", "-fill", "#f0f040",
                           "-draw", "rectangle 50,26 70,46", "-fill", "#ffffff", "-draw", "line 0,30 30,40",
                           "PNG8:" + join(inputs, "walk.png")]);
  execFileSync(python, ["-c", String.raw`
import sys
from PIL import Image, ImageDraw
folder = sys.argv[1]
im = Image.new('RGBA', (48, 24), (0, 0, 0, 0))
d = ImageDraw.Draw(im)
for i in range(20):
    d.point((i * 2 % 48, i % 24), fill=(10 * i, 255 - 9 * i, 128, 255))
d.rectangle((26, 4, 40, 18), fill=(250, 120, 0, 255))
im.save(folder + '/glow.png')
frames = []
for k in range(3):
    f = Image.new('P', (48, 24), 0)
    f.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 200, 200, 40] + [0] * (768 - 15))
    fd = ImageDraw.Draw(f)
    fd.rectangle((2 + k * 4, 3, 12 + k * 4, 20), fill=1 + k)
    fd.ellipse((28, 2, 44, 22 - k * 3), fill=4)
    frames.append(f)
frames[0].save(folder + '/blink.gif', save_all=True, append_images=frames[1:], duration=100, loop=0,
               transparency=0, disposal=2)
`, inputs]);
  const imports = [
    ["walk.png", "WALK.PCX", { "import-size": "24x24", "import-count": "5", "import-columns": "",
                               "import-spacing": "", "import-margin": "" }, ["--count", "5"]],
    ["glow.png", "GLOW.PCX", { "import-size": "12x12", "import-count": "", "import-columns": "4" },
     ["--columns", "4"]],
    ["blink.gif", "BLINK.PCX", { "import-size": "24x24", "import-count": "", "import-columns": "" }, []],
  ];
  for (const [picture, sheet, fields, args] of imports) {
    copyFileSync(join(inputs, picture), join(desktop, picture));
    const size = fields["import-size"];
    let told = "";
    try {
      told = desktopRun(importProgram, [sheet, "--size", size, "--sheet", picture, ...args]);
    } catch (error) {
      fail(`bitpaint-import of ${picture}: ${error.stderr}`);
    }
    await fill(page, { ...fields, "import-sheet": sheet });
    await page.setInputFiles("#import-picture", join(inputs, picture));
    if (!await inWorkFolder(page, sheet + ".bitpaint"))
      fail(`the import of ${picture} wrote no ${sheet}; the side page says: ` +
           await page.locator("#exchange-said").innerText());
    const said = await page.locator("#exchange-said").innerText();
    if (!said.includes(told.trim()))
      fail(`the import of ${picture} told ${JSON.stringify(said)}, not bitpaint-import's ${JSON.stringify(told)}`);
    for (const name of [sheet, sheet + ".bitpaint"]) {
      await copyOut(page, name, downloads);
      sameBytes(join(downloads, name), join(desktop, name));
    }
    console.log(`${picture}: ${sheet} and its settings file as bitpaint-import writes them`);
  }
  const gifSaid = await page.locator("#exchange-said").innerText();
  if (!gifSaid.includes("only the first of its 3 frames was read"))
    fail(`the GIF's import did not tell that only its first frame was read: ${JSON.stringify(gifSaid)}`);
  const listed = await waitFor(() => page.evaluate(() => document.getElementById("files").innerText.includes("BLINK.PCX")), 5000);
  if (!listed)
    fail("the side page does not list the imported BLINK.PCX");
  const stored = await waitFor(() => page.evaluate(() => new Promise((resolve) => {
    const opening = indexedDB.open("/work");
    opening.onsuccess = () => {
      const keys = opening.result.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map(String).includes("/work/BLINK.PCX.bitpaint"));
    };
  })), 5000);
  if (!stored)
    fail("the imported BLINK.PCX did not reach the browser's storage");

  console.log("== the imported WALK.PCX opens in the editor by its name and Enter");
  await page.locator("#picture").focus();
  await keys(page, "Alt+f", "Enter");
  await sleep(300);
  await keys(page, "Home", ...Array(30).fill("Delete"));
  await page.keyboard.type("WALK.PCX", { delay: 60 });
  await keys(page, "Enter");
  if (!await waitFor(async () => (await page.title()) === "Bitpaint - WALK.PCX", 5000))
    fail(`after Open the title is ${JSON.stringify(await page.title())}`);
  await keys(page, "Alt+f", "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  await sleep(300);
  await keys(page, "Home", ...Array(30).fill("Delete"));
  await page.keyboard.type("COPY.PCX", { delay: 60 });
  await keys(page, "Enter");
  if (!await inWorkFolder(page, "COPY.PCX.bitpaint"))
    fail("Save As COPY.PCX of the opened sheet wrote nothing");
  await copyOut(page, "COPY.PCX", downloads);
  samePictures(join(downloads, "COPY.PCX"), join(desktop, "WALK.PCX"));
  const copySettings = await page.evaluate(() => new TextDecoder().decode(Module.workFolder.read("COPY.PCX.bitpaint")));
  for (const want of ["width = 24", "height = 24", "count = 5"]) {
    if (!copySettings.split("\n").includes(want))
      fail(`the editor opened WALK.PCX without its settings: COPY.PCX.bitpaint lacks "${want}"`);
  }

  console.log("== WALK.PCX exported with the size left empty: its settings file's");
  await page.locator("#export-sheet").focus();
  await page.selectOption("#export-sheet", "WALK.PCX");
  await fill(page, { "export-size": "", "export-count": "", "export-columns": "", "export-spacing": "",
                     "export-margin": "" });
  await exportBy(page, "sheet", 1);
  desktopRun(exportProgram, ["WALK.PCX", "--sheet", "walk.png"]);
  samePictures(join(downloads, "walk.png"), join(desktop, "walk.png"));

  if (session.problems.length > 0)
    fail("the page reported: " + session.problems.slice(0, 5).join("; "));
} finally {
  await session.close();
}

console.log("== Firefox: the GIF and the PNG sheet exported, the GIF imported");
const firefoxDownloads = join(work, "firefox");
mkdirSync(firefoxDownloads, { recursive: true });
const firefox = await openSiteInFirefox(site, firefoxDownloads);
try {
  const page = await firefox.newPage();
  await firstPicture(page);
  await page.goto(firefox.site.url + "?skip-intro");
  await firstPicture(page);
  await (await page.$("#upload")).uploadFile(join(desktop, "HERO.PCX"));
  if (!await inWorkFolder(page, "HERO.PCX"))
    fail("Firefox: the upload did not put HERO.PCX in the work folder");
  const set = (values) => page.evaluate((v) => {
    document.getElementById("export-sheet").dispatchEvent(new Event("focus"));
    for (const [id, value] of Object.entries(v))
      document.getElementById(id).value = value;
  }, values);
  await set({ "export-sheet": "HERO.PCX", "export-size": "24x24", "export-count": "10", "export-columns": "4",
              "export-spacing": "1", "export-margin": "2", "export-sequence": "1-6,1-6,7-10", "export-delay": "120" });
  for (const [kind, name] of [["gif", "hero.gif"], ["sheet", "hero.png"]]) {
    await page.evaluate((k) => document.querySelector(`#exchange button[data-export="${k}"]`).click(), kind);
    const path = join(firefoxDownloads, name);
    // Firefox writes a download beside its name and renames it when whole.
    if (!await waitFor(() => existsSync(path) && !existsSync(path + ".part") || null, 10000))
      fail(`Firefox: the ${kind} export downloaded no ${name}; the side page says: ` +
           await page.evaluate(() => document.getElementById("exchange-said").textContent));
    samePictures(path, join(desktop, name));
    if (name.endsWith(".png") && statSync(path).size >= pixels)
      fail(`Firefox: the downloaded ${name} is ${statSync(path).size} bytes, not compressed`);
  }
  await set({ "import-size": "24x24", "import-count": "", "import-columns": "", "import-spacing": "",
              "import-margin": "", "import-sheet": "BLINK.PCX" });
  await (await page.$("#import-picture")).uploadFile(join(inputs, "blink.gif"));
  if (!await inWorkFolder(page, "BLINK.PCX.bitpaint"))
    fail("Firefox: the import of blink.gif wrote no BLINK.PCX");
  await copyOut(page, "BLINK.PCX", firefoxDownloads);
  sameBytes(join(firefoxDownloads, "BLINK.PCX"), join(desktop, "BLINK.PCX"));
  if (firefox.problems.length > 0)
    fail("Firefox: the page reported: " + firefox.problems.slice(0, 5).join("; "));
} finally {
  await firefox.close();
}
console.log("exchange test passed");
