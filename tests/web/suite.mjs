// The web build in a real browser: node suite.mjs --page DIR --desktop EXE --modules DIR --work DIR
// One headless Chromium for the suite (and a second on the same profile, as a player coming back),
// the page served from 127.0.0.1, touch taps timed by the game's own clock. Prints one line per
// case and "N passed, N failed" at the end; exits 1 when a case failed.
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { parseArgs } from "node:util";

import { findChromium, launch, loadPuppeteer } from "./browser.mjs";
import { serve } from "./server.mjs";

const { values: options } = parseArgs({
  options: { page: { type: "string" }, desktop: { type: "string" }, modules: { type: "string" },
             work: { type: "string" }, only: { type: "string" } },
});
const work = resolve(options.work);
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });

// Level 1 on seed 1: taps in the middle of the traffic's gaps (found with scripts/find-safe-taps on
// the desktop build; the same as the README's example). Frantic taps come every 0.2 s from the
// moment a car comes at the first crossing, as the desktop's lost run does.
const safeTaps = [3.1, 3.8, 4.1, 6.2, 6.5, 8.5, 11.1, 11.7, 12.0, 15.3, 16.0, 16.4];
const franticTaps = Array.from({ length: 40 }, (_, i) => 5.0 + 0.2 * i);
const size = { width: 360, height: 640 };
const play = "ads=instant&seed=1";

const recording = join(work, "level1.json");
const recordings = { "/recordings/level1.json": recording };
let server = await serve(options.page, 0, "127.0.0.1", recordings);
const port = server.address().port;
const origin = `http://127.0.0.1:${port}`;
const puppeteer = loadPuppeteer(options.modules);
const chromium = findChromium();
const profile = join(work, "profile");
let browser = await launch(puppeteer, chromium, profile, size);

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on("console", (message) => this.lines.push(message.text()));
    page.on("pageerror", (error) => this.lines.push("page error: " + error.message));
  }

  static async open(query) {
    const page = await browser.newPage();
    await page.setViewport({ ...size, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const game = new GamePage(page);
    await game.goto(query);
    return game;
  }

  async goto(query) {
    this.lines.length = 0;
    await this.page.goto(`${origin}/index.html${query ? "?" + query : ""}`);
  }

  log() { return this.lines.join("\n"); }

  async waitFor(pattern, seconds = 60) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const found = this.lines.find((line) => pattern.test(line));
      if (found) return found;
      if (Date.now() > until) throw new Error(`no log line matching ${pattern} within ${seconds} s; the log ends:\n` +
                                              this.lines.slice(-25).join("\n"));
      await sleep(20);
    }
  }

  async clock() { return this.page.evaluate(() => LaneDashPage.clock || 0); }

  async waitClock(seconds, limit = 90) {
    const until = Date.now() + limit * 1000;
    while ((await this.clock()) < seconds) {
      if (Date.now() > until) throw new Error(`the game's clock did not reach ${seconds} s`);
      await sleep(4);
    }
  }

  // Taps with a finger at each of the game's clock times, at a point of the page (the middle). The
  // page itself sends them on its animation frames, on the frame before the game's clock reaches
  // the time, so the round trips of the browser's remote control cannot make them late.
  async tapAt(times, x = size.width / 2, y = size.height / 2) {
    this.tapped = await this.page.evaluate((times, x, y) => new Promise((done) => {
      const canvas = document.getElementById("canvas");
      const sent = [];
      let id = 1;
      let lastClock = LaneDashPage.clock || 0;
      let step = 1 / 60;
      const touch = (type, finger) => {
        const point = new Touch({ identifier: finger, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y,
                                  screenX: x, screenY: y, radiusX: 4, radiusY: 4, force: 1 });
        const down = type === "touchstart" ? [point] : [];
        canvas.dispatchEvent(new TouchEvent(type, { touches: down, targetTouches: down, changedTouches: [point],
                                                    bubbles: true, cancelable: true }));
      };
      let lift = null;
      const frame = () => {
        const clock = LaneDashPage.clock || 0;
        if (clock > lastClock) step = Math.min(0.1, clock - lastClock);
        lastClock = clock;
        if (lift !== null) {
          touch("touchend", lift);
          lift = null;
        } else if (sent.length < times.length && clock + step >= times[sent.length]) {
          touch("touchstart", id);
          lift = id++;
          sent.push(clock + step);
        }
        if (sent.length < times.length || lift !== null) requestAnimationFrame(frame);
        else done(sent);
      };
      requestAnimationFrame(frame);
    }), times, x, y);
  }

  // A finger tap through the browser's own input (for taps whose moment does not matter).
  async touch(x, y) { await this.page.touchscreen.tap(x, y); }

  // The player's stored settings as the page has them now (its copy of the settings database,
  // read with Python's SQLite): key -> value.
  async storedSettings() {
    const files = await this.page.evaluate(() => {
      const found = {};
      for (const name of FS.readdir(LaneDashPage.storeDirectory)) {
        if (!name.startsWith("prefs.sqlite") || name.endsWith("-shm")) continue;
        const bytes = FS.readFile(LaneDashPage.storeDirectory + "/" + name);
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        found[name] = btoa(text);
      }
      return found;
    });
    const dir = join(work, `settings-${++settingsCopies}`);
    mkdirSync(dir, { recursive: true });
    for (const [name, data] of Object.entries(files)) writeFileSync(join(dir, name), Buffer.from(data, "base64"));
    const read = "import json, sqlite3, sys; c = sqlite3.connect(sys.argv[1]); " +
                 "print(json.dumps({k: v for k, t, v in c.execute('select * from prefs')}))";
    return JSON.parse(execFileSync("python3", ["-c", read, join(dir, "prefs.sqlite")], { encoding: "utf8" }));
  }

  async setHidden(hidden) {
    await this.page.evaluate((value) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }

  async close() { await this.page.close(); }
}

