// Headless Chromium for the web tests: Debian's chromium found on PATH (or $CHROMIUM), WebGL2 over
// SwiftShader, no network of its own, a profile folder of the caller's.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

export function findChromium() {
  if (process.env.CHROMIUM) return existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim() || null;
    } catch {
      // not this one
    }
  }
  return null;
}

export function loadPuppeteer(modules) {
  const require = createRequire(join(resolve(modules), "noop.js"));
  return require("puppeteer-core");
}

export async function launch(puppeteer, executablePath, userDataDir, size) {
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", `--window-size=${size.width},${size.height}`,
  ];
  // More flags for experiments (bench/web): LANEDASH_CHROMIUM_FLAGS="--in-process-gpu ...".
  if (process.env.LANEDASH_CHROMIUM_FLAGS) args.push(...process.env.LANEDASH_CHROMIUM_FLAGS.split(" ").filter(Boolean));
  // Chromium will not start as root with its sandbox on; a user's run keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath, headless: true, userDataDir, args, protocolTimeout: 120000 });
}
