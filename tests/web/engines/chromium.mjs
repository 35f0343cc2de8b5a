// Chromium's page for the tests: Debian's chromium, headless, through Playwright; a new context per page.
import { launch } from '../lib.mjs';
import { pollUntil } from './common.mjs';

export const name = 'chromium';

// What this engine can do that the others may not; a test that needs one of them is skipped elsewhere.
export const can = { cdp: true, clipboard: true, insertText: true, parallelPages: true };

class ChromiumPage {
  constructor(context, page) {
    this.engine = name;
    this.can = can;
    this.context = context;
    this.raw = page;
    this.kept = [];
    page.on('pageerror', (error) => this.kept.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') this.kept.push(`console error: ${message.text()}`);
    });
    const inPage = (fn, arg) => page.evaluate(fn, arg);
    this.clipboard = {
      read: () => inPage(() => navigator.clipboard.readText()),
      write: (text) => inPage((text) => navigator.clipboard.writeText(text), text),
    };
    const { mouse } = page;
    this.mouse = {
      move: (x, y, { steps = 1 } = {}) => mouse.move(x, y, { steps }),
      down: () => mouse.down(),
      up: () => mouse.up(),
      click: (x, y) => mouse.click(x, y),
      dblclick: (x, y) => mouse.dblclick(x, y),
      wheel: async (x, y, deltaX, deltaY) => {
        await mouse.move(x, y);
        await mouse.wheel(deltaX, deltaY);
      },
    };
    this.realMouse = this.mouse; // headless: Playwright's mouse is as real as it gets
  }

  goto(url) { return this.raw.goto(url); }
  press(key) { return this.raw.keyboard.press(key); }
  type(text) { return this.raw.keyboard.type(text); }
  insertText(text) { return this.raw.keyboard.insertText(text); }
  evaluate(fn, arg) { return this.raw.evaluate(fn, arg); }
  waitFor(fn, arg, options) { return pollUntil((f, a) => this.raw.evaluate(f, a), fn, arg, options); }
  setViewport(size) { return this.raw.setViewportSize(size); }
  async viewport() { return this.raw.viewportSize(); }
  screenshot(selector, path) { return this.raw.locator(selector).screenshot({ path, caret: 'initial' }); }
  cdp() { return this.context.newCDPSession(this.raw); }
  async problems() { return this.kept.splice(0); }
  close() { return this.context.close(); }
}

export async function start() {
  const browser = await launch();
  return {
    name,
    can,
    async newPage({ viewport = { width: 1024, height: 768 }, clipboard = false, url } = {}) {
      const context = await browser.newContext({ viewport });
      if (clipboard) await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
      return new ChromiumPage(context, await context.newPage());
    },
    close: () => browser.close(),
  };
}
