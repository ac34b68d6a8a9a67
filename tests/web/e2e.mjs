// The game in a real browser (headless Chromium through Playwright): the page loads, the
// tutorial level is played by taps on the canvas where the tubes are drawn, the win screen
// shows, and after a reload the progress is still there; a broken saved value is kept aside and
// the game starts afresh; a resting game asks for no frames and draws nothing; a mouse plays
// on a desktop page; a put-down tube vibrates and H asks for a hint.
// Usage: node tests/web/e2e.mjs [--shots DIR]   (run by tests/web/run)
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import * as h from "./harness.mjs";

const shotsAt = process.argv.indexOf("--shots");
const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : path.join(h.root, "build/web-e2e/shots");
fs.mkdirSync(shots, { recursive: true });

const checks = [];
function check(name, body) {
  checks.push({ name, body });
}

async function storage(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
}

// A file as localStorage holds it: its own key, or a log's chunks ("name#0", "name#1"...) in order.
function stored(kv, name) {
  const chunks = Object.keys(kv).map((k) => [k, /^brimly:(.+)#(\d+)$/.exec(k)]).filter(([, m]) => m && m[1] === name)
    .sort((a, b) => Number(a[1][2]) - Number(b[1][2]));
  return chunks.length ? chunks.map(([k]) => kv[k]).join("") : kv["brimly:" + name];
}

const kChunk = 16384;  // storage.js's Module.brimlyLogChunk

// Replaces the stored analytics logs by `files` ({name: text}), in chunks as storage.js keeps
// them, and reloads the page onto them.
async function seedLogs(page, files) {
  await page.evaluate(({ files, chunk }) => {
    for (const k of Object.keys(localStorage)) if (k.startsWith("brimly:analytics.jsonl")) localStorage.removeItem(k);
    for (const [name, text] of Object.entries(files))
      for (let at = 0, i = 0; at < text.length; at += chunk, ++i) localStorage.setItem(`brimly:${name}#${i}`, text.slice(at, at + chunk));
  }, { files, chunk: kChunk });
  await page.reload();
  await h.ready(page);
  await h.inGame(page);
}

// Whole analytics lines of about 100 bytes, up to `bytes`.
function logOf(bytes) {
  const line = JSON.stringify({ t: "2026-12-24T10:00:30.250Z", name: "seeded", params: { pad: "x".repeat(40) } }) + "\n";
  return line.repeat(Math.floor(bytes / line.length));
}

// Counts every localStorage write the page makes ([key, characters]), from the next load on.
async function countWrites(page) {
  await page.context().addInitScript(() => {
    window.storageWrites = [];
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      window.storageWrites.push([k, String(v).length]);
      return set.call(this, k, v);
    };
  });
}

function record(kv) {
  const prefs = JSON.parse(kv["brimly:prefs.json"]);
  return JSON.parse(prefs.UserDataKey);
}

check("the tutorial is played by touch, won, and its progress survives a reload", async (browser, url) => {
  const page = await h.open(browser, h.phone, url);
  let state = await h.inGame(page);
  assert.equal(state.level, 0, "a fresh page starts at the first level");
  assert.deepEqual(await page.evaluate(() => { const c = document.getElementById("canvas"); return [c.width, c.height]; }), [390 * 3, 844 * 3],
    "the canvas has the viewport's size times the pixel ratio");
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(shots, "web-phone.png") });

  // The tutorial turns the level's list round and its hand shows tube 1, which pours into 0.
  assert.equal(state.tutorial.hand, 1);
  await h.tapTube(page, 1, true);
  await h.waitFor(page, "tube 1 lifted", (s) => s.selected === 1);
  await h.tapTube(page, 0, true);
  await page.waitForTimeout(450);  // the glass over its target, pouring
  await page.screenshot({ path: path.join(shots, "web-phone-pour.png") });
  state = await h.waitFor(page, "the win", (s) => s.won === true);
  assert.deepEqual(state.tubes, [[0, 0, 0, 0], []]);
  // The win screen comes 2 s after the win's last effect.
  await h.waitFor(page, "the win screen", (s) => s.screen === "win", 10);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(shots, "web-phone-won.png") });

  assert.equal((await h.sim(page, "press next")).ok, true);
  await h.waitFor(page, "the second level", (s) => s.level === 1);
  const saved = await storage(page);
  assert.equal(record(saved).CurrentLevel, 1, "the level is in localStorage at once");
  // Every file of the data folder (the analytics log and the reminders once the game writes
  // them) is in localStorage as it stands.
  const files = await page.evaluate(() => Object.fromEntries(FS.readdir("/data")
    .filter((n) => n !== "." && n !== "..").map((n) => [n, FS.readFile("/data/" + n, { encoding: "utf8" })])));
  assert.ok("prefs.json" in files, `the data folder holds ${Object.keys(files)}`);
  for (const [name, text] of Object.entries(files)) assert.equal(stored(saved, name), text, name);

  await page.reload();
  await h.ready(page);
  state = await h.inGame(page);
  assert.equal(state.level, 1, "the progress is kept after a reload");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// The page's own hide and show while it loads are no return from the background (inGame finds
