// What the page's tests and benchmarks share: the page's folder served on 127.0.0.1, Debian's Chromium
// started headless, and the program's state read back from the page as a user sees it.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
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

// Scripts of the tests' own that the server gives the page from its origin, where its Content-Security-Policy
// lets them run: the problem watch, and axe-core for the accessibility scans.
const testScripts = {
  '/test-watch.js': fileURLToPath(new URL('engines/watch.js', import.meta.url)),
  '/test-axe.js': fileURLToPath(new URL('node_modules/axe-core/axe.min.js', import.meta.url)),
};

// The test-only script that keeps the page's problems, in each HTML page right after its
// Content-Security-Policy, so that the policy holds for it as for the page's own scripts.
function withWatch(html) {
  const tag = '<script src="/test-watch.js"></script>';
  const policy = /<meta http-equiv="Content-Security-Policy"[^>]*>/i;
  return policy.test(html) ? html.replace(policy, (meta) => `${meta}\n${tag}`) : html.replace(/<head>/i, `<head>\n${tag}`);
}

// Serves FOLDER as any static server would, and the tests' scripts; resolves to { url, close }. With WATCH,
// each HTML page also loads engines/watch.js (for engines whose console reaches the test no log); HEADERS
// go with every response.
export async function serve(folder, { watch = false, headers = {} } = {}) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = testScripts[path] ?? join(folder, path.endsWith('/') ? `${path}index.html` : path);
    try {
      let body = await readFile(file);
      if (watch && extname(file) === '.html') body = withWatch(body.toString('utf8'));
      response.writeHead(200, { ...headers, 'content-type': types[extname(file)] ?? 'application/octet-stream' });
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
// A drag with the mouse's left button from one point of the page to another, in five moves.
export async function mouseDrag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
}

export function shownText(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('[data-form=frmPad] .textbox .block')].map((block) => block.textContent).join('\n'));
}

// The program's text as its blocks hold it, and what else the text area holds: every other text there
// (a composition) must show nothing, lying wholly outside the element that clips it, and no element may
// be added.
export function textAreaState(page) {
  return page.evaluate(() => {
    const box = document.querySelector('[data-form=frmPad] .textbox');
    const blocks = [...box.querySelectorAll('.block')];
    const programNodes = new Set(blocks.map((block) => block.firstChild));
    const shownElsewhere = [];
    const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (programNodes.has(node) || !node.length) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      const clip = node.parentElement.getBoundingClientRect();
      for (const rect of range.getClientRects()) {
        const width = Math.min(rect.right, clip.right) - Math.max(rect.left, clip.left);
        const height = Math.min(rect.bottom, clip.bottom) - Math.max(rect.top, clip.top);
        if (width > 0 && height > 0) shownElsewhere.push({ text: node.data, width, height });
      }
    }
    const strangers = [...box.querySelectorAll('*')].filter((element) =>
      !element.matches('.group, .block, .block > span:last-child, .textbox > .composer'));
    return {
      text: blocks.map((block) => block.firstChild.data).join('\n'),
      shownElsewhere,
      strangers: strangers.map((element) => element.outerHTML),
    };
  });
}

// The text area's text as the browser's editing counts it, the count that an input method's replacement
// range is given in (a block's edge is a line break there, and so may be what it shows after a last empty
// line). The caret is put back at the end.
export function editingText(page) {
  return page.evaluate(() => {
    const box = document.querySelector('[data-form=frmPad] .textbox');
    const selection = getSelection();
    selection.selectAllChildren(box);
    const text = selection.toString();
    selection.collapse([...box.querySelectorAll('.block')].at(-1), 1);
    return text;
  });
}

// The page's folder: what GROMFPAD_PAGE names (ctest passes it), else the one `make web` builds.
export function pageFolder() {
  return process.env.GROMFPAD_PAGE ?? fileURLToPath(new URL('../../build/web/', import.meta.url));
}

// A fresh start of the program in a context of its own, on a 1024 × 768 viewport unless told otherwise.
// Every page error and console error (the browser reports a Content-Security-Policy violation as one) is
// kept in `problems`, for the test to fail on at its end. Resolves once the main window shows and its
// text area has the focus, as a user finds it. DEVICE may emulate a phone: { isMobile, hasTouch,
// deviceScaleFactor }.
export async function openProgram(browser, url, { viewport = { width: 1024, height: 768 }, permissions = [],
  bypassCSP = false, device = {} } = {}) {
  const context = await browser.newContext({ viewport, bypassCSP, ...device });
  if (permissions.length) await context.grantPermissions(permissions, { origin: url });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  await page.goto(url);
  await programStarted(page);
  return { page, context, problems };
}

// The main window shown, with the keyboard in its text area.
// PAGE is an engine's page (engines/index.mjs) or Playwright's.
export async function programStarted(page) {
  const started = () => {
    const frame = document.querySelector('[data-form=frmPad]');
    return frame?.getClientRects().length > 0 && getComputedStyle(frame).visibility !== 'hidden'
      && document.activeElement?.matches('[data-form=frmPad] .textbox');
  };
  await (page.waitFor ? page.waitFor(started) : page.waitForFunction(started));
}

// The text that the letter cycle makes of a sequence of character codes, as the text area shows it (each
// line break a "\n"): the model that long runs of keys are checked against.
export function cycleText(codes) {
  const cycle = ['g', 'r', 'o', 'm', 'f', '!', ' '];
  let text = '';
  let next = 0;
  for (const code of codes) {
    if (code === 8) {
      if (!text.length) continue;
      text = text.slice(0, -1);
      next = (next + 6) % 7;
    } else if (code === 13) {
      text += '\r\n';
      next = 0;
    } else {
      text += cycle[next];
      next = (next + 1) % 7;
    }
  }
  return text.replace(/\r\n?/g, '\n');
}
