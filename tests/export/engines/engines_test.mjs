// bitpaint-export's JSON atlas in the game engines that load it, unchanged:
// Phaser 3 and Phaser 4 (this.load.aseprite, this.anims.createFromAseprite)
// and PixiJS 8 (Assets.load) from npm, in Debian's chromium driven by the
// playwright-core of tests/web/browser. Each animation's frames (their
// rectangles) and durations are read back from the engine's own objects and
// compared with the grid the options lay out; Phaser's animations are also
// played, a millisecond at a time, through two loops.
//
//   node engines_test.mjs BITPAINT-EXPORT SHEET.PCX WORK-FOLDER
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { fail, openSite } from "../../web/browser/lib.mjs";

const [exporter, sheet, work] = process.argv.slice(2);
if (!work)
  fail("usage: node engines_test.mjs BITPAINT-EXPORT SHEET.PCX WORK-FOLDER");
const here = dirname(fileURLToPath(import.meta.url));

// The example set's ten sprites of 24 x 24, four to a row, 2 pixels apart and
// 1 around the edge, each frame shown 80 ms.
const kSize = 24;
const kColumns = 4;
const kSpacing = 2;
const kMargin = 1;
const kMilliseconds = 80;
// Each tag, its sprites as played (zero-based) and each one's duration; how
// the atlas plays it (a range of the sheet's own frames, or frames of its own).
const tags = [
  { tag: "walk=1-6", name: "walk", sprites: [0, 1, 2, 3, 4, 5], ms: kMilliseconds, direction: "forward" },
  { tag: "back=6-1", name: "back", sprites: [5, 4, 3, 2, 1, 0], ms: kMilliseconds, direction: "reverse" },
  { tag: "bounce=1-6,5-2", name: "bounce", sprites: [0, 1, 2, 3, 4, 5, 4, 3, 2, 1], ms: kMilliseconds,
    direction: "pingpong" },
  { tag: "jump=7-10,9@150", name: "jump", sprites: [6, 7, 8, 9, 8], ms: 150, direction: "forward" },
  { tag: "hop=7,9,8@60", name: "hop", sprites: [6, 8, 7], ms: 60, direction: "forward" },
];

function rectangleOf(sprite) {
  return { x: kMargin + (sprite % kColumns) * (kSize + kSpacing),
           y: kMargin + Math.floor(sprite / kColumns) * (kSize + kSpacing), w: kSize, h: kSize };
}
const text = (r) => `${r.x},${r.y} ${r.w}x${r.h}`;

// The frames Phaser's animation holds (before any yoyo): the sprites played
// once forward, or the range up for a ping-pong.
function heldSprites(t) {
  return t.direction === "pingpong" ? t.sprites.slice(0, t.sprites.length / 2 + 1) : t.sprites;
}

