// Figures of the browser build in headless Chromium: the bundle's size (raw, and as
// scripts/serve sends it), the time from navigation to the first frame drawn, the time a frame
// takes while a pour plays (the tutorial's pour of level 1), and the CPU a resting tab uses on
// level 1 (the tutorial hand pulsing) and on level 3. Prints one line per figure, for
// bench/README.md.
// Usage: scripts/web && tests/web/run (once, for playwright-core) && node bench/web_bench.mjs
//        [--gpu-compositing]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import * as h from "../tests/web/harness.mjs";

const runs = 5;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;

function bundle() {
  let raw = 0, gz = 0;
  const parts = [];
  for (const name of ["brimly.js", "brimly.wasm", "brimly.data"]) {
    const file = path.join(h.root, "build/web", name);
    const bytes = fs.readFileSync(file);
    // What scripts/serve sends: the .gz scripts/web made, else the file as it is.
    const packedFile = `${file}.gz`;
    const packed = fs.existsSync(packedFile) ? fs.statSync(packedFile).size : bytes.length;
    raw += bytes.length;
    gz += packed;
    parts.push(`${name} ${kb(bytes.length)} (${kb(packed)} sent)`);
  }
  console.log(`bundle: ${(raw / 1048576).toFixed(2)} MB raw, ${(gz / 1048576).toFixed(2)} MB sent gzipped: ${parts.join(", ")}`);
}

async function firstFrame(browser, url) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext(h.phone);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.brimly && window.brimly.firstFrameAt, null, { timeout: 30000 });
    times.push(await page.evaluate(() => window.brimly.firstFrameAt));
    await context.close();
  }
  console.log(`navigation to first frame: median ${median(times).toFixed(0)} ms of ${runs} fresh pages (${times.map((t) => t.toFixed(0)).join(", ")})`);
}

async function pour(browser, url) {
  const means = [], longest = [];
  let frames = 0;
  for (let i = 0; i < runs; ++i) {
    const page = await h.open(browser, h.phone, url);
    await h.inGame(page);
    await page.waitForTimeout(300);
    // The tutorial's pour: the tube its hand shows (1) into tube 0.
    await h.tapTube(page, 1, true);
    await h.waitFor(page, "the lift", (s) => s.selected === 1);
    await h.frames(page);
    await h.tapTube(page, 0, true);
    await h.waitFor(page, "the win", (s) => s.won);
    const f = await h.frames(page);
    means.push(f.drawnMeanMs);
    longest.push(f.drawnLongestMs);
    frames += f.drawn;
    await page.context().close();
  }
  console.log(`frame while pouring (events, step, draw, present): median of means ${median(means).toFixed(2)} ms, longest ${Math.max(...longest).toFixed(2)} ms (${frames} frames over ${runs} pours, phone viewport at DPR 3)`);
}

async function idle(browser, url, level) {
  const page = await h.open(browser, h.phone, url);
  await h.inGame(page);
  if (level > 1) {
    const answer = await h.sim(page, `level ${level - 1}`);
    if (!answer.ok) throw new Error(`level ${level - 1}: ${JSON.stringify(answer)}`);
  }
  await page.waitForTimeout(2000);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const metric = async (name) => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  const seconds = 10;
  const before = await metric("TaskDuration");
  await h.frames(page);
  await page.waitForTimeout(seconds * 1000);
  const after = await metric("TaskDuration");
  const f = await h.frames(page);
  console.log(`idle tab on level ${level}: ${(((after - before) / seconds) * 100).toFixed(1)} % of one core on the page's main thread over ${seconds} s (${f.turns} animation frames, ${f.drawn} drawn)`);
  await page.context().close();
}

// Without a GPU, Chromium composites the page on the processor and reads every changed WebGL
// frame back whole, on the page's main thread. --gpu-compositing composites through
// SwiftShader's Vulkan instead, as a browser with a GPU does (the canvas handed over, not read
// back), and measures only the idle tabs.
const gpu = process.argv.includes("--gpu-compositing");
const gpuArgs = ["--enable-gpu-compositing", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
if (!gpu) bundle();
const server = await h.serve();
const browser = await h.launch(gpu ? gpuArgs : []);
try {
  const url = server.url;
  if (!gpu) {
    await firstFrame(browser, url);
    await pour(browser, url);
  }
  await idle(browser, url, 1);
  await idle(browser, url, 3);
} finally {
  await browser.close();
  server.stop();
}