// nothing over the board); a hide after the first frame, then a show, is one, and the game opens
// its settings as a phone's game does.
check("only a return from the background opens the settings", async (browser, url) => {
  const page = await h.open(browser, h.phone, url);
  await h.inGame(page);
  const visibility = (hidden) => page.evaluate((hide) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hide });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hide ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await visibility(true);
  await page.waitForTimeout(300);
  await visibility(false);
  await h.waitFor(page, "the settings on the return", (s) => (s.popups || []).includes("PopupSeting"), 10);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

check("a broken saved value is kept aside and the game starts afresh", async (browser, url) => {
  const page = await h.open(browser, h.phone, url);
  await h.inGame(page);
  await page.evaluate(() => localStorage.setItem("brimly:prefs.json", "{\"UserDataKey\": broken"));
  await page.reload();
  await h.ready(page);
  const state = await h.inGame(page);
  assert.equal(state.level, 0);
  const kv = await storage(page);
  const aside = Object.keys(kv).filter((k) => k.startsWith("brimly:prefs.json.corrupt-"));
  assert.equal(aside.length, 1, `one key holds the broken value: ${Object.keys(kv)}`);
  assert.equal(kv[aside[0]], "{\"UserDataKey\": broken");
  const said = await page.evaluate(() => window.brimly.log.filter((l) => l.includes("prefs.json is not valid JSON")));
  assert.equal(said.length, 1, "one line says what was wrong and where");
  await page.context().close();
});

check("a game at rest takes no frames and draws nothing; a tap wakes and draws it", async (browser, url) => {
  const page = await h.open(browser, h.phone, url);
  await h.inGame(page);
  // Past the first level, whose tutorial hand pulses for as long as it shows.
  assert.equal((await h.sim(page, "level 2")).ok, true);
  await h.waitFor(page, "rest", (s) => s.level === 2 && s.canAction && s.busy.every((b) => !b));
  await page.waitForTimeout(500);
  await h.frames(page);
  await page.waitForTimeout(1000);
  const idle = await h.frames(page);
  // At rest the page stops asking for animation frames (a turn or two may end the last move).
  assert.ok(idle.turns <= 2, `no animation frames at rest: ${JSON.stringify(idle)}`);
  assert.equal(idle.drawn, 0, `nothing is drawn at rest: ${JSON.stringify(idle)}`);
  await h.tapTube(page, 0, true);
  await h.waitFor(page, "tube 0 lifted", (s) => s.selected === 0);
  assert.ok((await h.frames(page)).drawn > 0, "the lift is drawn");
  await page.context().close();
});

// The pulses the page plays over the canvas, as shown: their boxes (CSS pixels), their
// pivots on the page, the scale they show now, and whether touches pass through them.
async function overlays(page) {
  return page.evaluate(() => [...document.querySelectorAll(".brimly-overlay")].filter((e) => e.style.display !== "none").map((e) => {
    const box = e.getBoundingClientRect();
    const picture = getComputedStyle(e.firstChild);
    const origin = picture.transformOrigin.split(" ").map(parseFloat);
    const m = /matrix\(([^,]+),[^,]+,[^,]+,([^,]+),/.exec(picture.transform);
    return { left: box.left, top: box.top, width: box.width, height: box.height,
      pivot: { x: box.left + origin[0], y: box.top + origin[1] }, scale: m ? [Number(m[1]), Number(m[2])] : [1, 1],
      through: getComputedStyle(e).pointerEvents === "none" && picture.pointerEvents === "none" &&
        document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) === document.getElementById("canvas") };
  }));
}

// The tutorial's hand points at tube `i` from above: its fingertip (the pulse's pivot) over
// the tube's column, above its middle.
async function pointsAt(page, hand, i) {
  const at = await h.sim(page, `where ${i}`);
  const a = await h.pagePoint(page, { x: at.left, y: at.top }), b = await h.pagePoint(page, { x: at.right, y: at.bottom });
  return hand.pivot.x > a.x && hand.pivot.x < b.x && hand.pivot.y < (a.y + b.y) / 2;
}

for (const [name, device] of [["a phone", h.phone], ["a phone held sideways", h.landscapePhone], ["a desktop page", h.desktop]]) {
  check(`on ${name} the first level's hand pulses over the canvas while the game draws nothing, follows a turn of the screen, and goes with the tutorial`, async (browser, url) => {
    const touch = Boolean(device.hasTouch);
    const page = await h.open(browser, device, url);
    await h.inGame(page);
    await page.waitForTimeout(500);
    let shown = await overlays(page);
    assert.equal(shown.length, 1, `one hand over the canvas: ${JSON.stringify(shown)}`);
    assert.ok(await pointsAt(page, shown[0], 1), `the hand points at tube 1: ${JSON.stringify(shown[0])}`);
    assert.ok(shown[0].through, "a touch on the hand reaches the canvas");
    // At rest (once the redraw a sim command asks for is over): no animation frames, nothing
    // drawn, and the hand's scale moves all the while.
    await page.waitForTimeout(300);
    await h.frames(page);
    const scales = [];
    for (let k = 0; k < 8; k++) {
      await page.waitForTimeout(100);
      scales.push((await overlays(page))[0].scale[0]);
    }
    const idle = await h.frames(page);
    assert.ok(idle.turns <= 2 && idle.drawn === 0, `the game draws nothing while the hand pulses: ${JSON.stringify(idle)}`);
    assert.ok(Math.min(...scales) >= 1 && Math.max(...scales) <= 1.2 && Math.max(...scales) - Math.min(...scales) > 0.05,
      `the hand pulses between 1 and 1.2: ${scales}`);
    // The canvas itself no longer holds the hand: hiding the page's copy shows what lies under it.
    const middle = { x: shown[0].left + shown[0].width * 0.45, y: shown[0].top + shown[0].height * 0.5 };
    const withHand = await h.pixels(page, [middle]);
    await page.evaluate(() => document.querySelectorAll(".brimly-overlay").forEach((e) => { e.style.visibility = "hidden"; }));
    const without = await h.pixels(page, [middle]);
    await page.evaluate(() => document.querySelectorAll(".brimly-overlay").forEach((e) => { e.style.visibility = ""; }));
    assert.notDeepEqual(withHand, without, "the hand is the page's, not drawn twice");

    // The screen turned, and back: the hand is laid over the new canvas where it points at tube 1.
    for (const size of [{ width: device.viewport.height, height: device.viewport.width }, device.viewport]) {
      await page.setViewportSize(size);
      await page.waitForTimeout(800);
      shown = await overlays(page);
      assert.equal(shown.length, 1, `${JSON.stringify(size)}: ${JSON.stringify(shown)}`);
      assert.ok(await pointsAt(page, shown[0], 1), `${JSON.stringify(size)}: the hand points at tube 1: ${JSON.stringify(shown[0])}`);
    }

    // The first tap hides that hand; once the lift is over the second step's hand points at tube 0.
    await h.tapTube(page, 1, touch);
    await h.waitFor(page, "tube 1 lifted", (s) => s.selected === 1);
    await page.waitForTimeout(800);
    shown = await overlays(page);
    assert.equal(shown.length, 1, JSON.stringify(shown));
    assert.ok(await pointsAt(page, shown[0], 0), `the second hand points at tube 0: ${JSON.stringify(shown[0])}`);
    // The pour ends the tutorial: no hand is left over the canvas.
    await h.tapTube(page, 0, touch);
    await h.waitFor(page, "the win", (s) => s.won === true);
    assert.deepEqual(await overlays(page), []);
    await h.waitFor(page, "the win screen", (s) => s.screen === "win", 10);
    assert.deepEqual(await overlays(page), []);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

check("the mouse plays on a desktop page, and Escape is the back key", async (browser, url) => {
  const page = await h.open(browser, h.desktop, url);
  await h.inGame(page);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(shots, "web-desktop.png") });
  await page.keyboard.press("Escape");
  // The game took it as the back key: the quit prompt's event is in the analytics log.
  await page.waitForFunction(() => Object.keys(localStorage).some((k) => k.startsWith("brimly:analytics.jsonl#") &&
    localStorage.getItem(k).includes('"name":"ShowPopupQuitApp"')), null, { timeout: 5000 });
  // The quit prompt covers the board until it is cancelled.
  assert.equal((await h.sim(page, "press cancel-quit")).ok, true);
  await h.tapTube(page, 1, false);
  await h.waitFor(page, "tube 1 lifted", (s) => s.selected === 1);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

check("a put-down tube vibrates through navigator.vibrate, and H asks for a hint", async (browser, url) => {
  const context = await browser.newContext(h.phone);
  // The page's own vibrator, spied before the game starts: the game wires it at start-up.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  await page.goto(url);
  await h.ready(page);
  await h.inGame(page);
  assert.equal((await h.sim(page, "level 2")).ok, true);
  await h.waitFor(page, "rest", (s) => s.level === 2 && s.canAction && s.busy.every((b) => !b));
  await h.tapTube(page, 0, true);
  await h.waitFor(page, "tube 0 lifted", (s) => s.selected === 0);
  assert.deepEqual(await page.evaluate(() => window.vibrations), [], "lifting does not vibrate");
  await h.tapTube(page, 0, true);
  await h.waitFor(page, "tube 0 down", (s) => s.selected === null && s.busy.every((b) => !b));
  assert.deepEqual(await page.evaluate(() => window.vibrations), [100], "one pulse of 100 ms");
  // H in the browser: the hint's source rises, as the bulb's would.
  const hint = await h.sim(page, "hint");
  await page.keyboard.press("h");
  await h.waitFor(page, "the hint's source lifted", (s) => s.selected === hint.from);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The service worker's caches as the page sees them: {key: [path?query...]}.
async function cached(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const key of await caches.keys()) {
      const cache = await caches.open(key);
      out[key] = (await cache.keys()).map((r) => { const u = new URL(r.url); return u.pathname.slice(1) + u.search; }).sort();
    }
    return out;
  });
}

// Until the page's service worker is active, controls it and has its cache of `version`.
async function offlineReady(page, version) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
  });
  const end = Date.now() + 20000;
  let caches;
  while (Date.now() < end) {
    caches = await cached(page);
    const builds = Object.keys(caches).filter((k) => k !== "brimly-meta");
    if (builds.length === 1 && caches["brimly-" + version]) return caches["brimly-" + version];
    await page.waitForTimeout(100);
  }
  throw new Error(`no cache of version ${version} alone: ${JSON.stringify(caches)}`);
}

