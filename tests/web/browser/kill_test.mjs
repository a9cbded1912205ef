// The browser edition's recovery after the browser is killed: in a profile of
// its own, cells painted with pauses between them, every process of the
// browser killed with SIGKILL, the browser started again on the same profile:
// the next start offers the unsaved work, and Yes brings back every cell
// painted 1.5 s and more before the kill.
//
//   node kill_test.mjs SITE REFERENCE_SESSION WORK
import { mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import {
  canvasRgb, cellCentre, click, colour4At, desktopSession, differences, fail, firstPicture, launchChromium,
  moveTo, skipStartup, sleep, untilRight, waitFor,
} from "./lib.mjs";
import { serve } from "./server.mjs";

const [site, referenceSession, work] = process.argv.slice(2);
if (!work)
  fail("usage: node kill_test.mjs SITE REFERENCE_SESSION WORK");
mkdirSync(work, { recursive: true });
const { mainScreen, isEditor, wrongCells } = desktopSession(referenceSession, join(work, "desktop"));
const profile = join(work, "profile");
rmSync(profile, { recursive: true, force: true });

const server = await serve(site);
let browser = null;
try {
  browser = await launchChromium(profile);
  let page = await browser.newPage();
  await page.goto(server.url);
  await firstPicture(page);
  await skipStartup(page, isEditor);

  console.log("== three cells, 1.5 s apart, then the browser killed");
  const painted = [[0, 0], [5, 2], [23, 0]];
  await click(page, ...colour4At);
  for (const cell of painted) {
    await click(page, ...cellCentre(...cell));
    await moveTo(page, 157, 100);
    await sleep(1500);
  }
  const shown = wrongCells(await canvasRgb(page), painted);
  if (shown.length > 0)
    fail("the painted cells are not shown before the kill: " + shown.slice(0, 4).join("; "));
  await browser.kill();
  browser = null;

  console.log("== the browser again on the same profile: Yes to the recovery");
  browser = await launchChromium(profile);
  page = await browser.newPage();
  await page.goto(server.url);
  await firstPicture(page);
  await skipStartup(page, isEditor);
  await moveTo(page, 157, 100);
  // The question over the main screen.
  const asked = await waitFor(async () => differences(await canvasRgb(page), mainScreen).length > 2000, 5000);
  if (!asked)
    fail("after the kill the next start offers no recovery");
  await page.keyboard.press("Alt+y");
  const wrong = await untilRight(async () => wrongCells(await canvasRgb(page), painted));
  if (wrong.length > 0)
    fail("after the kill the recovered set lacks cells painted 1.5 s and more before it: " + wrong.slice(0, 4).join("; "));
  if (browser.problems.length > 0)
    fail("the pages reported: " + browser.problems.slice(0, 5).join("; "));
  console.log("kill test passed");
} finally {
  if (browser)
    await browser.kill();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
}
