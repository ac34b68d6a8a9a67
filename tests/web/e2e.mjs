// The game in a real browser (headless Chromium through Playwright): the page loads, the
// tutorial level is played by taps on the canvas where the tubes are drawn, the win screen
// shows, and after a reload the progress is still there; a broken saved value is kept aside and
// the game starts afresh; a resting game asks for no frames and draws nothing; a mouse plays
// on a desktop page; a put-down tube vibrates and H asks for a hint.
// Usage: node tests/web/e2e.mjs [--shots DIR]   (run by tests/web/run)
import assert from "node:assert/strict";
import fs from "node:fs";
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
  for (const [name, text] of Object.entries(files)) assert.equal(saved["brimly:" + name], text, name);

  await page.reload();
  await h.ready(page);
  state = await h.inGame(page);
  assert.equal(state.level, 1, "the progress is kept after a reload");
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

check("the mouse plays on a desktop page, and Escape is the back key", async (browser, url) => {
  const page = await h.open(browser, h.desktop, url);
  await h.inGame(page);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(shots, "web-desktop.png") });
  await page.keyboard.press("Escape");
  // The game took it as the back key: the quit prompt's event is in the analytics log.
  await page.waitForFunction(() => (localStorage.getItem("brimly:analytics.jsonl") || "").includes('"name":"ShowPopupQuitApp"'),
    null, { timeout: 5000 });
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

const server = await h.serve();
const browser = await h.launch();
let failed = 0;
try {
  for (const { name, body } of checks) {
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
console.log(`web e2e: ${checks.length - failed} of ${checks.length} passed (screenshots in ${shots})`);
process.exit(failed ? 1 : 0);
