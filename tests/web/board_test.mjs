// The world board in the browser, against a real board server that serves the
// page too (quillon-board serve, on a throwaway SQLite file): a player who
// says yes and plays the stepper to a new record finds their row and the rank
// the server gave on the board panel; a play made offline waits and goes when
// the page is back online; a player who says no sends nothing at all. The first
// player's page records (?record): the recording, with the board's answers in it
// and never the secret, replays natively to the frame the page showed.
//
//   node board_test.mjs <site folder> <quillon-board binary>
//   QUILLON_BINARY   the native quillon that replays the recording
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { spawn } from "node:child_process";
import { chromium } from "playwright-core";
import { downloadRecording, replayNatively } from "./page_recording.mjs";

const site = path.resolve(process.argv[2] || "");
const boardBinary = process.argv[3] ? path.resolve(process.argv[3]) : "";
if (!fs.existsSync(path.join(site, "index.html")) || !fs.existsSync(boardBinary)) {
  console.error("usage: node board_test.mjs <site folder> <quillon-board binary>");
  process.exit(2);
}
const quillonBinary = process.env.QUILLON_BINARY || "";
if (!fs.existsSync(quillonBinary)) {
  console.error(`QUILLON_BINARY must name the native quillon (it is "${quillonBinary}")`);
  process.exit(2);
}

const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};
const splashSeconds = 10;
// The first four mini-games at S open the stepper.
const stepperSave = "[global_char0]\n0=4\n1=4\n2=4\n3=4\n";

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The board server with its request log, on a SQLite file of its own.
async function startBoard(work) {
  const port = await freePort();
  const log = [];
  const child = spawn(boardBinary, ["serve", "--db", path.join(work, "board.sqlite"), "--port", String(port),
                                    "--host", "127.0.0.1", "--site", site, "--log"]);
  for (const stream of [child.stdout, child.stderr]) stream.on("data", (chunk) => log.push(String(chunk)));
  const origin = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(`${origin}/api/v1/health`)).ok) return { child, origin, log };
    } catch {}
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`the board server did not start:\n${log.join("")}`);
}

const state = (page) => page.evaluate(() => Module.quillonState());

async function waitFor(page, test, argument, seconds) {
  await page.waitForFunction(test, argument, { timeout: seconds * 1000, polling: 100 });
}

async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  });
  return { x: r.left + (x * r.width) / 640, y: r.top + (y * r.height) / 960 };
}

async function tapRoom(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
}

async function tapKind(page, kind) {
  const found = (await state(page)).instances.find((instance) => instance.kind === kind);
  if (!found) throw new Error(`no ${kind} in the room`);
  await tapRoom(page, (found.left + found.right) / 2, (found.top + found.bottom) / 2);
}

const has = (kind) => (wanted) => Module.quillonState().instances.some((i) => i.kind === wanted);

async function openPanel(page) {
  await tapKind(page, "leaderboard");
  await waitFor(page, (kind) => Module.quillonState().board.panel !== null, "board_panel", 5);
  await page.waitForTimeout(600);
}

async function closePanel(page) {
  await tapRoom(page, 320 + 262, 480 - 416);
  await waitFor(page, () => Module.quillonState().board.panel === null, null, 5);
}

// From the front screen to the stepper's results: the selector paged to the stepper,
// play, the lesson's got-it, and the pedals pressed in turn until the clock ends.
async function playStepper(page) {
  await tapKind(page, "play_button");
  await waitFor(page, () => {
    const mat = Module.quillonState().instances.find((i) => i.kind === "stat_mats");
    return mat && Math.abs(mat.x - (mat.xstart - 640)) < 1;
  }, null, 20);
  const buttons = (await state(page)).instances.filter((i) => i.kind === "bottom_button");
  const selector = buttons.reduce((a, b) => (a.x < b.x ? a : b));
  await tapRoom(page, selector.x, selector.y);
  await waitFor(page, has("play_minigame"), "play_minigame", 20);
  await page.waitForTimeout(800);
  for (let i = 0; i < 4; ++i) {
    await tapKind(page, "forward_minigame");
    await page.waitForTimeout(800);
  }
  await tapKind(page, "play_minigame");
  await waitFor(page, () => Module.quillonState().room === "Stepper", null, 30);
  await waitFor(page, has("instructions"), "instructions", 20);
  // The lesson's got-it, once the lesson has grown in.
  for (let i = 0; i < 20 && (await state(page)).instances.some((x) => x.kind === "instructions"); ++i) {
    await page.waitForTimeout(1000);
    await tapRoom(page, 320, 770);
  }
  for (let i = 0; i < 400 && !(await state(page)).instances.some((x) => x.kind === "results"); ++i) {
    await tapRoom(page, i % 2 === 0 ? 166 : 471, 860);
    await page.waitForTimeout(60);
  }
  await waitFor(page, has("results"), "results", 30);
}