// Distinct colours (in 4-bit steps) of a screenshot, over all of it and over its top strip.
// (Counted in the game's page: another tab would take the focus, which pauses the game.)
async function colours(page, png) {
  {
    return await page.evaluate(async (data) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const count = (y0, y1) => {
        const pixels = context.getImageData(0, y0, image.width, y1 - y0).data;
        const seen = new Set();
        for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4);
        return seen.size;
      };
      return { all: count(0, image.height), top: count(0, Math.round(image.height * 0.12)) };
    }, Buffer.from(png).toString("base64"));
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}


const cases = [];
const test = (name, body) => cases.push({ name, body });

let won = null; // the stored settings right after the win
let settingsCopies = 0;

test("the page loads, plays level 1, and the screenshot shows the scene and the HUD", async () => {
  const game = await GamePage.open(play);
  await game.waitFor(/Play level 1 - Levels\/Level01/);
  await game.waitClock(1.0);
  const shot = await colours(game.page, await game.page.screenshot());
  expect(shot.all >= 200 && shot.top >= 20, `a plain screenshot: ${shot.all} colours in all, ${shot.top} in the HUD strip`);
  // Touch taps timed into the gaps win the level; the progress is stored.
  await game.tapAt(safeTaps);
  await game.waitFor(/Game: WON|Game: LOST/);
  expect(/Game: WON/.test(game.log()), `the taps at ${game.tapped.map((t) => t.toFixed(3))} lost:\n` + game.log());
  const log = game.log();
  expect(/Pass: car 1, chain 0/.test(log) && /Pass: car 3, chain \d+, \+\d+, score \d+/.test(log),
         "no passes in the log:\n" + log);
  expect(!/Crash: car/.test(log), "a car crashed:\n" + log);
  won = await game.storedSettings();
  expect(won.LEVEL_LAST_FINISHED === 0, "the win is not in the settings: " + JSON.stringify(won));
  // Straight on, as a player closing the tab right after winning: nothing of the win is lost.
  await game.goto(play);
  await game.waitFor(/Play level 2 - Levels\/Level02/);
  kept(won, await game.storedSettings(), "a reload");
  await game.close();
});

