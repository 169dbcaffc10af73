// What a phone downloads to play: every file of the page with one of the
// game's two builds (the SIMD one or the plain one, whichever its browser
// runs; the larger counts), gzipped as a web server would send them. The
// game's two fonts are inside the .wasm. Fails above the budget.
//   node transfer_size.mjs <site folder> [budget in bytes]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const site = process.argv[2];
const budget = Number(process.argv[3] || 1.5 * 1024 * 1024);
const builds = { plain: ["quillon.js", "quillon.wasm"], simd: ["quillon-simd.js", "quillon-simd.wasm"] };
const gzipped = {};
for (const name of fs.readdirSync(site).sort()) {
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile()) continue;
  const raw = fs.readFileSync(file);
  gzipped[name] = zlib.gzipSync(raw, { level: 9 }).length;
  console.log(`  ${name.padEnd(24)} ${String(raw.length).padStart(9)} bytes, ${String(gzipped[name]).padStart(9)} gzipped`);
}
const inBuilds = new Set(Object.values(builds).flat());
const shell = Object.keys(gzipped).filter((name) => !inBuilds.has(name)).reduce((sum, name) => sum + gzipped[name], 0);
const mb = (bytes) => (bytes / (1024 * 1024)).toFixed(2);
let worst = 0;
for (const [build, files] of Object.entries(builds)) {
  const total = shell + files.reduce((sum, name) => sum + (gzipped[name] ?? 0), 0);
  console.log(`transfer size with the ${build} build: ${total} bytes gzipped (${mb(total)} MB)`);
  worst = Math.max(worst, total);
}
console.log(`budget ${mb(budget)} MB: ${worst <= budget ? "met" : "exceeded"}`);
process.exit(worst <= budget ? 0 : 1);