const problems = [];
function check(what, got, want) {
  if (JSON.stringify(got) !== JSON.stringify(want))
    problems.push(`${what}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
}

rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
const args = [sheet, "--size", `${kSize}x${kSize}`, "--count", "10", "--sheet", join(work, "hero.png"),
              "--columns", String(kColumns), "--spacing", String(kSpacing), "--margin", String(kMargin),
              "--delay", String(kMilliseconds * 1000), "--json", join(work, "hero.json")];
for (const t of tags)
  args.push("--tag", t.tag);
execFileSync(exporter, args, { stdio: "inherit" });

// The engines' own builds, served beside the files.
const engines = [
  { name: "Phaser 3", file: "phaser3.js", from: "phaser3/dist/phaser.min.js", kind: "phaser" },
  { name: "Phaser 4", file: "phaser4.js", from: "phaser4/dist/phaser.min.js", kind: "phaser" },
  { name: "PixiJS 8", file: "pixi.js", from: "pixi.js/dist/pixi.min.js", kind: "pixi" },
];
for (const engine of engines) {
  try {
    copyFileSync(join(here, "node_modules", engine.from), join(work, engine.file));
  } catch (error) {
    fail(`no ${engine.from} in tests/export/engines (${error.code}): scripts/install-deps.sh test installs it`);
  }
}
writeFileSync(join(work, "index.html"), "<!DOCTYPE html><html><body></body></html>\n");

// In the page: the atlas through Phaser's tagged-atlas loader (load.aseprite), each animation's
// frames and durations, and each played on a sprite off the display list,
// its animation stepped by hand one millisecond at a time for `playFor` ms:
// the rectangle shown at each millisecond.
async function readPhaser(playFor) {
  return new Promise((resolve, reject) => {
    class Read extends Phaser.Scene {
      preload() {
        this.load.aseprite("hero", "hero.png", "hero.json");
      }
      create() {
        const made = this.anims.createFromAseprite("hero");
        const read = { names: made.map((a) => a.key), animations: {} };
        for (const anim of made) {
          const frames = anim.frames.map((f) => ({ x: f.frame.cutX, y: f.frame.cutY, w: f.frame.cutWidth,
                                                  h: f.frame.cutHeight, duration: f.duration }));
          const sprite = this.make.sprite({ key: "hero" }, false);
          sprite.play({ key: anim.key, repeat: -1 });
          const shown = [];
          for (let t = 0; t < playFor[anim.key]; ++t) {
            if (t > 0)
              sprite.anims.update(t, 1);
            const f = sprite.frame;
            shown.push(`${f.cutX},${f.cutY} ${f.cutWidth}x${f.cutHeight}`);
          }
          read.animations[anim.key] = { frames, yoyo: anim.yoyo, shown };
        }
        resolve(read);
      }
    }
    try {
      new Phaser.Game({ type: Phaser.HEADLESS, width: 64, height: 64, banner: false, audio: { noAudio: true },
                        scene: Read });
    } catch (error) {
      reject(error);
    }
  });
}

// In the page: the atlas through PixiJS's Assets.load, each animation's
// textures and, from the data the spritesheet keeps, each frame's duration.
async function readPixi() {
  const sheet = await PIXI.Assets.load("hero.json");
  const read = { names: Object.keys(sheet.animations), animations: {} };
  for (const [name, textures] of Object.entries(sheet.animations)) {
    read.animations[name] = textures.map((texture, k) => {
      const key = sheet.data.animations[name][k];
      return { x: texture.frame.x, y: texture.frame.y, w: texture.frame.width, h: texture.frame.height,
               duration: sheet.data.frames[key].duration, same: texture === sheet.textures[key] };
    });
  }
  return read;
}

// Two loops of each animation, at each millisecond.
const playFor = {};
const timeline = {};
for (const t of tags) {
  const loop = [];
  for (const sprite of t.sprites)
    for (let i = 0; i < t.ms; ++i)
      loop.push(text(rectangleOf(sprite)));
  timeline[t.name] = loop.concat(loop);
  playFor[t.name] = timeline[t.name].length;
}

const session = await openSite(work);
try {
  for (const engine of engines) {
    const page = await session.newPage();
    await page.addScriptTag({ url: engine.file });
    const read = engine.kind === "phaser" ? await page.evaluate(readPhaser, playFor) : await page.evaluate(readPixi);
    check(`${engine.name}: the animations`, read.names, tags.map((t) => t.name));
    for (const t of tags) {
      const got = read.animations[t.name];
      if (!got) {
        problems.push(`${engine.name}: no animation ${t.name}`);
        continue;
      }
      const what = `${engine.name} ${t.name}`;
      if (engine.kind === "phaser") {
        const held = heldSprites(t).map((s) => ({ ...rectangleOf(s), duration: t.ms }));
        check(`${what}: frames`, got.frames, held);
        check(`${what}: yoyo`, got.yoyo, t.direction === "pingpong");
        const at = got.shown.findIndex((shown, i) => shown !== timeline[t.name][i]);
        if (at >= 0 || got.shown.length !== timeline[t.name].length)
          problems.push(`${what}: played ${got.shown[at]} at ${at} ms, want ${timeline[t.name][at]}`);
      } else {
        check(`${what}: textures`, got, t.sprites.map((s) => ({ ...rectangleOf(s), duration: t.ms, same: true })));
      }
    }
  }
  problems.push(...session.problems);
} finally {
  await session.close();
}

for (const problem of problems)
  console.error("FAIL: " + problem);
if (problems.length > 0)
  process.exit(1);
console.log(`${engines.map((e) => e.name).join(", ")}: ${tags.length} animations each, frames, durations and ` +
            "Phaser's playing as the sheet lays them out");
