// Prints the frame hash of a PNG written by `quillon --screenshot`, the same
// FNV-1a over width, height and pixels as image_hash in
// src/platform/render/image.h. The PNG holds straight alpha and the
// framebuffer premultiplied alpha, which agree on opaque frames (every frame
// of the game); a frame with see-through pixels is reported instead.
//   node png_hash.mjs <file.png>
import fs from "node:fs";
import zlib from "node:zlib";

function decode(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 0;
  const parts = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const kind = data.toString("latin1", at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 6 && body[9] !== 2) || body[12] !== 0) throw new Error("only 8-bit RGB(A) PNGs");
      channels = body[9] === 6 ? 4 : 3;
    } else if (kind === "IDAT") parts.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const rgba = new Uint8Array(width * height * 4);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? row[i - channels] : 0, up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      const p = left + up - corner;
      const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
      const predictor = [0, left, up, (left + up) >> 1, pa <= pb && pa <= pc ? left : pb <= pc ? up : corner][filter];
      row[i] = (row[i] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let c = 0; c < 4; ++c) rgba[(y * width + x) * 4 + c] = c < channels ? row[x * channels + c] : 255;
    previous = row;
  }
  return { width, height, rgba };
}

const { width, height, rgba } = decode(process.argv[2]);
for (let i = 3; i < rgba.length; i += 4) {
  if (rgba[i] !== 255) {
    console.log("not opaque: no frame hash");
    process.exit(1);
  }
}
let hash = 0xcbf29ce484222325n;
const prime = 0x100000001b3n, mask = 0xffffffffffffffffn;
const add = (byte) => { hash = ((hash ^ BigInt(byte)) * prime) & mask; };
for (const word of [width, height]) for (let i = 0; i < 4; ++i) add((word >>> (8 * i)) & 255);
for (const byte of rgba) add(byte);
console.log(hash.toString(16).padStart(16, "0"));
