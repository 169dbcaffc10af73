// Plays the web build in Debian's Chromium, headless, as a phone would: the
// page loads without console errors, the splash gives way to the front
// screen, touches reach the game, the canvas keeps its 2:3 shape, the save
// survives a reload, a second tab on the same storage shows a card and takes
// the game over only when asked, storage that is switched off is announced, links open in
// new tabs, once loaded the game starts offline, and a play recorded with
// ?record downloads from the page's link and replays natively to the frame
// the page showed.
//
//   node browser_test.mjs <site folder> [<screenshot folder>]
//   QUILLON_BINARY   the native quillon that replays the recording
//
// The game answers questions through Module.quillonState() (room, frame, a
// few saved values, the touches and every instance with its box), so the test
// finds buttons where the hub's layout puts them instead of guessing pixels.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { downloadRecording, replayNatively } from "./page_recording.mjs";

const site = path.resolve(process.argv[2] || "");
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`usage: node browser_test.mjs <site folder with index.html> [<screenshot folder>]`);
  process.exit(2);
}

const splashSeconds = 10;  // 300 frames at 30 a second
const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36",
};
const tablet = { ...phone, viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 };
const phoneOnItsSide = { ...phone, viewport: { width: 844, height: 390 } };

// A static server for the site, on a free port of 127.0.0.1.
function serve(folder) {
  const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
  };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(folder, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Every console error and uncaught exception of a page, for the "no errors" checks.
function watchErrors(page) {
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  return errors;
}

const state = (page) => page.evaluate(() => Module.quillonState());

async function waitFor(page, test, argument, seconds) {
  await page.waitForFunction(test, argument, { timeout: seconds * 1000, polling: 100 });
}

const started = (page, seconds = 30) => waitFor(page, () => document.body.classList.contains("started"), null, seconds);

const inRoom = (page, room, seconds) =>
  waitFor(page, (name) => window.Module && Module.quillonState && Module.quillonState().room === name, room, seconds);

async function frontScreen(page) {
  await started(page);
  await inRoom(page, "main", splashSeconds + 20);
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// Where a point of the 640 x 960 room lies on the page.
async function pagePoint(page, x, y) {
  const box = await canvasBox(page);
  return { x: box.left + (x * box.width) / 640, y: box.top + (y * box.height) / 960 };
}

async function find(page, kind) {
  const found = (await state(page)).instances.find((instance) => instance.kind === kind);
  if (!found) throw new Error(`no ${kind} in the room`);
  return found;
}

async function tapKind(page, kind) {
  const target = await find(page, kind);
  const point = await pagePoint(page, (target.left + target.right) / 2, (target.top + target.bottom) / 2);
  await page.touchscreen.tap(point.x, point.y);
}

const gameScript = (page) =>
  page.evaluate(() => [...document.scripts].map((script) => script.src).find((src) => /quillon[^/]*\.js$/.test(src)));

async function screenshot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

function near(actual, wanted, tolerance, what) {
  expect(Math.abs(actual - wanted) <= tolerance, `${what}: ${actual}, wanted ${wanted} ± ${tolerance}`);
}

async function checkLetterbox(page, viewport, what) {
  const box = await canvasBox(page);
  near(box.width / box.height, 2 / 3, 0.005, `${what}: canvas aspect`);
  const fills = Math.abs(box.width - viewport.width) < 1 || Math.abs(box.height - viewport.height) < 1;
  expect(fills, `${what}: the canvas ${box.width} x ${box.height} touches no edge of ${viewport.width} x ${viewport.height}`);
  near(box.left * 2 + box.width, viewport.width, 1, `${what}: centred across`);
  near(box.top * 2 + box.height, viewport.height, 1, `${what}: centred down`);
  const scrolls = await page.evaluate(() => {
    const e = document.scrollingElement;
    return e.scrollHeight > window.innerHeight + 1 || e.scrollWidth > window.innerWidth + 1;
  });
  expect(!scrolls, `${what}: the page scrolls`);
}

const checks = [];
const check = (name, body) => checks.push({ name, body });

let url = "";
let browser = null;

async function newPage(device, setup) {
  const context = await browser.newContext(device);
  if (setup) await context.addInitScript(setup);
  const page = await context.newPage();
  return { context, page, errors: watchErrors(page) };
}

check("a phone plays: splash, front screen, a tap on play opens the girl's stats screen", async () => {
  const { context, page, errors } = await newPage(phone);
  const start = Date.now();
  await page.goto(url);
  await started(page);
  const memory = await page.evaluate(() => Module.HEAPU8.length / (1024 * 1024));
  console.log(`    the game started ${((Date.now() - start) / 1000).toFixed(1)} s after the page was asked for, in ${memory} MB of wasm memory`);
  expect((await state(page)).room === "splash", "the game does not begin with the splash");
  expect((await gameScript(page)).endsWith("/quillon-simd.js"), `a browser with wasm SIMD got ${await gameScript(page)}`);
  await checkLetterbox(page, phone.viewport, "phone");
  expect(await page.locator("#record-link").isHidden(), "the recording link shows on a page that does not record");
  await page.waitForTimeout(1500);
  await screenshot(page, "web-phone-splash.png");

  await inRoom(page, "main", splashSeconds + 20);
  await page.waitForTimeout(1500);
  await screenshot(page, "web-phone-front.png");
  const bars = await page.evaluate(() => {
    const mean = (y) => {
      const row = document.getElementById("canvas").getContext("2d").getImageData(0, y, 640, 1).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < row.length; i += 4) for (let c = 0; c < 3; ++c) sum[c] += row[i + c];
      return sum.map((v) => Math.floor(v / 640));
    };
    const style = getComputedStyle(document.documentElement);
    const hex = (name) => style.getPropertyValue(name).trim().match(/[0-9a-f]{2}/gi).map((h) => parseInt(h, 16));
    return { top: [hex("--bar-top"), mean(0)], bottom: [hex("--bar-bottom"), mean(959)] };
  });
  for (const [edge, [bar, picture]] of Object.entries(bars))
    expect(bar.every((c, i) => Math.abs(c - picture[i]) <= 1), `the ${edge} bar is ${bar}, the picture's edge ${picture}`);

  await tapKind(page, "play_button");
  await waitFor(page, () => Module.quillonState().instances.some((i) => i.kind === "stat_mats"), null, 5);
  // The panel slides in over about a third of a second; wait until it has arrived.
  await waitFor(page, () => {
    const mat = Module.quillonState().instances.find((i) => i.kind === "stat_mats");
    return mat && Math.abs(mat.x - (mat.xstart - 640)) < 1;
  }, null, 5);
  const opened = await state(page);
  expect(opened.chosen_char === 0, `the stats screen is of character ${opened.chosen_char}, not the girl`);
  await page.waitForTimeout(500);
  await screenshot(page, "web-phone-stats.png");

  // When the wasm memory grows its old buffer goes away: the picture must follow to the new one.
  const grown = await page.evaluate(async () => {
    const before = Module.HEAPU8.length;
    Module._malloc(before);
    await new Promise((resolve) => setTimeout(resolve, 300));
    return { before, after: Module.HEAPU8.length, follows: Module.quillonFrame.image.data.buffer === Module.HEAPU8.buffer };
  });
  expect(grown.after > grown.before, `the memory did not grow (${grown.before} bytes)`);
  expect(grown.follows, "after the memory grew the canvas still shows the old buffer");
  expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
  await context.close();
});

// From the front screen into the jump rope as a player goes: the girl's stats
// screen, the selector's first page, play, and the loader's 30 frames.
async function intoJumpRope(page) {
  await inRoom(page, "main", splashSeconds + 60);
  await tapKind(page, "play_button");
  await waitFor(page, () => {
    const mat = Module.quillonState().instances.find((i) => i.kind === "stat_mats");
    return mat && Math.abs(mat.x - (mat.xstart - 640)) < 1;
  }, null, 20);
  const buttons = (await state(page)).instances.filter((i) => i.kind === "bottom_button");
  const selector = buttons.reduce((a, b) => (a.x < b.x ? a : b));
  const point = await pagePoint(page, selector.x, selector.y);
  await page.touchscreen.tap(point.x, point.y);
  await waitFor(page, () => Module.quillonState().instances.some((i) => i.kind === "play_minigame"), null, 20);
  await page.waitForTimeout(1000);
  await tapKind(page, "play_minigame");
  await inRoom(page, "loader", 20);
  await inRoom(page, "Jump_Rope", 20);
}

// Into the jump rope and through one play to its results: the rope comes
// down on a girl who does not jump, and the results open five frames later.
async function throughOnePlay(page) {
  await intoJumpRope(page);
  await page.waitForTimeout(1200);
  const point = await pagePoint(page, 320, 770);
  await page.touchscreen.tap(point.x, point.y);
  await waitFor(page, () => Module.quillonState().instances.some((i) => i.kind === "results"), null, 60);
  // The results count and their buttons pop in.
  await page.waitForTimeout(3000);
}

// The splash shows as soon as the game runs, and its pictures are all the
// game makes first: the hub's pictures, text and the sounds are made in slices
// between the splash's frames, a mini-game's in the loader's, so that no
// refresh of any room (a room's first included, and the one where a play's
// results open) takes long, also on a phone four times slower than this machine.
// The figures are printed, not checked: they are the machine's as much as the game's.
check("the first frame comes at once; each room's longest refresh and busy time, also 4 times slower", async () => {
  const report = [];
  const rooms = [["splash", "the splash"], ["main", "the hub"], ["loader", "the loader"],
                 ["Jump_Rope", "the jump rope"], ["results", "the results"]];
  for (const rate of [1, 4]) {
    const { context, page, errors } = await newPage(phone);
    const cdp = await context.newCDPSession(page);
    if (rate > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    const start = Date.now();
    await page.goto(url);
    await started(page, 60);
    const first = (Date.now() - start) / 1000;
    await throughOnePlay(page);
    const now = await state(page);
    const times = now.refresh_ms;
    const goal = rate > 1 ? 1.5 : 0.5;
    const longest = Math.max(...rooms.map(([room]) => times[room].longest));
    report.push(
      `    CPU ${rate === 1 ? "as it is" : `${rate} times slower`}: the first frame ${first.toFixed(2)} s after the ` +
        `page was asked for (goal ${goal} s: ${first <= goal ? "met" : "missed"}); the longest refresh ` +
        `${longest.toFixed(1)} ms (goal 12 ms: ${longest <= 12 ? "met" : "missed"}); the results' first frame ` +
        `${times.results.entering.toFixed(1)} ms; made on the spot, not ahead: ${now.pictures_made_on_the_spot} ` +
        `pictures, ${now.sounds_made_on_the_spot} sounds`);
    if (rate > 1) {
      report.push("      the longest refreshes, and where their time went (frames, present, making):");
      for (const r of now.long_refreshes.slice(0, 8)) {
        const steps = r.steps.map((step) => `${step.label || "?"} ${step.ms.toFixed(1)}`).join(", ");
        report.push(`        ${r.ms.toFixed(1).padStart(5)} ms in ${r.scene} at frame ${r.frame}: ${r.frames} frames ` +
                    `${r.frames_ms.toFixed(1)}, present ${r.present_ms.toFixed(1)}, making ${r.work_ms.toFixed(1)}` +
                    (steps ? ` (${steps})` : ""));
      }
    }
    if (rate > 1) {
      const all = Object.entries(now.longest_steps).sort((a, b) => b[1] - a[1]);
      const list = (entries) => entries.map(([label, ms]) => `${label} ${ms.toFixed(1)}`).join(", ");
      report.push(`      the longest steps of making: ${list(all.filter(([l]) => !l.startsWith("frames in ")).slice(0, 12))}`);
      report.push(`      the longest frames with their present: ${list(all.filter(([l]) => l.startsWith("frames in ")))}`);
    }
    for (const [room, name] of rooms) {
      const t = times[room];
      report.push(
        `      ${(name + ":").padEnd(15)} longest ${t.longest.toFixed(1).padStart(5)} ms, ` +
          `first second ${t.first_second.toFixed(1).padStart(5)} ms, first frame ${t.entering.toFixed(1).padStart(5)} ms, ` +
          `busy ${t.busy.toFixed(2).padStart(5)} ms a refresh over ${t.refreshes}`);
    }
    expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
    await context.close();
  }
  for (const line of report) console.log(line);
});

check("touches reach the room with sub-pixel precision, for two fingers", async () => {
  const { context, page } = await newPage(phone);
  await page.goto(url);
  await started(page);
  const box = await canvasBox(page);
  const at = { x: box.left + 101.37, y: box.top + 433.61 };
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const first = { x: at.x, y: at.y, id: 1 };
  const second = { x: at.x + 150.5, y: at.y + 60.25, id: 2 };
  await touch("touchStart", [first]);
  await touch("touchStart", [first, second]);
  await waitFor(page, () => Module.quillonState().fingers.every((f) => f.held), null, 2);
  const held = await state(page);
  const room = (p) => ({ x: ((p.x - box.left) * 640) / box.width, y: ((p.y - box.top) * 960) / box.height });
  for (const [finger, point] of [[0, first], [1, second]]) {
    const wanted = room(point);
    near(held.fingers[finger].x, wanted.x, 0.05, `finger ${finger} x`);
    near(held.fingers[finger].y, wanted.y, 0.05, `finger ${finger} y`);
  }
  await touch("touchEnd", []);
  await waitFor(page, () => Module.quillonState().fingers.every((f) => !f.held), null, 2);
  await context.close();
});

check("on a computer the mouse is finger 0, the game fills the height and no rotate hint shows", async () => {
  const computer = { viewport: { width: 1280, height: 800 } };
  const { context, page } = await newPage(computer);
  await page.goto(url);
  await started(page);
  await checkLetterbox(page, computer.viewport, "computer");
  expect(await page.locator("#rotate-hint").isHidden(), "a computer's wide window is told to rotate");
  const box = await canvasBox(page);
  const at = { x: box.left + 200.5, y: box.top + 300.25 };
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await waitFor(page, () => Module.quillonState().fingers[0].held, null, 2);
  const held = await state(page);
  near(held.fingers[0].x, ((at.x - box.left) * 640) / box.width, 0.05, "mouse x");
  near(held.fingers[0].y, ((at.y - box.top) * 960) / box.height, 0.05, "mouse y");
  await page.mouse.up();
  await waitFor(page, () => !Module.quillonState().fingers[0].held, null, 2);
  await context.close();
});

check("sound starts at the first touch and the mixer is pulled", async () => {
  const { context, page } = await newPage(phone);
  await page.goto(url);
  await started(page);
  const box = await canvasBox(page);
  await page.touchscreen.tap(box.left + 5, box.top + 5);
  await waitFor(page, () => Module.quillonAudio && Module.quillonAudio.state === "running", null, 5);
  const before = await page.evaluate(() => Module.quillonAudioFrames);
  await page.waitForTimeout(600);
  const after = await page.evaluate(() => Module.quillonAudioFrames);
  expect(after - before > 44100 * 0.3, `the mixer gave only ${after - before} frames in 0.6 s`);
  await context.close();
});

check("a bought character is still bought after a reload", async () => {
  // A player with 300 coins, written before the game first starts (and only then: the tab's
  // session storage remembers it across the reload).
  const seed = () => {
    if (sessionStorage.getItem("seeded")) return;
    localStorage.setItem("quillon.ini", "[sec1]\ncoins=300\n");
    sessionStorage.setItem("seeded", "1");
  };
  const { context, page, errors } = await newPage(phone, seed);
  await page.goto(url);
  await frontScreen(page);
  let now = await state(page);
  expect(now.coins === 300 && now.char2_got === 0, `read ${now.coins} coins, char2_got ${now.char2_got} from storage`);
  await tapKind(page, "buy_char2");
  await waitFor(page, () => Module.quillonState().char2_got === 1, null, 5);
  const stored = await page.evaluate(() => localStorage.getItem("quillon.ini"));
  expect(/\[sec1\][^[]*char2=1/.test(stored) && /coins=0\n/.test(stored), `stored text:\n${stored}`);

  await page.reload();
  await frontScreen(page);
  now = await state(page);
  expect(now.char2_got === 1 && now.coins === 0, `after the reload: char2_got ${now.char2_got}, ${now.coins} coins`);
  expect(!now.instances.some((i) => i.kind === "prop_character_cost1"), "the bought character still has its price tag");
  expect((await page.evaluate(() => Module.quillonSaveText())).includes("char2=1"), "the game's copy lost the purchase");
  expect(await page.locator("#unsaved-note").isHidden(), "the unsaved note shows although storage works");
  expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
  await context.close();
});

// Two tabs of one browser: the first plays and buys, the second shows the card, its
// "Play here" moves the game with the purchase, and a purchase there comes back with
// the game to the first. `setup` runs in both before the page's own script.
async function twoTabs(setup) {
  // 650 coins, written before the first tab first starts; both tabs share the context's storage.
  const seed = () => {
    if (localStorage.getItem("seeded")) return;
    localStorage.setItem("quillon.ini", "[sec1]\ncoins=650\n");
    localStorage.setItem("seeded", "1");
  };
  const context = await browser.newContext(phone);
  await context.addInitScript(seed);
  if (setup) await context.addInitScript(setup);
  const first = await context.newPage();
  const firstErrors = watchErrors(first);
  await first.goto(url);
  await frontScreen(first);
  expect((await state(first)).owns_save === 1, "the only tab does not keep the save");
  if (setup) expect(await first.evaluate(() => navigator.locks === undefined), "the tab still has Web Locks");
  await tapKind(first, "buy_char2");
  await waitFor(first, () => Module.quillonState().char2_got === 1, null, 5);

  const second = await context.newPage();
  const secondErrors = watchErrors(second);
  await second.goto(url);
  const card = second.locator("#other-tab");
  await card.waitFor({ state: "visible", timeout: 10000 });
  expect((await card.textContent()).includes("Quillon is open in another tab"), `the card says: ${await card.textContent()}`);
  expect(await second.evaluate(() => !document.body.classList.contains("started")), "the second tab started a game too");
  await screenshot(second, "web-phone-other-tab.png");
  // A tab behind another gets no refreshes: each is brought to the front to be watched.
  await first.bringToFront();
  const before = (await state(first)).frame;
  await first.waitForTimeout(500);
  expect((await state(first)).frame > before, "the first tab stopped while the second only showed its card");

  await second.bringToFront();
  await second.locator("#play-here").tap();
  await first.locator("#other-tab").waitFor({ state: "visible", timeout: 5000 });
  expect(await first.evaluate(() => Module.quillonOwnsSave === false), "the first tab still thinks it keeps the save");
  await first.bringToFront();
  const stopped = (await state(first)).frame;
  await first.waitForTimeout(500);
  expect((await state(first)).frame === stopped, "the first tab ran frames after it lost the game");
  await first.locator("#other-tab-text").tap();  // a touch that would wake the sound
  await first.waitForTimeout(300);
  expect(await first.evaluate(() => !Module.quillonAudio || Module.quillonAudio.state !== "running"),
         "the first tab's sound still plays");
  await second.bringToFront();
  await frontScreen(second);
  let now = await state(second);
  expect(now.owns_save === 1, "the tab that took over does not keep the save");
  expect(now.char2_got === 1 && now.coins === 350, `the second tab read char2_got ${now.char2_got}, ${now.coins} coins`);
  await tapKind(second, "buy_char3");
  await waitFor(second, () => Module.quillonState().char3_got === 1, null, 5);
  const stored = await second.evaluate(() => localStorage.getItem("quillon.ini"));
  expect(/char2=1/.test(stored) && /char3=1/.test(stored) && /coins=0\n/.test(stored), `stored text:\n${stored}`);

  // And back: the first tab reads what the second stored, its own old record is never written.
  await first.bringToFront();
  await first.locator("#play-here").tap();
  await second.locator("#other-tab").waitFor({ state: "visible", timeout: 5000 });
  await frontScreen(first);
  now = await state(first);
  expect(now.char2_got === 1 && now.char3_got === 1 && now.coins === 0,
         `back in the first tab: char2_got ${now.char2_got}, char3_got ${now.char3_got}, ${now.coins} coins`);
  expect((await first.evaluate(() => localStorage.getItem("quillon.ini"))).includes("char3=1"), "the second tab's purchase was written over");
  const errors = [...firstErrors, ...secondErrors];
  expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
  await context.close();
}

check('two tabs on one storage: the second shows "Quillon is open in another tab", "Play here" moves the game', () =>
  twoTabs(null));

check("the same without Web Locks, through a BroadcastChannel", () =>
  twoTabs(() => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined, configurable: true })));

check('with storage switched off the game still starts and says "progress will not be saved"', async () => {
  const blocked = () => {
    Object.defineProperty(window, "localStorage", {
      get() {
        throw new DOMException("The user denied storage", "SecurityError");
      },
    });
  };
  const { context, page, errors } = await newPage(phone, blocked);
  await page.goto(url);
  await started(page);
  const note = page.locator("#unsaved-note");
  expect(await note.isVisible(), "no note about the save");
  expect((await note.textContent()).includes("progress will not be saved"), `the note says: ${await note.textContent()}`);
  await screenshot(page, "web-phone-unsaved.png");
  expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
  await context.close();
});

check("links open in a new tab, https only, at once after a touch or at the next one", async () => {
  const { context, page } = await newPage(phone);
  await page.goto(url);
  await started(page);
  const box = await canvasBox(page);
  const store = "https://store.example.com/details?id=quillon";
  await context.route("https://store.example.com/**", (route) =>
    route.fulfill({ contentType: "text/html", body: "<p>the store</p>" }));
  const opened = [];
  context.on("page", (popup) => opened.push(popup));
  // Playwright's own evaluate counts as a gesture; the game asks from its frame, which does not.
  const cdp = await context.newCDPSession(page);
  const run = async (expression) =>
    (await cdp.send("Runtime.evaluate", { expression, userGesture: false, returnByValue: true })).result.value;
  const open = (address) => run(`Module.quillonOpenLink(${JSON.stringify(address)})`);

  await page.touchscreen.tap(box.left + 5, box.top + 5);
  await open(store);
  await context.waitForEvent("page", { timeout: 5000 });
  expect(opened.length === 1 && opened[0].url() === store, `right after a touch: ${opened.map((p) => p.url())}`);
  expect((await opened[0].evaluate(() => window.opener)) === null, "the new tab can reach back to the game");

  await page.waitForTimeout(5500);  // the touch's activation has run out
  expect((await run("navigator.userActivation.isActive")) === false, "the page still counts a gesture");
  await open("http://store.example.com/plain-http");
  await open(store + "&later");
  await page.waitForTimeout(300);
  expect(opened.length === 1, "a tab opened with no gesture to carry it");
  const popup = context.waitForEvent("page", { timeout: 5000 });
  await page.touchscreen.tap(box.left + 5, box.top + 5);
  const later = await popup;
  await page.waitForTimeout(300);
  expect(opened.length === 2 && later.url() === store + "&later", `after the next touch: ${opened.map((p) => p.url())}`);
  await context.close();
});

check("once loaded, the game starts again offline", async () => {
  const { context, page, errors } = await newPage(phone);
  await page.goto(url);
  await started(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
  });
  await context.setOffline(true);
  await page.reload();
  await started(page);
  expect((await state(page)).room === "splash", "offline, the game did not start");
  expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
  await context.close();
});

