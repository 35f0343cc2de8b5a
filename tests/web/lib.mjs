// What the page's tests and benchmarks share: the page's folder served on 127.0.0.1, Debian's Chromium
// started headless, and the program's state read back from the page as a user sees it.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
};

// Serves FOLDER as any static server would; resolves to { url, close }.
export async function serve(folder) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((resolve) => server.close(resolve)) };
}

// The chromium on PATH (Debian's), or the one GROMFPAD_CHROMIUM names.
export function chromiumPath() {
  if (process.env.GROMFPAD_CHROMIUM) return process.env.GROMFPAD_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// Headless, with scroll bars shown as a user sees them, and none of the browser's own traffic.
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    ignoreDefaultArgs: ['--hide-scrollbars'],
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync'],
  });
}

// The text area's text as it shows it: its blocks of lines, each line break a "\n".
export function shownText(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('[data-form=frmPad] .textbox .block')].map((block) => block.textContent).join('\n'));
}
