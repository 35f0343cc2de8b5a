// Firefox's page for the tests: Debian's firefox-esr through puppeteer-core over WebDriver BiDi, in a window
// on an Xvfb of its own; one page, reused by each test in turn.
import puppeteer from 'puppeteer-core';
import { endAtExit, pollUntil, splitKey, takeKeptProblems } from './common.mjs';
import { startXvfb, xClick, xClipboard, xMouse } from './xvfb.mjs';

export const name = 'firefox';
export const can = { cdp: false, clipboard: true, insertText: false, parallelPages: false };
export const executablePath = process.env.GROMFPAD_FIREFOX ?? '/usr/bin/firefox-esr';

class FirefoxPage {
  constructor(page, display) {
    this.engine = name;
    this.can = can;
    this.raw = page;
    this.display = display;
    this.clipboard = xClipboard(display);
    // The page's corner on the screen: below the tool bars of the window at the screen's corner.
    this.realMouse = xMouse(display, () => page.evaluate(() => ({ x: mozInnerScreenX, y: mozInnerScreenY })));
    const { mouse } = page;
    this.mouse = {
      move: (x, y, { steps = 1 } = {}) => mouse.move(x, y, { steps }),
      down: () => mouse.down(),
      up: () => mouse.up(),
      click: (x, y) => mouse.click(x, y),
      dblclick: (x, y) => mouse.click(x, y, { count: 2 }),
      wheel: async (x, y, deltaX, deltaY) => {
        await mouse.move(x, y);
        await mouse.wheel({ deltaX, deltaY });
      },
    };
  }

  async goto(url) {
    await this.problems(); // what the page before said was the test before's
    await this.raw.goto(url);
  }

  async press(name) {
    const { modifiers, key } = splitKey(name);
    const { keyboard } = this.raw;
    for (const modifier of modifiers) await keyboard.down(modifier);
    await keyboard.press(key);
    for (const modifier of modifiers.reverse()) await keyboard.up(modifier);
  }

  type(text) { return this.raw.keyboard.type(text); }
  evaluate(fn, arg) { return this.raw.evaluate(fn, arg); }
  waitFor(fn, arg, options) { return pollUntil((f, a) => this.raw.evaluate(f, a), fn, arg, options); }
  setViewport(size) { return this.raw.setViewport(size); }
  async viewport() { return this.raw.evaluate(() => ({ width: innerWidth, height: innerHeight })); }
  async screenshot(selector, path) { await (await this.raw.$(selector)).screenshot({ path }); }
  problems() { return this.raw.evaluate(takeKeptProblems).catch(() => []); }
  close() { return this.clipboard.close(); }
}

export async function start() {
  const xvfb = await startXvfb();
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath,
      headless: false,
      env: { ...process.env, DISPLAY: xvfb.display },
      defaultViewport: { width: 1024, height: 768 },
      extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, 'datareporting.policy.dataSubmissionEnabled': false },
    });
    const [page] = await browser.pages();
    // Without a window manager the window is never active, and Enter or Space on a focused button then fire
    // no click; one real click on the page makes it active for good.
    await xClick(xvfb.display, 300, 400);
    const pid = browser.process()?.pid;
    const forget = pid ? endAtExit(pid) : () => {};
    let used = false;
    return {
      name,
      can,
      display: xvfb.display,
      async newPage({ viewport = { width: 1024, height: 768 } } = {}) {
        if (used) throw new Error('Firefox\'s one page is still in use');
        used = true;
        await page.setViewport(viewport);
        const shared = new FirefoxPage(page, xvfb.display);
        const close = shared.close.bind(shared);
        shared.close = async () => {
          try {
            await close();
          } finally {
            used = false;
          }
        };
        return shared;
      },
      async close() {
        await browser.close().catch(() => {});
        if (pid) try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
        forget();
        await xvfb.close();
      },
    };
  } catch (error) {
    await browser?.close().catch(() => {});
    await xvfb.close();
    throw error;
  }
}