check("a browser without wasm SIMD plays the plain build", async () => {
  const { context, page, errors } = await newPage(phone, () => {
    WebAssembly.validate = () => false;
  });
  await page.goto(url);
  await started(page);
  expect((await gameScript(page)).endsWith("/quillon.js"), `without SIMD the page loaded ${await gameScript(page)}`);
  await page.waitForTimeout(1000);
  const now = await state(page);
  expect(now.room === "splash" && now.frame > 10, `the plain build is in ${now.room} at frame ${now.frame}`);
  expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
  await context.close();
});

check("a tablet letterboxes the game at 2:3 too", async () => {
  const { context, page } = await newPage(tablet);
  await page.goto(url);
  await started(page);
  await checkLetterbox(page, tablet.viewport, "tablet");
  await context.close();
});

check("a phone on its side is asked to turn upright", async () => {
  const { context, page } = await newPage(phoneOnItsSide);
  await page.goto(url);
  await started(page);
  expect(await page.locator("#rotate-hint").isVisible(), "no rotate hint in landscape");
  await screenshot(page, "web-phone-landscape.png");
  await page.setViewportSize(phone.viewport);
  expect(await page.locator("#rotate-hint").isHidden(), "the rotate hint stays in portrait");
  await context.close();
});

check("turning the phone on its side mid-play pauses the play, and it stays paused", async () => {
  const { context, page, errors } = await newPage(phone);
  await page.goto(url);
  await frontScreen(page);
  const tapRoom = async (x, y) => {
    const point = await pagePoint(page, x, y);
    await page.touchscreen.tap(point.x, point.y);
  };
  const has = async (kind) => (await state(page)).instances.some((instance) => instance.kind === kind);
  await tapKind(page, "play_button");
  await waitFor(page, () => {
    const mat = Module.quillonState().instances.find((i) => i.kind === "stat_mats");
    return mat && Math.abs(mat.x - (mat.xstart - 640)) < 1;
  }, null, 5);
  await tapRoom(102, 772);
  await waitFor(page, () => Module.quillonState().instances.some((i) => i.kind === "play_minigame"), null, 5);
  await page.waitForTimeout(300);
  await tapKind(page, "play_minigame");
  await inRoom(page, "Jump_Rope", 10);
  await page.waitForTimeout(1200);
  await tapRoom(320, 770);
  await waitFor(page, () => !Module.quillonState().instances.some((i) => i.kind === "countdown"), null, 10);
  expect(await has("ropes"), "the jump rope is not being played");
  await page.setViewportSize(phoneOnItsSide.viewport);
  await page.waitForTimeout(500);
  expect(!(await has("ropes")), "turned on its side, the play went on under the rotate hint");
  await page.setViewportSize(phone.viewport);
  await page.waitForTimeout(500);
  expect(!(await has("ropes")) && !(await has("results")), "upright again, the play is not paused or is over");
  await tapRoom(576, 56);
  await page.waitForTimeout(300);
  expect(await has("ropes"), "the pause button does not resume the play");
  expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
  await context.close();
});