async function playTutorial(page) {
  const state = await h.inGame(page);
  assert.equal(state.level, 0);
  await h.tapTube(page, 1, true);
  await h.waitFor(page, "tube 1 lifted", (s) => s.selected === 1);
  await h.tapTube(page, 0, true);
  await h.waitFor(page, "the win", (s) => s.won === true);
}

check("installable: the manifest and its icons; offline a second visit plays; a new build replaces the old cache", async (browser) => {
  // Two builds: this one, and the same files as a build of another version.
  const first = fs.mkdtempSync(path.join(os.tmpdir(), "brimly-web-a-"));
  const second = fs.mkdtempSync(path.join(os.tmpdir(), "brimly-web-b-"));
  fs.cpSync(path.join(h.root, "build/web"), first, { recursive: true });
  fs.cpSync(first, second, { recursive: true });
  const version = /const version = "([0-9a-f]{16})"/.exec(fs.readFileSync(path.join(first, "index.html"), "utf8"))[1];
  const next = version.slice(0, 12) + "beef";
  const index = path.join(second, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replaceAll(version, next));
  const server = await h.serveFolder(first);
  const context = await browser.newContext(h.phone);
  try {
    const page = await context.newPage();
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push(e.message));
    await page.goto(server.url);
    await h.ready(page);
    assert.equal(await page.evaluate(() => window.brimly.version), version);

    // What a phone reads to install the page.
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, "Brimly");
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.orientation, "portrait");
    assert.equal(manifest.theme_color, "#1b2233");
    const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const image = await createImageBitmap(await (await fetch(icon.src)).blob());
      return [icon.sizes, `${image.width}x${image.height}`, icon.purpose];
    })), manifest.icons);
    for (const [declared, drawn] of sizes) assert.equal(drawn, declared, "an icon of the size it says");
    assert.ok(sizes.some(([s, , p]) => s === "192x192" && p === "any") && sizes.some(([s, , p]) => s === "512x512" && p === "any") &&
      sizes.some(([s, , p]) => s === "512x512" && p === "maskable"), JSON.stringify(sizes));

    const files = await offlineReady(page, version);
    for (const name of ["brimly.js", "brimly.wasm", "brimly.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"])
      assert.ok(files.includes(`${name}?v=${version}`), `${name} is kept: ${files}`);
    assert.ok(files.includes("index.html"));

    // No network: the origin cuts every request off and the browser is offline.
    server.dark(true);
    await context.setOffline(true);
    await page.reload();
    await h.ready(page);
    await playTutorial(page);
    assert.equal(await page.evaluate(() => window.brimly.version), version);
    await page.screenshot({ path: path.join(shots, "web-offline.png") });

    // A new build on the server: the next visit online runs it, its worker keeps it alone, and
    // offline again it is the new build that plays, with files of its own version only.
    server.folder(second);
    server.dark(false);
    await context.setOffline(false);
    await page.reload();
    await h.ready(page);
    assert.equal(await page.evaluate(() => window.brimly.version), next);
    const replaced = await offlineReady(page, next);
    assert.ok(replaced.every((f) => f === "index.html" || f.endsWith("?v=" + next)), JSON.stringify(replaced));
    server.dark(true);
    await context.setOffline(true);
    await page.reload();
    await h.ready(page);
    assert.equal(await page.evaluate(() => window.brimly.version), next);
    await h.inGame(page);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    server.stop();
    fs.rmSync(first, { recursive: true, force: true });
    fs.rmSync(second, { recursive: true, force: true });
  }
});

