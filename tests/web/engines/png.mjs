// A rectangle cut out of a PNG picture (8 bits a channel, grey, RGB or RGBA, not interlaced), for engines
// whose drivers picture only the whole page well.
import { deflateSync, inflateSync } from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// The part of PNG (a Buffer) at X, Y of WIDTH × HEIGHT pixels, as a new PNG.
export function cropPng(png, { x, y, width, height }) {
  let header = null;
  const compressed = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = data;
    if (type === 'IDAT') compressed.push(data);
    at += 12 + length;
  }
  const full = { width: header.readUInt32BE(0), height: header.readUInt32BE(4) };
  const [depth, colour, , , interlace] = header.subarray(8, 13);
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colour];
  if (depth !== 8 || !channels || interlace) throw new Error('cropPng: only 8-bit, non-interlaced pictures');
  const raw = inflateSync(Buffer.concat(compressed));
  const stride = full.width * channels;
  const pixels = Buffer.alloc(stride * full.height);
  // Undo each row's filter (none, sub, up, average, Paeth).
  for (let row = 0; row < full.height; row += 1) {
    const filter = raw[row * (stride + 1)];
    const line = raw.subarray(row * (stride + 1) + 1, (row + 1) * (stride + 1));
    for (let i = 0; i < stride; i += 1) {
      const a = i >= channels ? pixels[row * stride + i - channels] : 0;
      const b = row ? pixels[(row - 1) * stride + i] : 0;
      const c = row && i >= channels ? pixels[(row - 1) * stride + i - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[row * stride + i] = (line[i] + predicted) & 0xff;
    }
  }
  const left = Math.max(0, Math.round(x));
  const top = Math.max(0, Math.round(y));
  const w = Math.min(full.width - left, Math.round(width));
  const h = Math.min(full.height - top, Math.round(height));
  const out = Buffer.alloc(h * (w * channels + 1));
  for (let row = 0; row < h; row += 1) {
    pixels.copy(out, row * (w * channels + 1) + 1, (top + row) * stride + left * channels, (top + row) * stride + (left + w) * channels);
  }
  const newHeader = Buffer.from(header);
  newHeader.writeUInt32BE(w, 0);
  newHeader.writeUInt32BE(h, 4);
  return Buffer.concat([png.subarray(0, 8), chunk('IHDR', newHeader), chunk('IDAT', deflateSync(out)), chunk('IEND', Buffer.alloc(0))]);
}
