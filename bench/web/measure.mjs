// The web build's figures, in one run (bench/web/run drives it beside the desktop build):
//   node measure.mjs --page build/web --modules build/web-npm/node_modules --work DIR [--level 9] [--seconds 20]
//                    [--ratio R] [--frames-only]
// Prints the frame rate of a level at 720x1280 device pixels in headless Chromium (with --ratio, a
// page of 720/R x 1280/R CSS pixels at R device pixels each, as on a phone), the time from a page
// load to the first playable frame with a warm cache, and the gzip size of the download
// (--frames-only: the frame rate alone).
import { readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";

import { findChromium, launch, loadPuppeteer } from "../../tests/web/browser.mjs";
import { serve } from "../../tests/web/server.mjs";

const { values: options } = parseArgs({
  options: { page: { type: "string" }, modules: { type: "string" }, work: { type: "string" },
             level: { type: "string", default: "9" }, seconds: { type: "string", default: "20" },
             query: { type: "string", default: "" }, ratio: { type: "string", default: "1" },
             "frames-only": { type: "boolean", default: false } },
});
const ratio = Number(options.ratio);
const size = { width: Math.round(720 / ratio), height: Math.round(1280 / ratio) };
const server = await serve(options.page, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
rmSync(options.work, { recursive: true, force: true });
const browser = await launch(loadPuppeteer(options.modules), findChromium(), options.work, size);
const page = await browser.newPage();
await page.setViewport({ ...size, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
const lines = [];
page.on("console", (message) => lines.push(message.text()));

// A level's frames per second, counted by the game over the given seconds of its clock.
await page.goto(`${origin}/index.html?level=${options.level}&seed=1&ads=instant${options.query ? "&" + options.query : ""}`);
await page.waitForFunction(() => LaneDashPage.clock > 3, { timeout: 120000, polling: 100 });
const seconds = Number(options.seconds);
const a = await page.evaluate(() => [LaneDashPage.frames, performance.now()]);
await new Promise((done) => setTimeout(done, seconds * 1000));
const b = await page.evaluate(() => [LaneDashPage.frames, performance.now()]);
const fps = (b[0] - a[0]) / ((b[1] - a[1]) / 1000);
const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
const where = ratio === 1 ? "720x1280" : `${size.width}x${size.height} CSS pixels at ${ratio}, canvas ${canvas.join("x")}`;
console.log(`web: level index ${options.level}, ${where}: ${fps.toFixed(1)} frames per second`);
const scale = lines.filter((line) => /automatic render scale/.test(line)).pop();
if (scale) console.log(`web: ${scale}`);
if (options["frames-only"]) {
  await browser.close();
  server.close();
  process.exit(0);
}

// Load to the first playable frame with a warm cache (the same page loaded before): from the
// navigation's start to the frame after the game scene started.
const loads = [];
for (let i = 0; i < 3; i++) {
  await page.goto(`${origin}/index.html?seed=1&ads=instant`);
  await page.waitForFunction(() => LaneDashPage.frames > 0 && document.getElementById("status").style.display === "none",
                             { timeout: 60000, polling: "raf" });
  loads.push(await page.evaluate(() => performance.now()));
}
console.log(`web: page load to the first playable frame (warm cache): ${loads.map((t) => (t / 1000).toFixed(2)).join(", ")} s`);
await browser.close();
server.close();

// What a player downloads, each file gzipped as a server would send it.
let raw = 0;
let gzip = 0;
for (const name of readdirSync(options.page)) {
  const file = join(options.page, name);
  if (!statSync(file).isFile()) continue;
  const bytes = readFileSync(file);
  raw += bytes.length;
  gzip += gzipSync(bytes, { level: 9 }).length;
}
console.log(`web: download ${(raw / 1e6).toFixed(2)} MB, ${(gzip / 1e6).toFixed(2)} MB gzip`);