check("an analytics event writes one small chunk of localStorage however long the log is", async (browser, url) => {
  const page = await h.open(browser, h.phone, url);
  await h.inGame(page);
  await countWrites(page);
  const seed = logOf(900 * 1024);
  await seedLogs(page, { "analytics.jsonl": seed });
  await page.evaluate(() => { window.storageWrites.length = 0; });
  for (const level of [2, 3, 4]) assert.equal((await h.sim(page, `level ${level}`)).ok, true);
  const writes = (await page.evaluate(() => window.storageWrites)).filter(([k]) => k.startsWith("brimly:analytics"));
  assert.ok(writes.length >= 3, `the three levels' events were stored: ${JSON.stringify(writes)}`);
  for (const [key, size] of writes) assert.ok(size <= kChunk, `${key}: ${size} characters for one event`);
  const kv = await storage(page);
  const file = await page.evaluate(() => FS.readFile("/data/analytics.jsonl", { encoding: "utf8" }));
  assert.ok(file.startsWith(seed), "the log goes on from what was stored");
  assert.equal(stored(kv, "analytics.jsonl"), file, "localStorage holds the log as it stands");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

check("the analytics log rolls over at 1 MB to two logs at most in localStorage", async (browser, url) => {
  const page = await h.open(browser, h.phone, url);
  await h.inGame(page);
  const seed = logOf(1024 * 1024 - 60);
  await seedLogs(page, { "analytics.jsonl": seed, "analytics.jsonl.1": logOf(500 * 1024) });
  for (const level of [2, 3]) assert.equal((await h.sim(page, `level ${level}`)).ok, true);
  const kv = await storage(page);
  const older = stored(kv, "analytics.jsonl.1");
  const current = stored(kv, "analytics.jsonl");
  assert.ok(older.startsWith(seed) && older.length <= 1024 * 1024, `the full log moved to analytics.jsonl.1 (${older.length})`);
  assert.ok(current.length > 0 && current.length < 4096 && current.includes('"name":"play_level"'), `a new log began: ${current}`);
  const logs = new Set(Object.keys(kv).filter((k) => k.startsWith("brimly:analytics")).map((k) => k.replace(/#\d+$/, "")));
  assert.deepEqual([...logs].sort(), ["brimly:analytics.jsonl", "brimly:analytics.jsonl.1"]);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

check("a full localStorage costs the oldest analytics and one line, never the progress", async (browser, url) => {
  const page = await h.open(browser, h.phone, url);
  await h.inGame(page);
  const lines = [];
  page.on("console", (m) => { if (/^storage: /.test(m.text())) lines.push(m.text()); });
  // The store is full: no write may take it past what it holds now, less a little.
  await page.context().addInitScript(() => {
    const set = Storage.prototype.setItem;
    const used = (s) => Object.keys(s).reduce((n, k) => n + k.length + s.getItem(k).length, 0);
    Storage.prototype.setItem = function (k, v) {
      const limit = Number(sessionStorage.getItem("limit") || Infinity);
      if (this === localStorage && used(this) - (this.getItem(k) || "").length + String(v).length > limit)
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return set.call(this, k, v);
    };
  });
  await seedLogs(page, { "analytics.jsonl": logOf(600 * 1024), "analytics.jsonl.1": logOf(1000 * 1024) });
  await page.evaluate(() => {
    const used = Object.keys(localStorage).reduce((n, k) => n + k.length + localStorage.getItem(k).length, 0);
    sessionStorage.setItem("limit", String(used - 2000));
  });
  for (const level of [2, 3]) assert.equal((await h.sim(page, `level ${level}`)).ok, true);
  assert.equal(record(await storage(page)).CurrentLevel, 3, "the progress is in localStorage");
  assert.equal(lines.length, 1, `one line: ${JSON.stringify(lines)}`);
  assert.match(lines[0], /localStorage is full; dropping the oldest analytics to keep/);
  const kv = await storage(page);
  assert.equal(stored(kv, "analytics.jsonl.1"), undefined, "the rolled-over log made room first");
  await page.reload();
  await h.ready(page);
  assert.equal((await h.inGame(page)).level, 3, "the progress survives a reload");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// Each tube as `where` answers it lies on the canvas with a margin, clear of the bars' band.
async function checkTubes(page, what) {
  const size = await page.evaluate(() => { const c = document.getElementById("canvas"); return [c.width, c.height]; });
  const n = (await h.sim(page, "state")).tubes.length;
  const margin = 0.01 * Math.min(size[0], size[1]);
  for (let i = 0; i < n; i++) {
    const b = await h.sim(page, `where ${i}`);
    assert.ok(b.left >= margin && b.bottom >= margin && b.right <= size[0] - margin && b.top <= size[1] - margin,
      `${what}: tube ${i} at ${JSON.stringify(b)} is not on the ${size[0]}x${size[1]} canvas with a margin`);
  }
}

for (const [name, device] of [["a phone", h.phone], ["a phone held sideways", h.landscapePhone]]) {
  check(`the board fits ${name}, at rest, lifted and pouring, and a popup dims it dark navy`, async (browser, url) => {
    const page = await h.open(browser, device, url);
    await h.inGame(page);
    for (const [level, add] of [[2, false], [4, true], [254, false]]) {
      assert.equal((await h.sim(page, `level ${level}`)).ok, true);
      await h.waitFor(page, `level ${level + 1}`, (s) => s.level === level && s.canAction && s.busy.every((b) => !b));
      // Entering level 255, a multiple of 15, opens the rating prompt; the player puts it off.
      if ((level + 1) % 15 === 0) {
        await h.waitFor(page, "the rating prompt", (s) => (s.popups || []).includes("RatePopup"));
        assert.equal((await h.sim(page, "press rate-later")).ok, true);
      }
      if (add) {
        assert.equal((await h.sim(page, "ads auto on")).ok, true);
        assert.equal((await h.sim(page, "press add-tube")).ok, true);
        await h.sim(page, "wait 0.5");
      }
      await checkTubes(page, `level ${level + 1} at rest`);
      await h.sim(page, "tap 0");
      await h.sim(page, "settle");
      await checkTubes(page, `level ${level + 1}, tube 0 lifted`);
      await h.sim(page, "tap 0");
      await h.sim(page, "settle");
    }
    // Level 3: tube 0 pours into the empty tube 4 at the right end, then the right end back into
    // the left one's neighbourhood; sampled every 0.1 s of game time.
    assert.equal((await h.sim(page, "level 2")).ok, true);
    await h.waitFor(page, "level 3", (s) => s.level === 2 && s.canAction);
    await h.sim(page, "tap 0");
    await h.sim(page, "tap 4");
    for (let k = 0; k < 15; k++) {
      await h.sim(page, "wait 0.1");
      await checkTubes(page, `level 3, pouring, ${(k + 1) / 10} s`);
    }
    await h.sim(page, "settle");
    await page.screenshot({ path: path.join(shots, `web-fit-${device.viewport.width}x${device.viewport.height}.png`) });

    // The settings popup over the board: the backdrop beside the card is the board's colour
    // under the dark navy mask, as the desktop draws it (never a red wash).
    const probes = [{ x: 8, y: device.viewport.height * 0.5 }, { x: device.viewport.width - 8, y: device.viewport.height * 0.3 }];
    const before = await h.pixels(page, probes);
    assert.equal((await h.sim(page, "press settings")).ok, true);
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(shots, `web-popup-${device.viewport.width}x${device.viewport.height}.png`) });
    const after = await h.pixels(page, probes);
    // The mask's colour and alpha (GamePopups::kMaskColor).
    const mask = [0.02 * 255, 0.02 * 255, 0.08 * 255], alpha = 0.62;
    for (let i = 0; i < probes.length; i++)
      for (let c = 0; c < 3; c++)
        assert.ok(Math.abs(after[i][c] - (before[i][c] * (1 - alpha) + mask[c] * alpha)) <= 6,
          `probe ${i}: ${JSON.stringify(before[i])} under the mask became ${JSON.stringify(after[i])}, not the desktop's dark navy`);

    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

// A phone turned on a level at rest: the frame the turn brings is the whole new screen (bars,
// board), as a later full redraw draws it, with nothing else asked of the page. A sim command
// redraws everything, so none is sent between the turn and the first picture.
check("a phone turned on a level at rest draws the whole turned screen at once", async (browser, url) => {
  const page = await h.open(browser, h.phone, url);
  await h.inGame(page);
  assert.equal((await h.sim(page, "level 3")).ok, true);
  await h.waitFor(page, "level 4 at rest", (s) => s.level === 3 && s.canAction && s.busy.every((b) => !b));
  await page.waitForTimeout(500);
  const { width, height } = h.phone.viewport;
  await page.setViewportSize({ width: height, height: width });
  await page.waitForTimeout(1000);
  const grid = [];
  for (let i = 1; i < 12; i++) for (let j = 1; j < 6; j++) grid.push({ x: (height * i) / 12, y: (width * j) / 6 });
  grid.push({ x: height / 2, y: width - 12 }, { x: height / 2, y: 12 });
  const turned = await h.pixels(page, grid);
  await page.screenshot({ path: path.join(shots, "web-turned-at-rest.png") });
  await h.sim(page, "state");
  await page.waitForTimeout(500);
  const redrawn = await h.pixels(page, grid);
  for (let k = 0; k < grid.length; k++)
    assert.ok(turned[k].every((c, i) => Math.abs(c - redrawn[k][i]) <= 8),
      `at ${JSON.stringify(grid[k])} the turned screen showed ${JSON.stringify(turned[k])}, a full redraw ${JSON.stringify(redrawn[k])}`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// BRIMLY_WEB_CHECK=words runs only the checks whose names hold them (a quicker loop).
const run = checks.filter((c) => !process.env.BRIMLY_WEB_CHECK || c.name.includes(process.env.BRIMLY_WEB_CHECK));
if (run.length === 0) {
  console.log(`web e2e: FAILED: no check is named with "${process.env.BRIMLY_WEB_CHECK}"`);
  process.exit(1);
}
const server = await h.serve();
const browser = await h.launch();
let failed = 0;
try {
  for (const { name, body } of run) {
    try {
      await body(browser, server.url);
      console.log(`web e2e: ok: ${name}`);
    } catch (e) {
      failed++;
      console.log(`web e2e: FAILED: ${name}: ${e.message.replace(/\s+/g, " ")}`);
    }
  }
} finally {
  await browser.close();
  server.stop();
}
console.log(`web e2e: ${run.length - failed} of ${run.length} passed (screenshots in ${shots})`);
process.exit(failed ? 1 : 0);
