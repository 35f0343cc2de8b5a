// The page's key cost in one engine: real keys into its text area against that engine's own textarea typing
// at its end, timed in the page to the change laid out and to the next frame painted, at each length in
// lines and on one line; the two pages take turns. In Chromium also a key as an on-screen keyboard sends
// it, against a real key into the same page.
// Usage: node keys.mjs ENGINE TESTBED_PAGE_DIR [keys per case] ["lengths in lines"] ["lengths of one line"]
import { fileURLToPath } from 'node:url';
import { needsWatch, startEngine } from '../../tests/web/engines/index.mjs';
import { serve } from '../../tests/web/lib.mjs';
import { expect, physicalKey, press, stopwatch } from './key-cost.mjs';
import { log, percentile, row } from './rows.mjs';
import { feedProgram, feedTextarea, textBox } from './texts.mjs';

const usage = 'usage: node keys.mjs chromium|firefox|webkit TESTBED_PAGE_DIR [keys] ["lengths in lines"] ' +
  '["lengths of one line"]';
const [engine, testbedDir, keysArgument = '400', linesArgument, lineArgument] = process.argv.slice(2);
if (!testbedDir || !['chromium', 'firefox', 'webkit'].includes(engine)) {
  console.error(usage);
  process.exit(2);
}
const lengthsOf = (text, otherwise) => (text ?? otherwise).split(/\s+/).filter(Boolean).map(Number);
// An even number, typing and Backspace as many each, so that every case ends on the length it began with.
const keys = 2 * Math.ceil(Number(keysArgument) / 2);
const shapes = [
  { inLines: true, name: 'lines', lengths: lengthsOf(linesArgument, '0 10000 100000 1000000') },
  { inLines: false, name: 'single line', lengths: lengthsOf(lineArgument, '0 10000 100000 1000000') },
];
// The rows' platform: the page in Chromium is "web", as it always was.
const platform = engine === 'chromium' ? 'web' : `web-${engine}`;
// Keys of one page in a row before the other page has its turn, so that both see the same machine.
const batch = 20;
// Keys before each case's timed ones, for whatever the first keys at a new length do only once.
const warmUp = 10;

// Cross-origin isolation gives performance.now() its finest steps (5 µs instead of 100 µs in Chromium, 20 µs
// instead of 1 ms in Firefox and WebKitGTK); both pages get it alike.
const isolation = { 'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp' };

async function openPage(browser, url, selector) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitFor((wanted) => document.querySelector(wanted) !== null, selector, { timeout: 30_000 });
  await page.evaluate(stopwatch, selector);
  return page;
}

// A key as an on-screen keyboard sends it, on even numbers, each through the page's DevTools session:
// Input.insertText alone (a committed letter, no keydown), or a keydown with key "Unidentified" and code
// 229 before it, as Android's keyboards send most keys. On odd numbers a real Backspace takes the letter
// back (the page takes no Backspace from an on-screen keyboard yet), timed but not counted.
function onScreenKinds(cdp) {
  const unidentified = (type) => cdp.send('Input.dispatchKeyEvent',
    { type, key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 });
  const kind = (name, twoSteps, letter) => ({
    name,
    send: async (page, i) => {
      if (i % 2 === 1) {
        await expect(page, 'keydown');
        await page.press('Backspace');
        return;
      }
      await expect(page, 'beforeinput', twoSteps);
      await letter();
    },
  });
  return [
    kind('on-screen insertText', false, () => cdp.send('Input.insertText', { text: 'q' })),
    kind('on-screen 229 + insertText', true, async () => {
      await unidentified('rawKeyDown');
      await cdp.send('Input.insertText', { text: 'q' });
      await unidentified('keyUp');
    }),
  ];
}

// How much text a page shows, to check that every key did what it should: typing and Backspace in turn
// leave the length where it was.
const shownLength = (page, selector) =>
  page.evaluate((wanted) => {
    const element = document.querySelector(wanted);
    return element.value?.length ?? element.textContent.length;
  }, selector);

const statistics = [['median', 0.5], ['p99', 0.99]];
const endpoints = [['to layout', 'laidOut'], ['to next frame', 'frame']];

