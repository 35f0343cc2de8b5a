// The page's key cost in one engine: real keys into its text area against that engine's own textarea typing
// at its end (base), and against a second textarea in a browser of its own (base2, the same baseline again),
// timed in the page to the change laid out and to the next frame painted, one sample a key, at each length
// in lines and on one line. In Chromium also a key as an on-screen keyboard sends it, against real keys into
// the same page. Rounds in turn: each round gives every length and every series one batch of keys.
// Usage: node keys.mjs ENGINE TESTBED_PAGE_DIR [keys per case] [rounds] ["lengths in lines"]
//          ["lengths of one line"]
import { fileURLToPath } from 'node:url';
import { needsWatch, startEngine } from '../../tests/web/engines/index.mjs';
import { serve } from '../../tests/web/lib.mjs';
import { expect, physicalKey, press, stopwatch } from './key-cost.mjs';
import { log, sample, seriesOrder } from './rows.mjs';
import { feedProgram, feedTextarea, textBox } from './texts.mjs';

const usage = 'usage: node keys.mjs chromium|firefox|webkit TESTBED_PAGE_DIR [keys] [rounds] ["lengths in lines"] ' +
  '["lengths of one line"]';
const [engine, testbedDir, keysArgument = '208', roundsArgument = '8', linesArgument, lineArgument] =
  process.argv.slice(2);
if (!testbedDir || !['chromium', 'firefox', 'webkit'].includes(engine)) {
  console.error(usage);
  process.exit(2);
}
const lengthsOf = (text, otherwise) => (text ?? otherwise).split(/\s+/).filter(Boolean).map(Number);
const rounds = Math.max(1, Number(roundsArgument));
// An even number, typing and Backspace as many each, so that every batch ends on the length it began with.
const even = (n) => 2 * Math.max(1, Math.ceil(n / 2));
// Each series' keys of one case in one round. On one line of 1 000 000 characters a key costs Chromium 100 to
// 150 ms in either page: a quarter as many there, to keep the run within its time.
const keysPerRound = (shape, length) =>
  even(Number(keysArgument) / rounds / (!shape.inLines && length >= 1_000_000 ? 4 : 1));
const shapes = [
  { inLines: true, name: 'lines', lengths: lengthsOf(linesArgument, '0 10000 100000 1000000') },
  { inLines: false, name: 'single line', lengths: lengthsOf(lineArgument, '0 10000 100000 1000000') },
];
const cases = shapes.flatMap((shape) => shape.lengths.map((length) => ({ shape, length })));
// The samples' platform: the page in Chromium is "web", as it always was.
const platform = engine === 'chromium' ? 'web' : `web-${engine}`;
// Keys into each page after it is given its text, every round, for whatever the first keys at a new text do
// only once.
const warmUp = 2;

// Cross-origin isolation gives performance.now() its finest steps (5 µs instead of 100 µs in Chromium, 20 µs
// instead of 1 ms in Firefox and WebKitGTK); every page gets it alike.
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

const endpoints = [['to layout', 'laidOut'], ['to next frame', 'frame']];

