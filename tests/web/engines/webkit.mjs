// WebKit's page for the tests: WebKitGTK's MiniBrowser through Debian's WebKitWebDriver (WebDriver classic,
// selenium-webdriver), in a window on an Xvfb of its own; one page, reused by each test in turn.
import { spawn } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';
import { Builder, Button, Key, Origin } from 'selenium-webdriver';
import { endAtExit, onePageAtATime, pollUntil, splitKey, takeKeptProblems } from './common.mjs';
import { cropPng } from './png.mjs';
import { startXvfb, xClipboard, xKeys, xMouse } from './xvfb.mjs';

export const name = 'webkit';
export const can = { cdp: false, clipboard: true, insertText: false, parallelPages: false };
export const driverPath = process.env.GROMFPAD_WEBKITWEBDRIVER ?? '/usr/bin/WebKitWebDriver';
export const browserPath = process.env.GROMFPAD_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Playwright's key names in WebDriver's; a single character stands for itself.
const keys = {
  Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Escape: Key.ESCAPE, Delete: Key.DELETE,
  Insert: Key.INSERT, Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN,
  ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
  Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT, Meta: Key.META, Space: ' ', BracketLeft: '[', Slash: '/',
  NumpadAdd: Key.ADD, NumpadMultiply: Key.MULTIPLY,
  ...Object.fromEntries(Array.from({ length: 12 }, (_, i) => [`F${i + 1}`, Key[`F${i + 1}`]])),
};
function webDriverKey(key) {
  if (key in keys) return keys[key];
  if ([...key].length === 1) return key;
  throw new Error(`no WebDriver key for "${key}"`);
}

// The same names in xdotool's, for the keys that WebKitGTK takes only from the X server.
const xNames = { Shift: 'shift', Control: 'ctrl', Alt: 'alt' };
// A WebDriver Shift+Insert reaches the page as keys but pastes nothing, and a WebDriver Shift+Delete comes
// as a keypress and an insertText where real keys cut: these two go as real X keys.
const onlyFromX = new Set(['Shift+Insert', 'Shift+Delete']);

// Any free TCP port on the loopback, for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

class WebKitPage {
  constructor(driver, display, chrome) {
    this.engine = name;
    this.can = can;
    this.raw = driver;
    this.display = display;
    this.chrome = chrome; // the window's height above and below the page, in CSS pixels
    this.clipboard = xClipboard(display);
    this.at = { x: 0, y: 0 };
    // The page's corner on the screen: below MiniBrowser's tool bar, the window's only part above the page.
    this.realMouse = xMouse(display, () => this.evaluate(() => ({ x: screenX, y: screenY + outerHeight - innerHeight })));
    const point = (x, y) => ({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT });
    const act = () => driver.actions({ async: true });
    const move = async (x, y, { steps = 1 } = {}) => {
      const from = this.at;
      let actions = act();
      for (let step = 1; step <= steps; step += 1) {
        actions = actions.move(point(from.x + ((x - from.x) * step) / steps, from.y + ((y - from.y) * step) / steps));
      }
      await actions.perform();
      this.at = { x, y };
    };
    this.mouse = {
      move,
      down: () => act().press(Button.LEFT).perform(),
      up: () => act().release(Button.LEFT).perform(),
      click: async (x, y) => {
        await act().move(point(x, y)).press(Button.LEFT).release(Button.LEFT).perform();
        this.at = { x, y };
      },
      dblclick: async (x, y) => {
        await act().move(point(x, y)).press(Button.LEFT).release(Button.LEFT).press(Button.LEFT).release(Button.LEFT)
          .perform();
        this.at = { x, y };
      },
      wheel: async (x, y, deltaX, deltaY) => {
        await act().scroll(Math.round(x), Math.round(y), Math.round(deltaX), Math.round(deltaY), Origin.VIEWPORT).perform();
      },
    };
  }

  async goto(url) {
    await this.problems(); // what the page before said was the test before's
    await this.raw.get(url);
    this.at = { x: 0, y: 0 };
  }

