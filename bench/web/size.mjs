// The shipped page's program's weight: gromfpad.wasm and gromfpad.js together, as stored and gzipped.
// Usage: node size.mjs PAGE_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { log, row } from './rows.mjs';

const [pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node size.mjs PAGE_DIR');
  process.exit(2);
}
let plain = 0;
let gzipped = 0;
// Each file on its own, as a server sends it.
for (const name of ['gromfpad.wasm', 'gromfpad.js']) {
  const bytes = readFileSync(join(pageDir, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  log(`size: ${name} ${bytes.length} bytes, ${packed} gzipped`);
  plain += bytes.length;
  gzipped += packed;
}
row('size plain', '-', plain, null, 'bytes');
row('size gzipped', '-', gzipped, null, 'bytes');