// The coins and the progress stay as they were at the win; the meter never goes back.
function kept(before, after, what) {
  const shown = `${JSON.stringify(before)} then ${JSON.stringify(after)}`;
  expect(after.COIN === before.COIN && after.LEVEL_LAST_FINISHED === before.LEVEL_LAST_FINISHED,
         `the coins or the progress changed over ${what}: ${shown}`);
  expect((after.POWERUP_COUNTED ?? 0) >= (before.POWERUP_COUNTED ?? 0), `the meter went back over ${what}: ${shown}`);
}

test("a new browser on the same profile starts level 2 with the progress kept", async () => {
  expect(won, "needs the won level of the first case");
  await browser.close();
  browser = await launch(puppeteer, chromium, profile, size);
  const game = await GamePage.open(play);
  await game.waitFor(/Play level 2 - Levels\/Level02/);
  kept(won, await game.storedSettings(), "a new browser");
  await game.close();
});

test("frantic taps crash with a buzz and lose, and the lost screen's buttons answer touch", async () => {
  const game = await GamePage.open(`level=0&${play}`);
  await game.waitFor(/Play level 1 - Levels\/Level01/);
  await game.tapAt(franticTaps.filter((t) => !game.lines.some((line) => /Crash: car/.test(line))));
  // Which car meets the traffic first depends on how the frames fell; one of them does.
  await game.waitFor(/Crash: car \d+/);
  // The crash buzzes the phone through the page (haptics are on by default).
  await game.waitFor(/Vibrate: \d+ ms \(navigator\.vibrate\)/);
  await game.waitFor(/Game: LOST/);
  await sleep(1500); // the lost screen comes in
  writeFileSync(join(work, "lost.png"), await game.page.screenshot());
  // Its restart button (under the score, at 77 % of the height) plays the level again.
  const before = game.lines.filter((line) => /Play level 1 - /.test(line)).length;
  await game.touch(size.width * 0.5, size.height * 0.77);
  const until = Date.now() + 30000;
  while (game.lines.filter((line) => /Play level 1 - /.test(line)).length === before) {
    expect(Date.now() < until, "the restart button did not answer a touch; the log ends:\n" + game.lines.slice(-15).join("\n"));
    await sleep(50);
  }
  await game.close();
});

test("the page hidden and shown pauses and resumes, and game time waits", async () => {
  const game = await GamePage.open(play);
  await game.waitFor(/Play level/);
  await game.waitClock(2.0);
  await game.setHidden(true);
  await game.waitFor(/Bootstrap: Application Paused/);
  const hiddenAt = await game.clock();
  await sleep(1500);
  const stillAt = await game.clock();
  expect(stillAt - hiddenAt < 0.05, `the game's clock ran on while hidden: ${hiddenAt} -> ${stillAt}`);
  await game.setHidden(false);
  await game.waitFor(/Bootstrap: Application Resumed/);
  await sleep(500);
  const shownAt = await game.clock();
  expect(shownAt > stillAt && shownAt - stillAt < 1.0, `after showing the page the clock went ${stillAt} -> ${shownAt}`);
  await game.close();
});

test("the canvas follows the page's size and pixel ratio (up to 2), turned and resized", async () => {
  const game = await GamePage.open(play);
  await game.waitFor(/Play level/);
  const sizes = [[640, 360, 2], [400, 800, 3], [360, 640, 2]];
  for (const [width, height, ratio] of sizes) {
    await game.page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    // Past 2 device pixels per CSS pixel the canvas stays at 2 (LaneDashPage.maxPixelRatio).
    const want = [width * Math.min(ratio, 2), height * Math.min(ratio, 2)];
    const until = Date.now() + 10000;
    let got;
    do {
      await sleep(100);
      got = await game.page.evaluate(() => [canvas.width, canvas.height]);
    } while ((got[0] !== want[0] || got[1] !== want[1]) && Date.now() < until);
    expect(got[0] === want[0] && got[1] === want[1], `at ${width}x${height}@${ratio} the canvas is ${got}, not ${want}`);
  }
  const frames = await game.page.evaluate(() => LaneDashPage.frames);
  await sleep(500);
  expect((await game.page.evaluate(() => LaneDashPage.frames)) > frames, "the game stopped drawing after the resizes");
  await game.close();
});