async function goHome(page) {
  await waitFor(page, has("home_button"), "home_button", 30);
  await page.waitForTimeout(6000);  // the counts and the stamp
  await tapKind(page, "home_button");
  await waitFor(page, () => Module.quillonState().room === "main", null, 20);
  await page.waitForTimeout(3000);  // back on the stats screen
  // The front screen again, where the leaderboard button is.
  await tapKind(page, "back");
  await page.waitForTimeout(3000);
}

async function newPlayer(browser, origin, query = "") {
  const context = await browser.newContext(phone);
  await context.addInitScript((save) => {
    if (!localStorage.getItem("quillon.ini")) localStorage.setItem("quillon.ini", save);
  }, stepperSave);
  const page = await context.newPage();
  const sent = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && new URL(request.url()).pathname === "/api/v1/plays") sent.push(request);
  });
  await page.goto(origin + "/" + query);
  await waitFor(page, () => window.Module && Module.quillonState && Module.quillonState().room === "main", null,
                splashSeconds + 30);
  return { context, page, sent };
}

// Says yes or not now on the card the panel's first open shows.
async function answerCard(page, yes) {
  await openPanel(page);
  await waitFor(page, () => Module.quillonState().instances.some((i) => i.kind === "board_opt_in"), null, 5);
  await page.waitForTimeout(800);
  await tapRoom(page, 320 + (yes ? -112 : 112), 480 + 178);
  await waitFor(page, () => Module.quillonState().board.choice !== "unasked", null, 5);
  await page.waitForTimeout(600);
}

async function panelOnStepper(page) {
  await openPanel(page);
  for (let i = 0; i < 4; ++i) {
    await tapRoom(page, 320 + 212, 480 - 322);
    await page.waitForTimeout(300);
  }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillon-board-web-"));
const board = await startBoard(work);
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
let failed = false;
const check = async (name, body) => {
  const start = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed = true;
    console.log(`FAIL ${name}\n     ${String(error.stack || error).split("\n").join("\n     ")}`);
  }
};

