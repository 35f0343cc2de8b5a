// The page's key cost: real keys into its text area against the browser's own textarea typing at its end.
// Each key is timed in the page to the change laid out and to the next frame painted, at each length in
// lines and on one line; the two pages take turns.
// Usage: node keys.mjs TESTBED_PAGE_DIR [keys per case] [text lengths...]
import { fileURLToPath } from 'node:url';
import { launch, serve } from '../../tests/web/lib.mjs';
import { log, percentile, row } from './rows.mjs';
import { feedProgram, feedTextarea, playwrightDriver, textBox } from './texts.mjs';

const [testbedDir, keysArgument = '400', ...lengthArguments] = process.argv.slice(2);
if (!testbedDir) {
  console.error('usage: node keys.mjs TESTBED_PAGE_DIR [keys per case] [text lengths...]');
  process.exit(2);
}
const keys = Number(keysArgument);
const lengths = (lengthArguments.length ? lengthArguments : ['0', '10000', '100000', '1000000']).map(Number);
// Keys of one page in a row before the other page has its turn, so that both see the same machine.
const batch = 20;
// Keys before each case's timed ones, for whatever the first keys at a new length do only once.
const warmUp = 10;

// Runs in each page before any script of its own. The window's capture listener hears the keydown before
// the page does; END, heard on the window after the page's handling, forces any layout left pending.
function stopwatch({ end, selector }) {
  const done = [];
  let waiting = null;
  let key = null;
  const afterFrame = new MessageChannel();
  afterFrame.port1.onmessage = () => {
    key.frame = performance.now() - key.start;
    done.push(key);
    key = null;
    if (waiting) waiting(done.shift());
    waiting = null;
  };
  addEventListener('keydown', () => { key = { start: performance.now() }; }, true);
  addEventListener(end, () => {
    if (!key || key.laidOut !== undefined) return;
    void document.querySelector(selector).scrollHeight;
    key.laidOut = performance.now() - key.start;
    // A task posted from the frame's callbacks runs once that frame is painted.
    requestAnimationFrame(() => afterFrame.port2.postMessage(null));
  });
  window.benchNextKey = () => (done.length ? done.shift() : new Promise((resolve) => { waiting = resolve; }));
}

// Cross-origin isolation gives performance.now() its finest steps (5 µs instead of 100 µs); both pages get
// it alike.
async function isolated(browser) {
  const context = await browser.newContext();
  await context.route('**/*', async (route) => {
    const response = await route.fetch();
    await route.fulfill({
      response,
      headers: { ...response.headers(), 'cross-origin-opener-policy': 'same-origin',
        'cross-origin-embedder-policy': 'require-corp' },
    });
  });
  return context;
}

// A page error ends the run: the figures of a page that failed would say nothing.
const failures = new Map();

async function openPage(browser, url, end, selector) {
  const page = await (await isolated(browser)).newPage();
  const failed = new Promise((resolve, reject) => {
    page.on('pageerror', (error) => reject(new Error(`${url}: ${error.message}`)));
  });
  failed.catch(() => {});
  failures.set(page, failed);
  await page.addInitScript(stopwatch, { end, selector });
  await page.goto(url);
  await page.waitForSelector(selector);
  return page;
}

// The wait before key number I. A typist's keys come more than a frame apart and at any moment of a frame,
// whereas a key sent as soon as the last one's frame is painted would always come at the same moment of
// the next. The same spread (17 to 33 ms, evenly) for both pages.
const pause = (i) => new Promise((resolve) => {
  setTimeout(resolve, 17 + Math.floor(((i * 0.6180339887) % 1) * 17));
});

// COUNT keys, typing and Backspace in turn from key number FIRST on, each waited for to its next frame.
async function press(page, first, count, into) {
  for (let i = first; i < first + count; ++i) {
    await pause(i);
    await page.keyboard.press(i % 2 === 0 ? 'q' : 'Backspace');
    let timer;
    const late = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`key ${i} not laid out and painted within 30 s`)), 30_000);
    });
    const key = await Promise.race([page.evaluate(() => window.benchNextKey()), failures.get(page), late])
      .finally(() => clearTimeout(timer));
    if (into) into.push(key);
  }
}

async function main() {
  const testbed = await serve(testbedDir);
  const textareaPage = await serve(fileURLToPath(new URL('textarea/', import.meta.url)));
  const browser = await launch();
  try {
    const ours = await openPage(browser, testbed.url, 'keydown', textBox);
    const theirs = await openPage(browser, textareaPage.url, 'input', 'textarea');
    // The textarea gets the text area's font, size, padding and border, as the page has them.
    const look = await ours.evaluate((selector) => {
      const box = document.querySelector(selector);
      const style = getComputedStyle(box);
      return { font: style.font, padding: style.padding, borderWidth: style.borderWidth,
        borderStyle: style.borderStyle, width: `${box.offsetWidth}px`, height: `${box.offsetHeight}px` };
    }, textBox);
    await theirs.evaluate((style) => Object.assign(document.querySelector('textarea').style, style), look);
    log(`the text area and the textarea: ${look.width} × ${look.height}, ${look.font}`);

    for (const inLines of [true, false]) {
      for (const length of lengths) {
        const shape = inLines ? 'lines' : 'single line';
        log(`keys: ${length} characters, ${inLines ? 'in lines' : 'in one line'}, ${keys} keys each`);
        await feedProgram(playwrightDriver(ours), inLines, length);
        await feedTextarea(playwrightDriver(theirs), inLines, length);
        await press(ours, 0, warmUp, null);
        await press(theirs, 0, warmUp, null);
        const times = { ours: [], theirs: [] };
        for (let done = 0; done < keys; done += batch) {
          const count = Math.min(batch, keys - done);
          await press(ours, done, count, times.ours);
          await press(theirs, done, count, times.theirs);
        }
        for (const [statistic, share] of [['median', 0.5], ['p99', 0.99]]) {
          for (const [endpoint, field] of [['to layout', 'laidOut'], ['to next frame', 'frame']]) {
            row(`key ${statistic} ${shape}, ${endpoint}`, String(length),
              percentile(times.ours.map((key) => key[field]), share),
              percentile(times.theirs.map((key) => key[field]), share), 'ms');
          }
        }
      }
    }
  } finally {
    await browser.close();
    await testbed.close();
    await textareaPage.close();
  }
}

await main();