test("a bad query option shows its clear error on the page", async () => {
  const refusals = [
    ["seconds=nan", '--seconds: expected a finite number, got "nan"'],
    ["level=-3", "--level"],
    ["no-such-option", "no-such-option"],
  ];
  const game = await GamePage.open("");
  for (const [query, words] of refusals) {
    await game.goto(query);
    await game.page.waitForFunction(() => document.body.dataset.refused !== undefined, { timeout: 60000 });
    const shown = await game.page.evaluate(() => document.querySelector(".overlay")?.innerText || "");
    expect(shown.includes(words), `?${query}: the page shows "${shown}", not "${words}"`);
  }
  await game.close();
});

test("a replay recorded by the desktop build ends the same way in the page", async () => {
  const input = safeTaps.map((t) => `tap@${t}`).join(",");
  execFileSync(options.desktop, ["--headless", "--level", "0", "--seed", "1", "--seconds", "25", "--ads", "instant",
                                 "--input", input, "--data-dir", join(work, "recorder"), "--record", recording],
               { stdio: "pipe" });
  const game = await GamePage.open("replay=recordings/level1.json");
  const verdict = await game.waitFor(/^replay: /, 120);
  expect(/same as the recording/.test(verdict), verdict);
  await game.close();
});

test("after the first visit the page plays offline", async () => {
  const game = await GamePage.open(play);
  await game.waitFor(/Play level/);
  // The service worker has the page's files once it is installed.
  await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const cache = await caches.open("lanedash");
    while ((await cache.keys()).length < 8) await new Promise((done) => setTimeout(done, 100));
  });
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  try {
    await game.goto(play);
    await game.waitFor(/Play level/);
  } finally {
    server = await serve(options.page, port, "127.0.0.1", recordings);
  }
  await game.close();
});

test("a damaged stored settings file is moved aside with the same error as on the desktop", async () => {
  // A page that answers a command and starts no game leaves the stored files closed to damage them.
  const game = await GamePage.open("show-data");
  await game.page.waitForFunction(() => LaneDashPage.exitCode !== undefined, { timeout: 60000 });
  await game.page.evaluate(() => {
    const dir = LaneDashPage.storeDirectory;
    for (const name of FS.readdir(dir)) if (name.startsWith("prefs.sqlite-")) FS.unlink(dir + "/" + name);
    FS.writeFile(dir + "/prefs.sqlite", "this is no database ".repeat(300));
    LaneDashPage.syncStore();
  });
  await game.goto(play);
  await game.waitFor(/Play level/);
  await game.waitFor(/Prefs: .*prefs\.sqlite cannot be read \(.*\); moved it to .*prefs\.sqlite\.corrupt-.* and started an empty one/);
  // The damaged file is kept, in the browser's storage too.
  await game.goto(play);
  await game.waitFor(/Play level 1 - /);
  const kept = await game.page.evaluate(() => FS.readdir(LaneDashPage.storeDirectory).filter((n) => n.includes(".corrupt-")));
  expect(kept.length >= 1, "no kept-aside copy after a reload");
  await game.close();
});

let passed = 0;
let failed = 0;
for (const { name, body } of cases) {
  if (options.only && !name.includes(options.only)) continue;
  const start = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok      ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAILED  ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)\n        ${String(error.message).replace(/\n/g, "\n        ")}`);
  }
}
await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
