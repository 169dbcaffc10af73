// A play the page recorded with ?record, downloaded from its link at the frame on
// screen, and replayed by the native game: the browser test's and the board
// test's recordings go through here.
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));

// Saves the recording in `folder`. No game frame runs between the click and the copy of
// the frame, so the file ends at the frame on screen: its room, number and hash come back too.
export async function downloadRecording(page, folder) {
  const downloading = page.waitForEvent("download");
  const shown = await page.evaluate(() => {
    document.getElementById("record-link").click();
    window.shownAtClick = Module.quillonFrame.image.data.slice();
    const now = Module.quillonState();
    return { room: now.room, frame: now.frame };
  });
  const download = await downloading;
  const file = path.join(folder, download.suggestedFilename());
  await download.saveAs(file);
  // image_hash's FNV-1a over width, height and pixels, as png_hash.mjs takes it.
  const hash = await page.evaluate(() => {
    let hash = 0xcbf29ce484222325n;
    const prime = 0x100000001b3n, mask = 0xffffffffffffffffn;
    const add = (byte) => { hash = ((hash ^ BigInt(byte)) * prime) & mask; };
    for (const word of [640, 960]) for (let i = 0; i < 4; ++i) add((word >>> (8 * i)) & 255);
    for (const byte of window.shownAtClick) add(byte);
    return hash.toString(16).padStart(16, "0");
  });
  return { ...shown, hash, file, text: fs.readFileSync(file, "utf8") };
}

// `quillon --headless --input FILE`: the line it ends with and its last frame's hash.
// A replay that parts from the recording's check lines fails here.
export function replayNatively(binary, file, folder) {
  const png = path.join(folder, "replayed.png");
  const line = execFileSync(binary, ["--headless", "--input", file, "--screenshot", png]).toString().trim();
  const hash = execFileSync(process.execPath, [path.join(here, "png_hash.mjs"), png]).toString().trim();
  return { line, hash };
}
