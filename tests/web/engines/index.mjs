// One page API over the three engines that the page's tests and benchmarks drive: Chromium (Playwright),
// Firefox (puppeteer-core, WebDriver BiDi) and WebKitGTK (WebKitWebDriver, WebDriver classic).
//
//   const engine = await startEngine('firefox');      // or engineName(): GROMFPAD_ENGINE, else 'chromium'
//   const page = await engine.newPage({ viewport: { width, height }, clipboard, url });   // 1024 × 768 unless
//   await page.goto(url);                       // told; clipboard: Chromium grants url's origin the clipboard
//   await page.press('Control+a'); await page.type('text');        // Playwright's key names, "+" for chords
//   await page.mouse.move(x, y, { steps }); .down(); .up(); .click(x, y); .dblclick(x, y); .wheel(x, y, dx, dy)
//   page.realMouse: the same through the X server where the engine has one (Firefox, WebKit), for gestures
//   that an engine takes only from real input such as dragging text; Playwright's mouse in Chromium
//   await page.evaluate(fn, arg); await page.waitFor(fn, arg, { timeout });   // fn runs in the page
//   await page.setViewport({ width, height }); await page.viewport();
//   await page.clipboard.write(text); await page.clipboard.read();
//   await page.screenshot(selector, path);
//   await page.problems();   // page errors, console errors and CSP violations since the last call
//   await page.close(); await engine.close();
//
// page.can (also engine.can) says what else an engine has: cdp (page.cdp(), Chromium's DevTools session),
// insertText (page.insertText(text), text with no key), parallelPages (more than one page at a time; else one
// page, reused after its close()). page.raw is the engine's own page or driver, for what only it has.
// Firefox and WebKit each run on an Xvfb of their own (engine.display, page.display), on a display that Xvfb
// picks itself; their clipboard is that X server's. Every
// process is ended by its PID, also when the run ends early. A server for the page: serve(folder, { watch:
// needsWatch(name) }) from lib.mjs, so that the page reports its problems in every engine.
import * as chromium from './chromium.mjs';
import * as firefox from './firefox.mjs';
import * as webkit from './webkit.mjs';

export const engines = { chromium, firefox, webkit };
export const engineNames = Object.keys(engines);

export function engineName() {
  const name = process.env.GROMFPAD_ENGINE ?? 'chromium';
  if (!(name in engines)) throw new Error(`GROMFPAD_ENGINE: no engine "${name}" (${engineNames.join(', ')})`);
  return name;
}

// Whether the engine's pages load the test-only script that reports their problems (watch.js); the server
// that serves them is started with serve(folder, { watch }).
export const needsWatch = (name) => name !== 'chromium';

export function startEngine(name = engineName()) {
  return engines[name].start();
}
