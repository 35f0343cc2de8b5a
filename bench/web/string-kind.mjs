// How Chromium holds the benchmark's texts: one byte or two a character, for text typed into the page, for
// the texts the key benchmark prepares in the page and in the textarea, and for the conversions that make
// them. V8 tells through %DebugPrint on the browser's standard output; prints one line each and ends with
// 1 when a prepared text is not held as typing leaves it.
// Usage: node string-kind.mjs TESTBED_PAGE_DIR
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { chromiumPath, serve } from '../../tests/web/lib.mjs';
import { feedProgram, feedTextarea, textBox } from './texts.mjs';

// Playwright as the page's tests install it.
const { chromium } = createRequire(new URL('../../tests/web/package.json', import.meta.url))('playwright-core');

const [testbedDir] = process.argv.slice(2);
if (!testbedDir) {
  console.error('usage: node string-kind.mjs TESTBED_PAGE_DIR');
  process.exit(2);
}

// The browser's standard output, line by line, where %DebugPrint writes "<String[LENGTH]: PREFIX...": the
// prefix starts with u for a string of two bytes a character. Started here rather than by Playwright, to
// have that output; Playwright joins it through the DevTools port it names.
const printed = [];
const profile = mkdtempSync(join(tmpdir(), 'gromfpad-string-kind-'));
const browserProcess = spawn(chromiumPath(), ['--headless', '--no-sandbox', '--remote-debugging-port=0',
  `--user-data-dir=${profile}`, '--js-flags=--allow-natives-syntax', '--disable-gpu', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', 'about:blank'],
{ stdio: ['ignore', 'pipe', 'pipe'] });
createInterface({ input: browserProcess.stdout }).on('line', (line) => printed.push(line));
// Should this script end on an error of its own, the browser it started ends with it, by its PID.
process.on('exit', () => {
  if (browserProcess.exitCode === null && browserProcess.signalCode === null) browserProcess.kill();
});
const endpoint = await new Promise((resolve, reject) => {
  const timer = setTimeout(() => reject(new Error('chromium named no DevTools port within 30 s')), 30_000);
  createInterface({ input: browserProcess.stderr }).on('line', (line) => {
    const found = /DevTools listening on (ws:\S+)/.exec(line);
    if (found) {
      clearTimeout(timer);
      resolve(found[1]);
    }
  });
  browserProcess.on('exit', (code) => reject(new Error(`chromium ended with ${code}`)));
});
const browser = await chromium.connectOverCDP(endpoint);

async function kind(page, expression) {
  const marker = `kind-${printed.length}-${Math.random()}`;
  await page.evaluate(`(() => { %DebugPrint(${JSON.stringify(marker)}); %DebugPrint(${expression}); })()`);
  for (let waited = 0; waited < 5000; waited += 20) {
    const at = printed.findIndex((line) => line.includes(marker));
    const line = at >= 0 ? printed.slice(at + 1).find((next) => /<String\[\d+\]: /.test(next)) : undefined;
    if (line) return /<String\[\d+\]: u/.test(line) ? 'two bytes' : 'one byte';
    await new Promise((resolve) => { setTimeout(resolve, 20); });
  }
  throw new Error(`no %DebugPrint of ${expression} on the browser's output`);
}

const testbed = await serve(testbedDir);
const textareaPage = await serve(fileURLToPath(new URL('textarea/', import.meta.url)));
let failed = false;
try {
  const report = (what, found, wanted) => {
    console.log(`${what}: ${found}${wanted && found !== wanted ? ` (not as typed: ${wanted})` : ''}`);
    if (wanted && found !== wanted) failed = true;
  };
  const lastText = `[...document.querySelectorAll(${JSON.stringify(`${textBox} .block`)})].at(-1).firstChild.data`;
  // Each figure in a page of its own, and of a text that no other string of its page held: within a page,
  // Blink was seen to give back the string it gave first for any text of the same content, whatever the
  // text node now holds. The last block after a key is such a text.
  const fresh = async (url) => {
    const page = await browser.contexts()[0].newPage();
    await page.goto(url);
    return page;
  };
  const ours = await fresh(testbed.url);
  await ours.waitForSelector(textBox);
  await ours.focus(textBox);
  for (let i = 0; i < 40; ++i) await ours.keyboard.press('q');
  const typed = await kind(ours, lastText);
  report('40 keys typed into the page', typed);
  await ours.close();

  const decoders = [['utf-16le', 'new Uint16Array(100).fill(103)'], ['utf-8', 'new Uint8Array(100).fill(114)']];
  for (const [label, decode] of decoders) {
    const page = await fresh(textareaPage.url);
    report(`TextDecoder ${label} of 100 letters`, await kind(page, `new TextDecoder('${label}').decode(${decode})`));
    await page.close();
  }
  for (const inLines of [true, false]) {
    const fed = await fresh(testbed.url);
    await fed.waitForSelector(textBox);
    await feedProgram(fed, inLines, 10_000);
    await fed.keyboard.press('q');
    report(`the page fed 10 000 characters ${inLines ? 'in lines' : 'in one line'}, then a key`,
      await kind(fed, lastText), typed);
    await fed.close();
  }
  const area = await fresh(textareaPage.url);
  await feedTextarea(area, false, 10_000);
  await area.keyboard.press('q');
  report('the textarea fed 10 000 characters, then a key', await kind(area, "document.querySelector('textarea').value"),
    typed);
} finally {
  const ended = new Promise((resolve) => {
    if (browserProcess.exitCode !== null) resolve();
    else browserProcess.on('exit', resolve);
  });
  await browser.close();
  browserProcess.kill();
  await ended;
  // The browser's helpers may still be writing to the profile for a moment after it ended.
  for (let attempt = 1; ; ++attempt) {
    try {
      rmSync(profile, { recursive: true, force: true });
      break;
    } catch (error) {
      if (attempt === 50) throw error;
      await new Promise((resolve) => { setTimeout(resolve, 100); });
    }
  }
  await testbed.close();
  await textareaPage.close();
}
process.exit(failed ? 1 : 0);
