// What the browser test and the browser benchmark share: Playwright (playwright-core, put under
// build/web-e2e/ by tests/web/run), Debian's Chromium, scripts/serve on a free port, and the
// game's page hooks (window.brimly.sim, window.brimly.frames).
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const require = createRequire(path.join(root, "build/web-e2e/"));
const { chromium } = require("playwright-core");

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };
export const landscapePhone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// scripts/serve on a port of its choosing; resolves to {url, stop}.
export function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(root, "scripts/serve"), ["--port", "0"], { stdio: ["ignore", "pipe", "ignore"] });
    let out = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`scripts/serve ended (${code}) before it served: ${out}`)));
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const found = /(http:\/\/\S+\/)/.exec(out);
      if (found) resolve({ url: found[1], stop: () => server.kill() });
    });
  });
}

// A static server of a folder of the test's own on a free port, for the offline checks: its
// folder can be swapped (a new build) and it can go dark (every request cut off, as with no
// network at all). Resolves to {url, stop, folder(dir), dark(on)}.
export function serveFolder(dir) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json" };
  let root = dir, off = false;
  const server = http.createServer((req, res) => {
    if (off) { req.socket.destroy(); return; }
    const name = decodeURIComponent(new URL(req.url, "http://host").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      stop: () => { server.closeAllConnections(); server.close(); },
      folder: (d) => { root = d; },
      dark: (on) => { off = on; if (on) server.closeAllConnections(); },
    }));
  });
}

export async function launch(extraArgs = []) {
  const executablePath = process.env.BRIMLY_CHROMIUM || "/usr/bin/chromium";
  // As root Chromium refuses its sandbox; the page is our own.
  return chromium.launch({ executablePath, headless: true, args: ["--no-sandbox", "--autoplay-policy=user-gesture-required", ...extraArgs] });
}

// A page of a new context (own storage) with the page's errors collected.
export async function open(browser, device, url) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  await page.goto(url);
  await ready(page);
  return page;
}

export async function ready(page) {
  await page.waitForFunction(() => window.brimly && window.brimly.ready, null, { timeout: 30000 });
}

// One `brimly sim` command on the live game, its answer parsed.
export async function sim(page, line) {
  const text = await page.evaluate((l) => window.brimly.sim(l), line);
  return JSON.parse(text);
}

export async function frames(page) {
  return page.evaluate(() => window.brimly.frames());
}

// Polls the state until `accept(state)` holds (the game runs meanwhile at its own pace).
export async function waitFor(page, what, accept, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let state;
  while (Date.now() < end) {
    state = await sim(page, "state");
    if (accept(state)) return state;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(state)}`);
}

// The page point (CSS pixels, origin top left) of a screen point of the game (canvas pixels,
// origin bottom left).
export async function pagePoint(page, screen) {
  return page.evaluate(({ x, y }) => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return {
      x: box.left + (x * box.width) / canvas.width,
      y: box.top + ((canvas.height - y) * box.height) / canvas.height,
    };
  }, screen);
}

// Taps tube `index` where the game draws it: a touch on a phone, a click elsewhere.
export async function tapTube(page, index, touch) {
  const at = await sim(page, `where ${index}`);
  if (typeof at.x !== "number") throw new Error(`where ${index}: ${JSON.stringify(at)}`);
  const p = await pagePoint(page, at);
  if (touch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

// Past the loading screen (when the game has one) into the game scene with its level built, as
// a new player meets it: nothing over the board (a headless page is hidden and shown while it
// loads, which is no return from the background and opens no settings).
export async function inGame(page) {
  let state = await waitFor(page, "the game scene", (s) => (s.scene === undefined || s.scene === "SampleScene") && Array.isArray(s.tubes) && s.tubes.length > 0, 30);
  await page.waitForTimeout(300);
  state = await sim(page, "state");
  if ((state.popups || []).length > 0) throw new Error(`a popup over the board on first sight: ${JSON.stringify(state.popups)}`);
  return state;
}

// The colours of a page screenshot at page points (CSS pixels, origin top left), read through
// an image in the page: [[r, g, b], ...].
export async function pixels(page, points) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(async ({ png, points }) => {
    const img = new Image();
    img.src = "data:image/png;base64," + png;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const ctx = c.getContext("2d");
    ctx.drawImage(img, 0, 0);
    const scale = img.width / window.innerWidth;
    return points.map(({ x, y }) => Array.from(ctx.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data.slice(0, 3)));
  }, { png, points });
}
