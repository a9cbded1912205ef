// A short seeded run of random input in the browser edition: keys (the menus'
// Alt keys among them, walked with the arrows to their dialogs), clicks,
// drags and typing on the canvas, starting again whenever the program ends.
// Fails on any exception or abort the page reports, and when the canvas stops
// showing pictures.
//
//   node random_test.mjs SITE [SEED] [SECONDS]
import { fail, firstPicture, kHeight, kWidth, openSite, pagePoint, random, sleep } from "./lib.mjs";

const [site, seedText, secondsText] = process.argv.slice(2);
if (!site)
  fail("usage: node random_test.mjs SITE [SEED] [SECONDS]");
const seed = Number(process.env.BITPAINT_WEB_SEED || seedText || Date.now() % 1000000);
const seconds = secondsText ? Number(secondsText) : 40;
console.log(`random run: seed ${seed}, ${seconds} s (BITPAINT_WEB_SEED=${seed} replays the same input)`);
const next = random(seed);
const pick = (list) => list[Math.floor(next() * list.length)];
const anywhere = () => [Math.floor(next() * kWidth), Math.floor(next() * kHeight)];

const keys = ["Enter", "Escape", "Tab", "Shift+Tab", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "PageUp",
  "PageDown", "Space", "Backspace", "Delete", "Home", "End", "a", "x", "1", "9", "+", "-", "Control+z",
  "Control+y", "Control+Shift+z", "Control+r", "Control+s", "Alt+y", "Alt+n", "Alt+o", "Alt+c", "Alt+r", "r",
  "g", "b", "F1"];
const menus = ["Alt+f", "Alt+b", "Alt+c", "Alt+a", "Alt+m"];

const session = await openSite(site);
let steps = 0;
let restarts = 0;
try {
  const page = await session.newPage();
  await firstPicture(page);
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (session.problems.length > 0)
      break;
    // The program ended (Exit, answered): start again.
    if (await page.evaluate(() => !document.getElementById("ended").hidden)) {
      ++restarts;
      await page.reload();
      await firstPicture(page);
      continue;
    }
    const what = next();
    if (what < 0.3) {
      await page.keyboard.press(pick(keys));
    } else if (what < 0.4) {
      // A menu walked down to one of its items, which may open a dialog.
      await page.keyboard.press(pick(menus));
      for (let i = Math.floor(next() * 6); i > 0; --i)
        await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
    } else if (what < 0.45) {
      await page.keyboard.type(pick(["ART.PCX", "1-8", "24", "A", "HERO"]), { delay: 20 });
    } else if (what < 0.8) {
      const p = await pagePoint(page, ...anywhere());
      await page.mouse.click(p.x, p.y, { button: next() < 0.85 ? "left" : "right" });
    } else {
      const from = await pagePoint(page, ...anywhere());
      const to = await pagePoint(page, ...anywhere());
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 1 + Math.floor(next() * 8) });
      await page.mouse.up();
    }
    ++steps;
    await sleep(Math.floor(next() * 40));
  }
  if (session.problems.length > 0)
    fail(`after ${steps} steps (seed ${seed}): ${session.problems.slice(0, 5).join("; ")}`);
  // The tab still answers: the program yields to the browser.
  const answered = await Promise.race([page.evaluate(() => true), sleep(5000).then(() => false)]);
  if (!answered)
    fail(`the tab stopped answering after ${steps} steps (seed ${seed})`);
  console.log(`random run passed: ${steps} steps, ${restarts} restarts, no exception or abort`);
} finally {
  await session.close();
}