// Runs one round of keys on one case: each page given its text, its warm-up keys, then every series' batch
// in the round's order. A step is one batch of keys into one page, and the series of each figure that its
// keys are samples of.
async function round(r, { shape, length }, pages, onScreen) {
  const { ours, base, base2 } = pages;
  const count = keysPerRound(shape, length);
  // Half as many of each on-screen kind and of the real keys they are set against, to keep the run within
  // its time.
  const half = even(count / 2);
  await feedProgram(ours, shape.inLines, length);
  for (const page of [base, base2]) await feedTextarea(page, shape.inLines, length);
  const selectorOf = (page) => (page === ours ? textBox : 'textarea');
  const lengths = () => Promise.all(Object.values(pages).map((page) => shownLength(page, selectorOf(page))));
  const before = await lengths();
  for (const page of Object.values(pages)) {
    await expect(page, page === ours ? 'keydown' : 'input');
    await press(page, 0, warmUp, physicalKey);
  }
  for (const kind of onScreen) await press(ours, 0, warmUp, kind.send);

  // Real keys: each a sample of its own kind's figure, typing or Backspace. The letters into the page are
  // also the real keys that the on-screen kinds are set against.
  const physical = (page, series, onScreenSeries) => async () => {
    await expect(page, page === ours ? 'keydown' : 'input');
    const keys = [];
    await press(page, r * count, count, physicalKey, keys);
    for (const [i, key] of keys.entries()) {
      for (const [endpoint, field] of endpoints) {
        const figure = `${i % 2 === 0 ? 'type' : 'Backspace'} ${shape.name}, ${endpoint}`;
        sample(platform, figure, length, series, r, key[field], 'ms');
      }
    }
    if (onScreenSeries) letters(keys, onScreenSeries, onScreen.map((kind) => kind.name));
  };
  const letters = (keys, series, names) => {
    for (const [i, key] of keys.entries()) {
      if (i % 2 === 1) continue;
      for (const name of names) {
        for (const [endpoint, field] of endpoints) {
          sample(platform, `${name} ${shape.name}, ${endpoint}`, length, series, r, key[field], 'ms');
        }
      }
    }
  };
  const onScreenKeys = async () => {
    for (const kind of onScreen) {
      const keys = [];
      await press(ours, r * half, half, kind.send, keys);
      letters(keys, 'ours', [kind.name]);
    }
  };
  // The real keys into the page again, as the on-screen figures' second baseline.
  const realAgain = async () => {
    await expect(ours, 'keydown');
    const keys = [];
    await press(ours, r * half, half, physicalKey, keys);
    letters(keys, 'base2', onScreen.map((kind) => kind.name));
  };

  // Each figure's three series in the round's order (seriesOrder); the real keys into the page are a series
  // of both families, and the steps of either family come before or after it as that family's order says.
  const keySteps = { ours: physical(ours, 'ours', onScreen.length ? 'base' : null), base: physical(base, 'base'),
    base2: physical(base2, 'base2') };
  const keyOrder = seriesOrder(r);
  let steps = keyOrder.map((series) => keySteps[series]);
  if (onScreen.length) {
    const onScreenSteps = { ours: onScreenKeys, base: keySteps.ours, base2: realAgain };
    const onScreenOrder = seriesOrder(r).map((series) => onScreenSteps[series]);
    const split = (order) => {
      const at = order.indexOf(keySteps.ours);
      return [order.slice(0, at), order.slice(at + 1)];
    };
    const [keyBefore, keyAfter] = split(steps);
    const [onScreenBefore, onScreenAfter] = split(onScreenOrder);
    steps = [...keyBefore, ...onScreenBefore, keySteps.ours, ...keyAfter, ...onScreenAfter];
  }
  for (const step of steps) await step();

  const after = await lengths();
  if (after.join() !== before.join()) {
    throw new Error(`the keys changed the texts' lengths from ${before.join(', ')} to ${after.join(', ')}`);
  }
}

async function main() {
  const options = { watch: needsWatch(engine), headers: isolation };
  const testbed = await serve(testbedDir, options);
  const textareaPage = await serve(fileURLToPath(new URL('textarea/', import.meta.url)), options);
  const browsers = [];
  try {
    // A browser for each page: Firefox's and WebKit's drivers keep one page at a time, and the second
    // textarea is a second instance of the baseline as the first is of its own.
    for (let i = 0; i < 3; ++i) browsers.push(await startEngine(engine));
    const pages = {
      ours: await openPage(browsers[0], testbed.url, textBox),
      base: await openPage(browsers[1], textareaPage.url, 'textarea'),
      base2: await openPage(browsers[2], textareaPage.url, 'textarea'),
    };
    // Each textarea gets the text area's font, size, padding and border, as the page has them.
    const look = await pages.ours.evaluate((selector) => {
      const box = document.querySelector(selector);
      const style = getComputedStyle(box);
      return { font: style.font, padding: style.padding, borderWidth: style.borderWidth,
        borderStyle: style.borderStyle, width: `${box.offsetWidth}px`, height: `${box.offsetHeight}px` };
    }, textBox);
    for (const page of [pages.base, pages.base2]) {
      await page.evaluate((style) => { Object.assign(document.querySelector('textarea').style, style); }, look);
    }
    const isolated = await pages.ours.evaluate(() => crossOriginIsolated);
    log(`${engine}: the text area and the textareas: ${look.width} × ${look.height}, ${look.font}; ` +
      `cross-origin isolated: ${isolated}`);
    const onScreen = engine === 'chromium' ? onScreenKinds(await pages.ours.cdp()) : [];
    log(`${engine} keys: ${rounds} rounds of ${cases.map(({ shape, length }) =>
      `${keysPerRound(shape, length)} at ${length} ${shape.inLines ? 'in lines' : 'on one line'}`).join(', ')} ` +
      'keys a series' + (onScreen.length ? ', half as many of each on-screen kind and of the real keys again' : ''));

    const started = Date.now();
    for (let r = 0; r < rounds; ++r) {
      for (const keyCase of cases) await round(r, keyCase, pages, onScreen);
      log(`${engine} keys: round ${r + 1} of ${rounds} done, ${((Date.now() - started) / 1000).toFixed(0)} s`);
    }
  } finally {
    for (const browser of browsers) await browser.close();
    await testbed.close();
    await textareaPage.close();
  }
}

await main();