try {
  await check("yes, a new record on the stepper: the panel shows the player's row with the server's rank, " +
              "and the page's recording replays natively without the secret", async () => {
    const { context, page, sent } = await newPlayer(browser, board.origin, "?record");
    await answerCard(page, true);
    await waitFor(page, () => Module.quillonState().board.joined, null, 10);
    await closePanel(page);
    await playStepper(page);
    await waitFor(page, () => Module.quillonState().board.results_line !== "", null, 20);
    const shown = (await state(page)).board.results_line;
    expect(sent.length === 1, `${sent.length} plays were sent`);
    // With its check lines, which the server's verifier holds the play to.
    expect(/^# check 30 /m.test(sent[0].postData() || ""), "the page sent its play without check lines");
    const answer = await (await sent[0].response()).json();
    expect(shown === `#${answer.rank} on the world board`, `the results say "${shown}", the board answered ${JSON.stringify(answer)}`);
    await goHome(page);
    await panelOnStepper(page);
    await waitFor(page, () => /^You: #/.test(Module.quillonState().board.panel.own_line), null, 10);
    const panel = (await state(page)).board.panel;
    expect(panel.title === "Stepper", `the panel shows ${panel.title}`);
    expect(panel.own_line === `You: #${answer.rank}, ${answer.value} points`, `own row "${panel.own_line}"`);
    const name = (await state(page)).board.name;
    expect(panel.rows.some((row) => row.includes(name)), `no row of ${name} in ${JSON.stringify(panel.rows)}`);
    const stored = await page.evaluate(() => localStorage.getItem("quillon-board") || "");
    const secret = (stored.match(/^secret (\S+)$/m) || [])[1];
    expect(secret, "the page keeps no secret under its own key");
    const hooks = JSON.stringify(await state(page)) + (await page.evaluate(() => Module.quillonSaveText()));
    expect(!hooks.includes(secret), "the page's debug hooks show the secret");
    expect(!board.log.join("").includes(secret), "the server's log holds the secret");
    expect(panel.subtitle === "", `the stepper's own page has the subtitle "${panel.subtitle}"`);

    // Taken on the page that shows the player's row: the replay draws it from the recorded answers alone.
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillon-board-recording-"));
    try {
      const shown = await downloadRecording(page, work);
      expect(/^# board: online$/m.test(shown.text), "the recording does not say the board was online");
      expect(/^\d+ board answer \d+ 20\d .*"secret":"replayed"/m.test(shown.text),
             "the recording holds no joining answer with a stand-in for the secret");
      expect(!shown.text.includes(secret), "the recording holds the secret");
      const replayed = replayNatively(quillonBinary, shown.file, work);
      const answers = shown.text.split("\n").filter((line) => / board answer /.test(line)).length;
      console.log(`    recorded ${answers} board answers to frame ${shown.frame} in ${shown.room}; ` +
                  `replayed natively: ${replayed.line}`);
      expect(replayed.line === `room=${shown.room} frame=${shown.frame}`, `the page showed ${shown.room} at frame ${shown.frame}`);
      expect(replayed.hash === shown.hash, `the page's frame hash ${shown.hash} is not the replay's ${replayed.hash}`);
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }

    // Past the last mini-game's page come the pro gear pages: the stepper's is the fifth.
    for (let i = 0; i < 6; ++i) {
      await tapRoom(page, 320 + 212, 480 - 322);
      await page.waitForTimeout(300);
    }
    const pro = (await state(page)).board.panel;
    expect(pro.title === "Stepper" && pro.subtitle === "Plays with pro gear",
           `a pro gear page shows "${pro.title}", "${pro.subtitle}"`);
    await context.close();
  });

  await check("offline first: the play waits, and the row comes once the page is back online", async () => {
    const { context, page, sent } = await newPlayer(browser, board.origin);
    await answerCard(page, true);
    await waitFor(page, () => Module.quillonState().board.joined, null, 10);
    await closePanel(page);
    await context.setOffline(true);
    await playStepper(page);
    await page.waitForTimeout(2000);
    expect((await state(page)).board.waiting === 1, "the play does not wait");
    expect(sent.every((request) => request.failure()), "a play got through while offline");
    await goHome(page);
    await openPanel(page);
    const offline = (await state(page)).board.panel.notes.join(" ");
    expect(offline === "Offline: your best plays go to the board when you are back", `offline, the panel says "${offline}"`);
    await closePanel(page);
    await context.setOffline(false);
    await waitFor(page, () => Module.quillonState().board.waiting === 0, null, 20);
    await panelOnStepper(page);
    await waitFor(page, () => /^You: #/.test(Module.quillonState().board.panel.own_line), null, 15);
    await context.close();
  });

  await check("not now: a new record sends nothing, and the server sees no play", async () => {
    const before = board.log.join("").split("\n").filter((line) => line.includes("/api/v1/plays")).length;
    const { context, page, sent } = await newPlayer(browser, board.origin);
    await answerCard(page, false);
    await closePanel(page);
    await playStepper(page);
    await page.waitForTimeout(3000);
    expect(sent.length === 0, `${sent.length} plays were sent`);
    const after = board.log.join("").split("\n").filter((line) => line.includes("/api/v1/plays")).length;
    expect(after === before, "the server's log shows a play");
    const stored = await page.evaluate(() => localStorage.getItem("quillon-board") || "");
    expect(!/^secret /m.test(stored) && !/^wait /m.test(stored), `the page keeps ${stored}`);
    await context.close();
  });
} finally {
  await browser.close();
  board.child.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
