// The shipped page's start-up: navigation start to its main window painted, against a bare page's, and the
// bare page's again; rounds taken in turn, each page in a fresh browser context, one sample each a round.
// Usage: node start-up.mjs PAGE_DIR [rounds]
import { fileURLToPath } from 'node:url';
import { launch, serve } from '../../tests/web/lib.mjs';
import { log, sample, seriesOrder } from './rows.mjs';

const [pageDir, roundsArgument = '8'] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node start-up.mjs PAGE_DIR [rounds]');
  process.exit(2);
}
const rounds = Number(roundsArgument);

// Runs in the page before any of its own script: resolves window.benchPainted to the time, from
// navigation start, at which SELECTOR is shown (in the document, itself and every ancestor without the
// hidden attribute) and a frame after that has been painted.
function watch(selector) {
  window.benchPainted = new Promise((resolve) => {
    const shown = () => {
      const element = document.querySelector(selector);
      return element !== null && element.closest('[hidden]') === null;
    };
    const afterFrame = () => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      requestAnimationFrame(() => channel.port2.postMessage(null));
    };
    const observer = new MutationObserver(() => {
      if (!shown()) return;
      observer.disconnect();
      afterFrame();
    });
    observer.observe(document, { subtree: true, childList: true, attributes: true,
      attributeFilter: ['hidden'] });
  });
}

// A fresh context each time: nothing cached from an earlier round, for either page. A page that fails or
// never shows its window gives no figure.
async function startUp(browser, url, selector) {
  const context = await browser.newContext();
  let timer;
  try {
    const page = await context.newPage();
    const failed = new Promise((resolve, reject) => {
      page.on('pageerror', (error) => reject(new Error(`${url}: ${error.message}`)));
      timer = setTimeout(() => reject(new Error(`${url}: ${selector} not shown within 30 s`)), 30_000);
    });
    failed.catch(() => {}); // whatever goes wrong once the figure is in does not matter to it
    await page.addInitScript(watch, selector);
    return await Promise.race([page.goto(url).then(() => page.evaluate(() => window.benchPainted)), failed]);
  } finally {
    clearTimeout(timer);
    await context.close();
  }
}

async function main() {
  const shipped = await serve(pageDir);
  const bare = await serve(fileURLToPath(new URL('bare/', import.meta.url)));
  const browser = await launch();
  try {
    const pages = {
      ours: { url: shipped.url, selector: '[data-form=frmPad]' },
      base: { url: bare.url, selector: 'textarea' },
      base2: { url: bare.url, selector: 'textarea' },
    };
    // A round before round 0, not counted: the browser's first pages load its own code from disk.
    for (const series of seriesOrder(0)) await startUp(browser, pages[series].url, pages[series].selector);
    for (let round = 0; round < rounds; ++round) {
      const times = {};
      for (const series of seriesOrder(round)) {
        times[series] = await startUp(browser, pages[series].url, pages[series].selector);
        sample('web', 'start-up', '-', series, round, times[series], 'ms');
      }
      log(`start-up round ${round}: ${Object.entries(times).map(([s, t]) => `${s} ${t.toFixed(1)}`).join(', ')} ms`);
    }
  } finally {
    await browser.close();
    await shipped.close();
    await bare.close();
  }
}

await main();