check("?record: the play downloads from a link below the game and replays natively to the frame shown", async () => {
  const binary = process.env.QUILLON_BINARY;
  expect(binary && fs.existsSync(binary), `QUILLON_BINARY must name the native quillon (it is "${binary || ""}")`);
  // A player with coins: the replay must start from the save the page had.
  const seed = () => {
    if (sessionStorage.getItem("seeded")) return;
    localStorage.setItem("quillon.ini", "[sec1]\ncoins=300\n");
    sessionStorage.setItem("seeded", "1");
  };
  const { context, page, errors } = await newPage(phone, seed);
  await page.goto(url + "?record");
  await frontScreen(page);
  const link = page.locator("#record-link");
  expect(await link.isVisible(), "a page opened with ?record shows no recording link");
  const box = await canvasBox(page);
  const under = await link.boundingBox();
  expect(under.y >= box.top + box.height - 0.5, `the link (top ${under.y}) lies over the game (bottom ${box.top + box.height})`);
  near(box.width / box.height, 2 / 3, 0.005, "recording: canvas aspect");
  await screenshot(page, "web-phone-recording.png");

  // Downloaded while the stats screen slides in, so that only the very frame matches.
  await tapKind(page, "play_button");
  await waitFor(page, () => Module.quillonState().instances.some((i) => i.kind === "stat_mats"), null, 5);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillon-recording-"));
  try {
    const shown = await downloadRecording(page, work);
    const text = shown.text;
    expect(text.startsWith("# quillon replay\n"), `the download starts with ${JSON.stringify(text.slice(0, 40))}`);
    expect(/^# save: coins=300$/m.test(text), `the recording's header lacks the save it started from:\n${text}`);
    expect(/^\d+ press 0 /m.test(text), `the recording holds no tap:\n${text}`);
    // The native replay stops where the page's state parts from its own.
    expect(/^# check 30 [0-9a-f]{16} /m.test(text), `the recording holds no check lines:\n${text}`);
    const replayed = replayNatively(binary, shown.file, work);
    console.log(`    recorded ${text.split("\n").filter((l) => /^\d/.test(l)).length} lines to frame ${shown.frame} ` +
                `in ${shown.room}; replayed natively: ${replayed.line}, hash ${replayed.hash}`);
    expect(replayed.line === `room=${shown.room} frame=${shown.frame}`, `the page showed ${shown.room} at frame ${shown.frame}`);
    expect(replayed.hash === shown.hash, `the page's frame hash ${shown.hash} is not the replay's ${replayed.hash}`);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  expect(errors.length === 0, `console errors: ${errors.join(" | ")}`);
  await context.close();
});

// QUILLON_BROWSER_CHECKS: run only the checks whose names hold this text.
const only = process.env.QUILLON_BROWSER_CHECKS || "";
const chosen = checks.filter((c) => c.name.includes(only));
if (chosen.length === 0) {
  console.error(`no browser check's name holds "${only}"`);
  process.exit(2);
}
const server = await serve(site);
url = `http://127.0.0.1:${server.address().port}/`;
browser = await chromium.launch({
  executablePath: process.env.QUILLON_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: [
    "--disable-gpu",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
  ],
});
let failed = 0;
for (const { name, body } of chosen) {
  const start = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}\n     ${String(error.message || error).split("\n").join("\n     ")}`);
  }
}
await browser.close();
server.close();
console.log(failed ? `${failed} of ${chosen.length} browser checks failed` : `all ${chosen.length} browser checks passed`);
process.exit(failed ? 1 : 0);
