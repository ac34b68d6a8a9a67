// The installed page's icons, drawn at build time: a glass tube of four coloured layers on the
// game's night blue, at the sizes phones ask for. Shapes are distance functions sampled four
// times a pixel, so edges are smooth at every size; the PNGs are written with node's zlib alone.
// Usage: node icons.mjs OUTDIR   (writes icon-192.png, icon-512.png, icon-maskable-512.png,
// apple-touch-icon.png)
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// ---- PNG ----

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// RGBA rows, 8 bits a channel, no interlace.
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;
  header[9] = 6;
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;  // no filter
    Buffer.from(rgba.buffer, y * size * 4, size * 4).copy(raw, y * (size * 4 + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// ---- shapes, in a unit square: x right, y down, 0..1 ----

function roundedBox(x, y, cx, cy, hw, hh, r) {
  const qx = Math.abs(x - cx) - hw + r, qy = Math.abs(y - cy) - hh + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}

// The game's colours for ids 0 to 3 (red, yellow, blue, green), top layer first.
const layers = [[0.30, 0.80, 0.40], [0.25, 0.55, 0.95], [0.98, 0.80, 0.20], [0.93, 0.28, 0.30]];
const night = [[0.106, 0.133, 0.2], [0.19, 0.2, 0.45]];  // the page's theme colour, then a violet

// The colour (r, g, b, a) at (x, y); `maskable` fills the whole square and keeps the tube inside
// the safe circle a launcher may cut out.
function shade(x, y, maskable) {
  const scale = maskable ? 0.72 : 1.0;
  const u = 0.5 + (x - 0.5) / scale, v = 0.5 + (y - 0.5) / scale;
  const t = Math.min(1, Math.max(0, y));
  const bg = night[0].map((c, i) => c + (night[1][i] - c) * t);
  const plate = maskable ? -1 : roundedBox(x, y, 0.5, 0.5, 0.5, 0.5, 0.22);
  // The glass: a tall box with a round bottom; the liquid fills its lower 80 %.
  const glass = roundedBox(u, v, 0.5, 0.52, 0.16, 0.36, 0.16);
  const inner = glass + 0.035;
  const rim = roundedBox(u, v, 0.5, 0.155, 0.2, 0.028, 0.028);
  return { bg, plate, glass, inner, rim, v, u };
}

function mix(a, b, k) {
  return a.map((c, i) => c + (b[i] - c) * k);
}

function pixel(x, y, maskable, px) {
  const s = shade(x, y, maskable);
  const cover = (d) => Math.min(1, Math.max(0, 0.5 - d / px));
  let rgb = s.bg;
  // Inside the glass: the layers from the bottom up, then the empty top.
  const level = (s.v - 0.3) / (0.88 - 0.3);  // 0 at the liquid's top, 1 at the glass's bottom
  if (level >= 0) {
    const k = Math.min(3, Math.floor(level * 4));
    rgb = mix(rgb, layers[k], cover(s.inner) * 0.97);
    // A soft shine down the left of the liquid.
    const shine = Math.abs(s.u - 0.42) < 0.03 ? 0.25 : 0;
    rgb = mix(rgb, [1, 1, 1], shine * cover(s.inner));
  } else {
    rgb = mix(rgb, [0.8, 0.9, 1], 0.12 * cover(s.inner));
  }
  // The glass wall and the rim, pale and bright.
  const wall = Math.max(s.glass, -s.inner);
  rgb = mix(rgb, [0.88, 0.94, 1], 0.85 * cover(wall));
  rgb = mix(rgb, [0.92, 0.96, 1], cover(s.rim));
  return [...rgb, maskable ? 1 : cover(s.plate)];
}

function draw(size, maskable) {
  const rgba = new Uint8Array(size * size * 4);
  const px = 1 / size;
  for (let j = 0; j < size; j++) {
    for (let i = 0; i < size; i++) {
      const sum = [0, 0, 0, 0];
      for (const [ox, oy] of [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]) {
        const c = pixel((i + ox) * px, (j + oy) * px, maskable, px);
        // Colours add weighted by their cover, so a half-covered edge does not darken.
        for (let k = 0; k < 3; k++) sum[k] += c[k] * c[3];
        sum[3] += c[3];
      }
      const o = (j * size + i) * 4;
      for (let k = 0; k < 3; k++) rgba[o + k] = Math.round(255 * (sum[3] > 0 ? sum[k] / sum[3] : 0));
      rgba[o + 3] = Math.round(255 * sum[3] / 4);
    }
  }
  return png(size, rgba);
}

const out = process.argv[2];
if (!out) {
  console.error("icons: usage: node icons.mjs OUTDIR");
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const icons = [
  ["icon-192.png", 192, false],
  ["icon-512.png", 512, false],
  ["icon-maskable-512.png", 512, true],
  ["apple-touch-icon.png", 180, true],
];
for (const [name, size, maskable] of icons) fs.writeFileSync(path.join(out, name), draw(size, maskable));