  async press(name) {
    if (onlyFromX.has(name)) {
      // The X server's keys reach the page after xdotool is done, and a WebDriver key after them could pass
      // them: done once the page has heard each key come up.
      const parts = name.split('+');
      await this.evaluate(() => {
        if (window.xKeyUps === undefined) addEventListener('keyup', () => { window.xKeyUps += 1; }, true);
        window.xKeyUps = 0;
      });
      await xKeys(this.display, parts.map((part) => xNames[part] ?? part).join('+'));
      await this.waitFor((count) => window.xKeyUps >= count, parts.length, { timeout: 5000 });
      return;
    }
    const { modifiers, key } = splitKey(name);
    let actions = this.raw.actions({ async: true });
    for (const modifier of modifiers) actions = actions.keyDown(webDriverKey(modifier));
    actions = actions.keyDown(webDriverKey(key)).keyUp(webDriverKey(key));
    for (const modifier of modifiers.reverse()) actions = actions.keyUp(webDriverKey(modifier));
    await actions.perform();
  }

  async type(text) {
    let actions = this.raw.actions({ async: true });
    for (const character of text) actions = actions.keyDown(character).keyUp(character);
    await actions.perform();
  }

  evaluate(fn, arg) {
    return this.raw.executeScript(`return (${fn}).apply(null, arguments)`, arg);
  }

  waitFor(fn, arg, options) { return pollUntil((f, a) => this.evaluate(f, a), fn, arg, options); }

  async setViewport({ width, height }) {
    await this.raw.manage().window().setRect({ x: 0, y: 0, width, height: height + this.chrome });
    await pollUntil((f, a) => this.evaluate(f, a), (size) => innerWidth === size.width && innerHeight === size.height,
      { width, height }, { timeout: 5000 });
  }

  viewport() { return this.evaluate(() => ({ width: innerWidth, height: innerHeight })); }

  // The whole page pictured and cut to the element: WebKitWebDriver's picture of an element lies off by the
  // tool bar's height. Pictures decoded and two frames drawn first, so that the picture shows what a user sees.
  async screenshot(selector, path) {
    const box = await this.evaluate(async (selector) => {
      await Promise.all([...document.images].map((image) => image.decode().catch(() => {})));
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const { x, y, width, height } = document.querySelector(selector).getBoundingClientRect();
      return { x, y, width, height };
    }, selector);
    await writeFile(path, cropPng(Buffer.from(await this.raw.takeScreenshot(), 'base64'), box));
  }

  problems() { return this.evaluate(takeKeptProblems).catch(() => []); }
  close() { return this.clipboard.close(); }
}

export async function start() {
  const xvfb = await startXvfb();
  const port = await freePort();
  const env = { ...process.env, DISPLAY: xvfb.display };
  const server = spawn(driverPath, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  server.stderr.resume();
  const serverGone = new Promise((resolve) => server.once('exit', resolve));
  server.once('exit', endAtExit(server.pid));
  let driver;
  const stop = async () => {
    await driver?.quit().catch(() => {});
    if (server.exitCode === null && server.signalCode === null) process.kill(server.pid, 'SIGTERM');
    await serverGone;
    await xvfb.close();
  };
  try {
    for (let attempt = 0; ; attempt += 1) {
      try {
        driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: browserPath, args: ['--automation'] },
        }).build();
        break;
      } catch (error) {
        if (attempt === 40 || server.exitCode !== null) throw error; // the driver not listening yet, or gone
        await sleep(100);
      }
    }
    // MiniBrowser's window holds a tool bar above the page: the window is made that much taller.
    const { innerHeight, outerHeight } = await driver.executeScript(
      'return { innerHeight: window.innerHeight, outerHeight: window.outerHeight }');
    const chrome = outerHeight - innerHeight;
    return {
      name,
      can,
      display: xvfb.display,
      newPage: onePageAtATime('WebKit', async ({ viewport = { width: 1024, height: 768 } }) => {
        const page = new WebKitPage(driver, xvfb.display, chrome);
        await page.setViewport(viewport);
        return page;
      }),
      close: stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
