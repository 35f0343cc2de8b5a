// The shipped page's weight in code: every script and wasm file of its folder together (the program, its
// worker, the page's own scripts), as stored and gzipped.
// Usage: node size.mjs PAGE_DIR
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { log, row } from './rows.mjs';

const [pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node size.mjs PAGE_DIR');
  process.exit(2);
}
// By their kind rather than their names, so that a script the page comes to serve is counted too.
const served = readdirSync(pageDir, { withFileTypes: true })
  .filter((entry) => entry.isFile() && /\.(m?js|wasm)$/.test(entry.name))
  .map((entry) => entry.name)
  .sort();
for (const needed of ['gromfpad.wasm', 'gromfpad.js']) {
  if (!served.includes(needed)) {
    console.error(`size.mjs: no ${needed} in ${pageDir} (make web builds it)`);
    process.exit(1);
  }
}
let plain = 0;
let gzipped = 0;
// Each file on its own, as a server sends it.
for (const name of served) {
  const bytes = readFileSync(join(pageDir, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  log(`size: ${name} ${bytes.length} bytes, ${packed} gzipped`);
  plain += bytes.length;
  gzipped += packed;
}
log(`size: ${served.length} files, ${plain} bytes, ${gzipped} gzipped`);
row('size plain', '-', plain, null, 'bytes');
row('size gzipped', '-', gzipped, null, 'bytes');