async function main() {
  const options = { watch: needsWatch(engine), headers: isolation };
  const testbed = await serve(testbedDir, options);
  const textareaPage = await serve(fileURLToPath(new URL('textarea/', import.meta.url)), options);
  const browsers = [];
  try {
    // A browser for each page: Firefox's and WebKit's drivers keep one page at a time.
    for (let i = 0; i < 2; ++i) browsers.push(await startEngine(engine));
    const ours = await openPage(browsers[0], testbed.url, textBox);
    const theirs = await openPage(browsers[1], textareaPage.url, 'textarea');
    await expect(ours, 'keydown');
    await expect(theirs, 'input');
    // The textarea gets the text area's font, size, padding and border, as the page has them.
    const look = await ours.evaluate((selector) => {
      const box = document.querySelector(selector);
      const style = getComputedStyle(box);
      return { font: style.font, padding: style.padding, borderWidth: style.borderWidth,
        borderStyle: style.borderStyle, width: `${box.offsetWidth}px`, height: `${box.offsetHeight}px` };
    }, textBox);
    await theirs.evaluate((style) => { Object.assign(document.querySelector('textarea').style, style); }, look);
    const isolated = await ours.evaluate(() => crossOriginIsolated);
    log(`${engine}: the text area and the textarea: ${look.width} × ${look.height}, ${look.font}; ` +
      `cross-origin isolated: ${isolated}`);
    const onScreen = engine === 'chromium' ? onScreenKinds(await ours.cdp()) : [];

    for (const shape of shapes) {
      for (const length of shape.lengths) {
        log(`${engine} keys: ${length} characters, ${shape.inLines ? 'in lines' : 'in one line'}, ${keys} keys each` +
          (onScreen.length ? ', and half as many of each kind as an on-screen keyboard sends them' : ''));
        await feedProgram(ours, shape.inLines, length);
        await feedTextarea(theirs, shape.inLines, length);
        const before = [await shownLength(ours, textBox), await shownLength(theirs, 'textarea')];
        const times = { ours: [], theirs: [], onScreen: onScreen.map(() => []) };
        await press(ours, 0, warmUp, physicalKey);
        await press(theirs, 0, warmUp, physicalKey);
        for (const kind of onScreen) await press(ours, 0, warmUp, kind.send);
        await expect(ours, 'keydown');
        for (let done = 0; done < keys; done += batch) {
          const count = Math.min(batch, keys - done);
          await press(ours, done, count, physicalKey, times.ours);
          await press(theirs, done, count, physicalKey, times.theirs);
          // Half as many of each on-screen kind, to keep the run within its time: medians only.
          for (const [k, kind] of onScreen.entries()) {
            await press(ours, times.onScreen[k].length, 2 * Math.ceil(count / 4), kind.send, times.onScreen[k]);
            await expect(ours, 'keydown');
          }
        }
        const after = [await shownLength(ours, textBox), await shownLength(theirs, 'textarea')];
        if (after.join() !== before.join()) {
          throw new Error(`the keys changed the texts' lengths from ${before.join(' and ')} to ${after.join(' and ')}`);
        }
        for (const [statistic, share] of statistics) {
          for (const [endpoint, field] of endpoints) {
            row(`key ${statistic} ${shape.name}, ${endpoint}`, String(length),
              percentile(times.ours.map((key) => key[field]), share),
              percentile(times.theirs.map((key) => key[field]), share), 'ms', platform);
          }
        }
        // Against the same page's real letters; the Backspaces between the letters are not counted.
        const letters = (list) => list.filter((key, i) => i % 2 === 0);
        for (const [k, kind] of onScreen.entries()) {
          for (const [endpoint, field] of endpoints) {
            row(`${kind.name} median ${shape.name}, ${endpoint}`, String(length),
              percentile(letters(times.onScreen[k]).map((key) => key[field]), 0.5),
              percentile(letters(times.ours).map((key) => key[field]), 0.5), 'ms', platform);
          }
        }
      }
    }
  } finally {
    for (const browser of browsers) await browser.close();
    await testbed.close();
    await textareaPage.close();
  }
}

await main();
