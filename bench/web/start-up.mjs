// The shipped page's start-up: navigation start to its main window painted, against a bare page's.
// Rounds taken in turn, each page in a fresh browser context; medians.
// Usage: node start-up.mjs PAGE_DIR [rounds]
import { fileURLToPath } from 'node:url';
import { launch, serve } from '../../tests/web/lib.mjs';
import { log, percentile, row } from './rows.mjs';

const [pageDir, roundsArgument = '7'] = process.argv.slice(2);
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
    const pages = [{ url: shipped.url, selector: '[data-form=frmPad]', times: [] },
      { url: bare.url, selector: 'textarea', times: [] }];
    // Round 0 is not counted: the browser's first pages load its own code from disk.
    for (let round = 0; round <= rounds; ++round) {
      // Each page goes first in every other round.
      for (const page of round % 2 === 0 ? pages : [...pages].reverse()) {
        const time = await startUp(browser, page.url, page.selector);
        if (round > 0) page.times.push(time);
      }
      if (round > 0) {
        log(`start-up round ${round}: ${pages.map((page) => page.times.at(-1).toFixed(1)).join(' ms, ')} ms`);
      }
    }
    row('start-up', '-', percentile(pages[0].times, 0.5), percentile(pages[1].times, 0.5), 'ms');
  } finally {
    await browser.close();
    await shipped.close();
    await bare.close();
  }
}

await main();
