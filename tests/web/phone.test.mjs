// Phones and tablets: the page in Chromium's emulation of touch devices, windows fitted to small screens and driven by fingers.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { programStarted, shownText } from './lib.mjs';
import { chromiumFixture } from './fixture.mjs';

const { fresh } = chromiumFixture();
const concurrency = 4;

const pad = '[data-form=frmPad]';
const about = '[data-form=frmAbout]';

// Upright and on their side, a large phone and a tablet; `fits` says whether the main window's design
// (569 × 469 outside) leaves a finger's room on the desktop there.
const devices = [
  { name: 'a phone upright (390 × 844)', width: 390, height: 844, scale: 3, fits: false },
  { name: 'a large phone upright (412 × 915)', width: 412, height: 915, scale: 2.625, fits: false },
  { name: 'a phone on its side (844 × 390)', width: 844, height: 390, scale: 3, fits: false },
  { name: 'a tablet upright (820 × 1180)', width: 820, height: 1180, scale: 2, fits: true },
];
const onDevice = ({ width, height, scale }, more = {}) =>
  ({ viewport: { width, height }, device: { isMobile: true, hasTouch: true, deviceScaleFactor: scale }, ...more });

const centreOf = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
const tap = async (page, locator) => {
  const { x, y } = centreOf(await locator.boundingBox());
  await page.touchscreen.tap(x, y);
};
const fileMenuTitle = (page) => page.locator(`${pad} .menu-title`);
const fileMenuItem = (page, name) => page.getByRole('menu', { name: 'File' }).getByRole('menuitem', { name });
async function chooseFromFile(page, item) {
  await tap(page, fileMenuTitle(page));
  await fileMenuItem(page, item).waitFor();
  await tap(page, fileMenuItem(page, item));
}
const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

// A finger put down at FROM, moved to TO in steps and lifted, as touch events through the DevTools session:
// the browser makes pointer events of them and decides, by touch-action, whether it takes the gesture over.
// CONTACT gives the finger a contact area (radiusX, radiusY), which Chromium's touch adjustment goes by; REST
// holds it still for that many milliseconds before it lifts. A finger lifted as it moves flings, and Chromium
// takes a tap soon after for the fling's stop, not for a tap.
async function fingerDrag(page, cdp, from, to, steps = 6, { contact = {}, rest = 0 } = {}) {
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: from.x, y: from.y, ...contact }]);
  for (let step = 1; step <= steps; step += 1)
    await touch('touchMove', [{ x: from.x + ((to.x - from.x) * step) / steps, y: from.y + ((to.y - from.y) * step) / steps, ...contact }]);
  if (rest) await new Promise((resolve) => setTimeout(resolve, rest));
  await touch('touchEnd', []);
  await page.evaluate(frames);
}

// What shows of the page: the desktop, each window's frame, the visual viewport, and everything that may
// have scrolled or zoomed.
function screenState(page) {
  return page.evaluate(({ pad, about }) => {
    const rect = (element) => {
      if (!element) return null;
      const { left, top, width, height } = element.getBoundingClientRect();
      return { left, top, width, height };
    };
    const desktop = document.getElementById('desktop');
    const textbox = document.querySelector(`${pad} .textbox`);
    return {
      desktop: rect(desktop),
      pad: rect(document.querySelector(pad)),
      client: rect(document.querySelector(`${pad} .client`)),
      text: rect(textbox),
      about: rect(document.querySelector(about)),
      maximised: document.querySelector(pad)?.classList.contains('maximised') ?? false,
      viewport: { left: 0, top: 0, width: innerWidth, height: innerHeight },
      visual: { left: visualViewport.offsetLeft, top: visualViewport.offsetTop, width: visualViewport.width,
        height: visualViewport.height },
      scrolled: { pageX: scrollX, pageY: scrollY, desktopLeft: desktop.scrollLeft, desktopTop: desktop.scrollTop,
        zoom: visualViewport.scale },
    };
  }, { pad, about });
}

const noScroll = { pageX: 0, pageY: 0, desktopLeft: 0, desktopTop: 0, zoom: 1 };

function assertWithin(inner, outer, what) {
  const slack = 0.5;
  assert.ok(inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
    inner.left + inner.width <= outer.left + outer.width + slack && inner.top + inner.height <= outer.top + outer.height + slack,
    `${what} ${JSON.stringify(inner)} is not wholly within ${JSON.stringify(outer)}`);
}

// The resize rule: the text area is the outer size less 8 × 45, and fills the client area.
function assertTextAreaFits({ pad: outer, client, text }, when) {
  assert.deepEqual({ width: text.width, height: text.height }, { width: outer.width - 8, height: outer.height - 45 },
    `text area against the outer size less 8 × 45 ${when}`);
  assert.deepEqual(text, client, `text area against the client area ${when}`);
}

// Every target for a finger in the window SELECTOR (or the page's message) and on the task bar, with the area that a finger gets
// it in, as elementFromPoint finds it: from the drawn box's centre out to where another element answers
// (up to 30 px each way), and the points of that rectangle (its corners, a pixel in: Chromium hit-tests
// whole pixels) where something else answers. The drawn scroll bars' targets are each arrow, each thumb,
// and the track's free room either side of its thumb; two of their areas that meet share the points
// between them, each taking those nearer to what is drawn of it.
function fingerAreas(page, selector) {
  return page.evaluate((selector) => {
    const frame = document.querySelector(selector);
    const shown = (element) => element.getClientRects().length > 0;
    const elements = [...frame.querySelectorAll('.title-button, .menu-title, .menu-item, .button, .grip'),
      ...document.querySelectorAll('#taskbar button')].filter(shown);
    const targets = elements.map((element) => ({ element, drawn: element.getBoundingClientRect(),
      hits: (found) => element.contains(found),
      name: element.getAttribute('aria-label') ?? (element.classList.contains('grip') ? element.className : element.textContent) }));
    // What is drawn of a bar: its area reaches beyond that by transparent borders.
    const drawnBar = (bar) => {
      const outer = bar.getBoundingClientRect();
      return new DOMRect(outer.left + bar.clientLeft, outer.top + bar.clientTop, bar.clientWidth, bar.clientHeight);
    };
    for (const bar of [...frame.querySelectorAll('.scroll-bar')].filter(shown)) {
      const vertical = bar.classList.contains('vertical');
      const which = vertical ? 'the vertical bar\'s' : 'the horizontal bar\'s';
      const part = (element, name) => targets.push({ element, name: `${which} ${name}`, drawn: element.getBoundingClientRect(),
        hits: (found) => found === element });
      part(bar.querySelector('.back'), 'back arrow');
      part(bar.querySelector('.forward'), 'forward arrow');
      const thumb = bar.querySelector('.scroll-thumb');
      if (shown(thumb)) part(thumb, 'thumb');
      // The track's free room: between the arrows, less the thumb.
      const rect = drawnBar(bar);
      const along = (r) => vertical ? [r.top, r.bottom] : [r.left, r.right];
      const [first, last] = along(rect);
      const arrow = vertical ? rect.width : rect.height;
      const [thumbStart, thumbEnd] = shown(thumb) ? along(thumb.getBoundingClientRect()) : [last - arrow, last - arrow];
      for (const [name, from, to] of [['track before the thumb', first + arrow, thumbStart], ['track after the thumb', thumbEnd, last - arrow]]) {
        if (to - from < 1) continue;
        const drawn = vertical ? new DOMRect(rect.left, from, rect.width, to - from) : new DOMRect(from, rect.top, to - from, rect.height);
        targets.push({ element: bar, name: `${which} ${shown(thumb) ? name : 'track'}`, drawn, hits: (found) => found === bar });
      }
    }
    const distance = (px, py, box) => Math.hypot(Math.max(box.left - px, 0, px - box.right), Math.max(box.top - py, 0, py - box.bottom));
    const drawnOf = (element) => element.classList.contains('scroll-bar') ? drawnBar(element) : element.getBoundingClientRect();
    return targets.map(({ name, drawn: box, hits: hitsFound }) => {
      const x = Math.floor(box.left + box.width / 2), y = Math.floor(box.top + box.height / 2);
      const hits = (px, py) => hitsFound(document.elementFromPoint(px, py));
      const reach = (dx, dy) => {
        let step = 0;
        while (step < 30 && hits(x + dx * (step + 1), y + dy * (step + 1))) step += 1;
        return step;
      };
      const left = x - reach(-1, 0), right = x + reach(1, 0) + 1, top = y - reach(0, -1), bottom = y + reach(0, 1) + 1;
      const missed = [];
      for (const [px, py] of [[left, top], [right - 1, top], [left, bottom - 1], [right - 1, bottom - 1]]) {
        if (hits(px, py)) continue;
        const found = document.elementFromPoint(px, py);
        const sharedWithNearer = found?.closest('.scroll-bars') && distance(px, py, drawnOf(found)) < distance(px, py, box);
        if (!sharedWithNearer) missed.push(`(${px}, ${py}) gives ${found?.className || 'nothing'}`);
      }
      return { name, drawn: `${box.width} × ${box.height}`, width: right - left, height: bottom - top, missed };
    });
  }, selector);
}

async function assertTargetsHit(page, selector, when) {
  const found = await fingerAreas(page, selector);
  assert.ok(found.length > 0, `no targets in ${selector}`);
  for (const { name, drawn, width, height, missed } of found) {
    assert.ok(width >= 24 && height >= 24, `${name} ${when}: ${width} × ${height} for a finger (drawn ${drawn}; ${missed})`);
    assert.deepEqual(missed, [], `${name} (drawn ${drawn}) ${when}: corners of its ${width} × ${height} that a finger misses`);
  }
}

// The text area's last character and the part of the text area that shows, in the page's coordinates.
function lastCharacter(page) {
  return page.evaluate((pad) => {
    const box = document.querySelector(`${pad} .textbox`);
    const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
    let node = null;
    for (let next = walker.nextNode(); next; next = walker.nextNode()) if (next.length) node = next;
    const range = document.createRange();
    range.setStart(node, node.length - 1);
    range.setEnd(node, node.length);
    const { left, right, top, bottom } = range.getBoundingClientRect();
    const outer = box.getBoundingClientRect();
    const viewLeft = outer.left + box.clientLeft, viewTop = outer.top + box.clientTop;
    return { character: { left, right, top, bottom },
      view: { left: viewLeft, top: viewTop, right: viewLeft + box.clientWidth, bottom: viewTop + box.clientHeight } };
  }, pad);
}

// With GROMFPAD_SHOTS naming a folder, a picture of the page there, to look at.
async function shot(page, name) {
  if (process.env.GROMFPAD_SHOTS) await page.screenshot({ path: join(process.env.GROMFPAD_SHOTS, `${name}.png`) });
}

describe('on phones and tablets', { concurrency }, () => {
  for (const device of devices) {
    test(`on ${device.name} both windows show whole and reachable, and nothing scrolls`, fresh(async (page) => {
      const start = await screenState(page);
      assert.deepEqual(start.scrolled, noScroll, 'scrolled or zoomed at the start');
      assertWithin(start.desktop, start.viewport, 'the desktop');
      assertWithin(start.pad, start.desktop, 'the main window');
      assertTextAreaFits(start, 'at the start');
      if (device.fits) {
        assert.equal(start.maximised, false, 'maximised where its design fits');
        assert.deepEqual({ width: start.client.width, height: start.client.height }, { width: 561, height: 424 }, 'client area');
      } else {
        assert.equal(start.maximised, true, 'maximised where its design does not fit');
        assert.deepEqual(start.pad, start.desktop, 'the maximised main window against the desktop');
      }
      await shot(page, `phone-${device.width}x${device.height}-main`);
      await assertTargetsHit(page, pad, 'in the main window');

      await chooseFromFile(page, 'About');
      await page.locator(about).waitFor();
      await page.waitForFunction(() => document.activeElement?.textContent === 'OK');
      await page.evaluate(frames);
      const shown = await screenState(page);
      assert.deepEqual(shown.scrolled, noScroll, 'scrolled or zoomed with OK focused');
      assertWithin(shown.about, shown.desktop, 'the About window');
      assertWithin(shown.about, shown.visual, 'the About window against the visual viewport');
      await shot(page, `phone-${device.width}x${device.height}-about`);
      await assertTargetsHit(page, about, 'in the About window');

      await tap(page, page.locator(`${about} .button`));
      assert.equal(await page.locator(about).count(), 0, 'About windows after a tap on OK');
      await chooseFromFile(page, 'Exit');
      const again = page.getByRole('button', { name: 'Start GromfPad again' });
      await again.waitFor();
      const ended = await screenState(page);
      assert.deepEqual(ended.scrolled, noScroll, 'scrolled or zoomed once the program ended');
      await assertTargetsHit(page, '#ended', 'once the program ended');
      await Promise.all([page.waitForEvent('load'), tap(page, again)]);
      await programStarted(page);
      assert.equal(await shownText(page), '', 'the text after a new start');
    }, onDevice(device)));

    test(`on ${device.name} a finger moves the window by its title bar and sizes it by a corner and an edge`, fresh(async (page, { context }) => {
      const cdp = await context.newCDPSession(page);
      await page.evaluate(() => {
        window.cancelled = 0;
        addEventListener('pointercancel', () => { window.cancelled += 1; }, true);
      });
      if (!device.fits) {
        await tap(page, page.getByRole('button', { name: 'Restore' }));
        await page.evaluate(frames); // the drawn scroll bars follow the text area's size at the next frame
        const restored = await screenState(page);
        assert.equal(restored.maximised, false, 'maximised after Restore');
        assertWithin(restored.pad, restored.desktop, 'the restored window');
        assertTextAreaFits(restored, 'restored');
      }
      await assertTargetsHit(page, pad, 'with the window restored');
      const before = (await screenState(page)).pad;
      const caption = centreOf(await page.locator(`${pad} .caption`).boundingBox());
      await fingerDrag(page, cdp, caption, { x: caption.x + 10, y: caption.y + 12 });
      const moved = await screenState(page);
      assert.deepEqual(moved.pad, { ...before, left: before.left + 10, top: before.top + 12 }, 'frame after the title bar\'s drag');
      // Back where it was, with a finger's room around it again.
      const movedCaption = centreOf(await page.locator(`${pad} .caption`).boundingBox());
      await fingerDrag(page, cdp, movedCaption, { x: movedCaption.x - 10, y: movedCaption.y - 12 });
      assert.deepEqual((await screenState(page)).pad, before, 'frame after the title bar was dragged back');

      // Each grip is taken at the middle of its area and moved by (dx, dy).
      const sizings = [
        ['the bottom right corner', 'se', -30, -40, (o) => ({ ...o, width: o.width - 30, height: o.height - 40 })],
        ['the left edge', 'w', 15, 0, (o) => ({ ...o, left: o.left + 15, width: o.width - 15 })],
        ['the top edge', 'n', 0, 10, (o) => ({ ...o, top: o.top + 10, height: o.height - 10 })],
      ];
      for (const [name, grip, dx, dy, expect] of sizings) {
        const from = (await screenState(page)).pad;
        const handle = centreOf(await page.locator(`${pad} .grip-${grip}`).boundingBox());
        await fingerDrag(page, cdp, handle, { x: handle.x + dx, y: handle.y + dy });
        const after = await screenState(page);
        assert.deepEqual(after.pad, expect(from), `frame after a finger dragged ${name}`);
        assertTextAreaFits(after, `after a finger dragged ${name}`);
      }
      assert.equal(await page.evaluate(() => window.cancelled), 0, 'pointercancel events: the browser took a drag over');
      assert.deepEqual((await screenState(page)).scrolled, noScroll, 'scrolled or zoomed by the drags');
    }, onDevice(device)));
  }

  // Chromium moves a finger's press onto the nearest thing that takes presses, a few pixels in from the
  // corner (the scroll bars' corner, the Close button); the corner's square is the frame's all the same.
  test('on a tablet a finger sizes the main window from each corner, at its very edge and over what is drawn inside it', fresh(async (page, { context }) => {
    const cdp = await context.newCDPSession(page);
    await page.evaluate(() => {
      window.cancelled = 0;
      addEventListener('pointercancel', () => { window.cancelled += 1; }, true);
    });
    // A finger's contact area, held still before it lifts.
    const finger = { contact: { radiusX: 11, radiusY: 11 }, rest: 150 };
    // Each corner, as which way it lies across and down; each press that many pixels in from it.
    const corners = [['top left', -1, -1], ['top right', 1, -1], ['bottom left', -1, 1], ['bottom right', 1, 1]];
    for (const [name, across, down] of corners) {
      for (const inset of [2, 12]) {
        const from = (await screenState(page)).pad;
        const at = { x: across < 0 ? from.left + inset : from.left + from.width - inset,
          y: down < 0 ? from.top + inset : from.top + from.height - inset };
        const under = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.className, at);
        const when = `after a finger dragged the ${name} corner ${inset} px in (over ${under})`;
        // 30 × 20 smaller, then back.
        await fingerDrag(page, cdp, at, { x: at.x - 30 * across, y: at.y - 20 * down }, 6, finger);
        const smaller = await screenState(page);
        assert.deepEqual(smaller.pad, { left: from.left + (across < 0 ? 30 : 0), top: from.top + (down < 0 ? 20 : 0),
          width: from.width - 30, height: from.height - 20 }, `frame ${when}`);
        assertTextAreaFits(smaller, when);
        const back = { x: at.x - 30 * across, y: at.y - 20 * down };
        await fingerDrag(page, cdp, back, at, 6, finger);
        assert.deepEqual((await screenState(page)).pad, from, `frame ${when} and back`);
      }
    }
    assert.equal(await page.evaluate(() => window.cancelled), 0, 'pointercancel events: the browser took a drag over');
    assert.deepEqual((await screenState(page)).scrolled, noScroll, 'scrolled or zoomed by the drags');
    await shot(page, 'tablet-corners');
    // The Close button lies in its corner's square: a tap there still closes the window.
    await tap(page, page.getByRole('button', { name: 'Close' }));
    await page.getByRole('button', { name: 'Start GromfPad again' }).waitFor();
  }, onDevice(devices.find(({ width }) => width === 820))));

  // The drawn scroll bars: their areas reach over the text and along the track beyond what is drawn, and
  // what a finger presses there is the bar's, never the text's.
  test('every part of the drawn scroll bars takes a finger, a short thumb too, and a press beyond what is drawn acts on the bar', fresh(async (page) => {
    // Half way down, more than a page from the top; a line so long that its thumb is short.
    for (let line = 0; line < 240; line += 1) await page.keyboard.press('Enter');
    await page.keyboard.type('x'.repeat(1300));
    const scrollTo = async (share) => {
      await page.evaluate(({ pad, share }) => {
        const box = document.querySelector(`${pad} .textbox`);
        box.scrollTop = Math.round((box.scrollHeight - box.clientHeight) * share);
        box.scrollLeft = Math.round((box.scrollWidth - box.clientWidth) * share);
      }, { pad, share });
      await page.evaluate(frames);
    };
    // The text area's scroll and selection, and each bar's drawn box and thumb.
    const state = () => page.evaluate((pad) => {
      const box = document.querySelector(`${pad} .textbox`);
      const selection = getSelection();
      const bar = (vertical) => {
        const element = document.querySelector(`${pad} .scroll-bar.${vertical ? 'vertical' : 'horizontal'}`);
        const outer = element.getBoundingClientRect();
        const left = outer.left + element.clientLeft, top = outer.top + element.clientTop;
        const { left: thumbLeft, top: thumbTop, width, height } = element.querySelector('.scroll-thumb').getBoundingClientRect();
        return { left, top, right: left + element.clientWidth, bottom: top + element.clientHeight,
          thumb: { left: thumbLeft, top: thumbTop, right: thumbLeft + width, bottom: thumbTop + height, length: vertical ? height : width } };
      };
      return { down: box.scrollTop, across: box.scrollLeft, page: box.clientHeight,
        selection: { node: selection.focusNode?.textContent?.length, offset: selection.focusOffset, collapsed: selection.isCollapsed },
        focused: document.activeElement === box, vertical: bar(true), horizontal: bar(false) };
    }, pad);
    const thumbs = async () => (await fingerAreas(page, pad)).filter(({ name }) => name.endsWith('\'s thumb'));

    await scrollTo(0.5);
    const middle = await state();
    assert.ok(middle.horizontal.thumb.length < 24, `the horizontal thumb is ${middle.horizontal.thumb.length} px long, not short`);
    await shot(page, 'phone-scroll-bars');
    await assertTargetsHit(page, pad, 'with the text scrolled half way');
    // By the corner the two forward arrows' areas meet over the text: a point there that either takes is the
    // one's that is drawn nearer to it.
    const misplaced = await page.evaluate((pad) => {
      const [down, across] = ['vertical', 'horizontal'].map((bar) => document.querySelector(`${pad} .scroll-bar.${bar} .forward`));
      const { left } = down.getBoundingClientRect(), { top } = across.getBoundingClientRect();
      const wrong = [];
      for (let x = Math.floor(left) - 10; x < left; x += 1) {
        for (let y = Math.floor(top) - 10; y < top; y += 1) {
          const found = document.elementFromPoint(x, y);
          const nearer = left - x < top - y ? down : top - y < left - x ? across : found;
          if ((found === down || found === across) && found !== nearer) wrong.push(`(${x}, ${y})`);
        }
      }
      return wrong;
    }, pad);
    assert.deepEqual(misplaced, [], 'points by the corner that the forward arrow drawn farther from them takes');
    // At either end each thumb lies beside an arrow: its area runs on along the track's other side.
    for (const [share, where] of [[0, 'at the start'], [1, 'at the end']]) {
      await scrollTo(share);
      const found = await thumbs();
      assert.equal(found.length, 2, `thumbs ${where}`);
      for (const { name, width, height, missed } of found) {
        assert.ok(width >= 24 && height >= 24, `${name} ${where}: ${width} × ${height} for a finger`);
        assert.deepEqual(missed, [], `${name} ${where}: corners a finger misses`);
      }
    }

    // Each press lands outside what is drawn of the part (by 5 px over the text, or along the track); the
    // scroll moves as that part moves it.
    const line = (before, after) => after !== before && Math.abs(after - before) < before / 10;
    const presses = [
      ['the upper arrow, over the text', ({ vertical: v }) => ({ x: v.left - 5, y: v.top + 7 }),
        (before, after) => after.down < before.down && line(before.down, after.down)],
      ['the lower arrow, along the track', ({ vertical: v }) => ({ x: (v.left + v.right) / 2, y: v.bottom - 15 - 5 }),
        (before, after) => after.down > before.down && line(before.down, after.down)],
      ['the vertical track above the thumb, over the text', ({ vertical: v }) => ({ x: v.left - 5, y: (v.top + v.thumb.top) / 2 }),
        (before, after) => after.down === before.down - before.page],
      ['the right arrow, over the text', ({ horizontal: h }) => ({ x: h.right - 7, y: h.top - 3 }),
        (before, after) => after.across > before.across && line(before.across, after.across)],
    ];
    for (const [name, at, moved] of presses) {
      await scrollTo(0.5);
      const before = await state();
      const { x, y } = at(before);
      await page.touchscreen.tap(x, y);
      await page.evaluate(frames);
      const after = await state();
      assert.ok(moved(before, after), `a tap on ${name} at (${x}, ${y}) scrolled from ${before.down}, ${before.across} to ${after.down}, ${after.across}`);
      assert.deepEqual({ selection: after.selection, focused: after.focused }, { selection: before.selection, focused: true },
        `the text's selection and focus after a tap on ${name}`);
    }
    // The short thumb is taken by a finger beside it, over the text, and dragged.
    await scrollTo(0.5);
    const before = await state();
    const { thumb } = before.horizontal;
    const from = { x: (thumb.left + thumb.right) / 2, y: before.horizontal.top - 4 };
    await page.evaluate(() => { window.cancelled = 0; addEventListener('pointercancel', () => { window.cancelled += 1; }, true); });
    const cdp = await page.context().newCDPSession(page);
    await fingerDrag(page, cdp, from, { x: from.x - 60, y: from.y });
    const after = await state();
    assert.ok(Math.abs(after.horizontal.thumb.left - (thumb.left - 60)) <= 1,
      `the thumb at ${after.horizontal.thumb.left} after a finger took it at ${from.x} and moved 60 px back from ${thumb.left}`);
    assert.equal(await page.evaluate(() => window.cancelled), 0, 'pointercancel events: the browser took the drag over');
    assert.deepEqual(after.selection, before.selection, 'the text\'s selection after the drag');
  }, onDevice(devices[0])));

  test('a tap on the text area gives it the keyboard with a caret, and a double tap zooms nothing', fresh(async (page) => {
    await page.keyboard.type('abc');
    await page.evaluate(() => document.activeElement.blur());
    await tap(page, page.locator(`${pad} .textbox`));
    const state = await page.evaluate((pad) => {
      const box = document.querySelector(`${pad} .textbox`);
      const selection = getSelection();
      return { focused: document.activeElement === box, editable: box.isContentEditable,
        caret: selection.isCollapsed && box.contains(selection.focusNode) };
    }, pad);
    assert.deepEqual(state, { focused: true, editable: true, caret: true }, 'the text area after a tap');
    const box = await page.locator(`${pad} .textbox`).boundingBox();
    for (let tapped = 0; tapped < 2; tapped += 1) await page.touchscreen.tap(box.x + 60, box.y + 60);
    await page.waitForTimeout(400); // a double tap's zoom is animated
    assert.deepEqual((await screenState(page)).scrolled, noScroll, 'scrolled or zoomed by a double tap');
    assert.equal(await shownText(page), 'gro', 'the text after the taps');
  }, onDevice(devices[0])));

  test('a finger swiping over the text area scrolls the text in it, and neither the desktop nor the page', fresh(async (page, { context }) => {
    for (let line = 0; line < 80; line += 1) await page.keyboard.type('abcdefgh\n');
    const cdp = await context.newCDPSession(page);
    const box = await page.locator(`${pad} .textbox`).boundingBox();
    const scrollTop = () => page.evaluate((pad) => document.querySelector(`${pad} .textbox`).scrollTop, pad);
    const bottom = await scrollTop();
    await fingerDrag(page, cdp, { x: box.x + 100, y: box.y + 100 }, { x: box.x + 100, y: box.y + 400 }, 10);
    await page.waitForTimeout(300); // a fling may go on a little
    const up = await scrollTop();
    assert.ok(up < bottom, `the text area's scrollTop ${up} after a swipe down, against ${bottom} before it`);
    // Swiping on past the top: nothing else takes the scroll over.
    for (let swipe = 0; swipe < 6; swipe += 1)
      await fingerDrag(page, cdp, { x: box.x + 100, y: box.y + 100 }, { x: box.x + 100, y: box.y + 600 }, 10);
    await page.waitForTimeout(300);
    assert.equal(await scrollTop(), 0, 'the text area\'s scrollTop after swiping past its top');
    const after = await screenState(page);
    assert.deepEqual(after.scrolled, noScroll, 'scrolled or zoomed by the swipes');
    assert.deepEqual(after.pad, after.desktop, 'the maximised window after the swipes');
  }, onDevice(devices[0])));

  // What a long press does to a word, the platform's own selection, is made here with the selection API:
  // Chromium's emulation turns a held finger into no long press.
  test('a word selected in the text area is what Copy copies, and the text stays', fresh(async (page) => {
    await page.keyboard.type('abcdefghijklm');
    await page.evaluate((pad) => {
      const node = document.querySelector(`${pad} .textbox .block`).firstChild;
      getSelection().setBaseAndExtent(node, 7, node, 13);
    }, pad);
    assert.equal(await page.evaluate(() => getSelection().toString()), 'gromf!', 'the selection');
    const copied = await page.evaluate(async () => {
      await navigator.clipboard.writeText('BEFORE');
      document.execCommand('copy'); // what the selection's Copy runs
      return navigator.clipboard.readText();
    });
    assert.equal(copied, 'gromf!', 'the clipboard');
    assert.equal(await shownText(page), 'gromf! gromf!', 'the text after Copy');
  }, onDevice(devices[0], { permissions: ['clipboard-read', 'clipboard-write'] })));

  // An on-screen keyboard that takes the lower part of the page (the viewport made lower, as Chromium on
  // Android does with interactive-widget=resizes-content) leaves the window on what is still seen.
  for (const device of devices) {
    test(`on ${device.name} the window follows the page when a keyboard takes its lower part, the end of the text in view`, fresh(async (page) => {
      for (let line = 0; line < 60; line += 1) await page.keyboard.type('abcdefgh\n');
      await page.keyboard.type('ab');
      await page.setViewportSize({ width: device.width, height: Math.round(device.height * 0.55) });
      await page.evaluate(frames);
      const lower = await screenState(page);
      assertWithin(lower.pad, lower.desktop, 'the main window on the lower page');
      assertWithin(lower.pad, lower.visual, 'the main window against the visual viewport');
      if (!device.fits) assert.deepEqual(lower.pad, lower.desktop, 'the maximised window against the lower desktop');
      assertTextAreaFits(lower, 'on the lower page');
      const end = async (when) => {
        const { character, view } = await lastCharacter(page);
        const bottom = Math.min(view.bottom, lower.visual.top + lower.visual.height);
        assert.ok(character.top >= view.top - 0.5 && character.bottom <= bottom + 0.5 && character.right <= view.right + 0.5,
          `the last character ${when} at ${JSON.stringify(character)}, outside the shown part ${JSON.stringify(view)}`);
      };
      await end('right after the page became lower');
      await page.keyboard.type('abc');
      await end('after typing');
      assert.deepEqual(lower.scrolled, noScroll, 'scrolled or zoomed on the lower page');
      await shot(page, `phone-${device.width}x${device.height}-keyboard`);
    }, onDevice(device)));
  }
});

describe('when the screen changes', { concurrency }, () => {
  test('turned with About open, both windows stay whole on the desktop, About scaled only while it must be', fresh(async (page) => {
    await chooseFromFile(page, 'About');
    await page.locator(about).waitFor();
    const scaleOf = () => page.evaluate((about) => {
      const frame = document.querySelector(about);
      return frame.getBoundingClientRect().width / frame.offsetWidth;
    }, about);
    for (const [width, height] of [[844, 390], [390, 844]]) {
      await page.setViewportSize({ width, height });
      await page.evaluate(frames);
      const state = await screenState(page);
      assert.deepEqual(state.pad, state.desktop, `the maximised main window against the desktop at ${width} × ${height}`);
      assertTextAreaFits(state, `at ${width} × ${height}`);
      assertWithin(state.about, state.desktop, `the About window at ${width} × ${height}`);
      assert.deepEqual(state.scrolled, noScroll, `scrolled or zoomed at ${width} × ${height}`);
      const scale = await scaleOf();
      if (width > 618) assert.equal(scale, 1, `About's scale at ${width} × ${height}`);
      else assert.ok(scale < 1, `About's scale at ${width} × ${height}: ${scale}`);
    }
    await tap(page, page.locator(`${about} .button`));
    assert.equal(await page.locator(about).count(), 0, 'About windows after a tap on OK');
  }, onDevice(devices[0])));

  // Safari's keyboard covers the lower part of the page without resizing it: only the visual viewport
  // shrinks, and may be scrolled. Chromium has no such keyboard; the page is given a visual viewport of
  // that shape instead, and told that it changed.
  const viewports = [
    ['the lower part covered', { offsetLeft: 0, offsetTop: 0, width: 390, height: 420, scale: 1 }, true],
    ['the lower part covered and the view scrolled down', { offsetLeft: 0, offsetTop: 150, width: 390, height: 420, scale: 1 }, true],
    ['the page pinch-zoomed', { offsetLeft: 40, offsetTop: 150, width: 195, height: 422, scale: 2 }, false],
  ];
  for (const [name, shape, follows] of viewports) {
    test(`with ${name}, the maximised window ${follows ? 'follows what is seen' : 'stays as it is'}`, fresh(async (page) => {
      for (let line = 0; line < 60; line += 1) await page.keyboard.type('abcdefgh\n');
      await page.keyboard.type('ab');
      const before = await screenState(page);
      await page.evaluate((shape) => {
        window.visualViewport = Object.assign(new EventTarget(), shape);
        window.dispatchEvent(new Event('resize'));
      }, shape);
      const after = await screenState(page);
      if (!follows) {
        assert.deepEqual(after.pad, before.pad, 'the maximised window under a pinch zoom');
        return;
      }
      assert.deepEqual(after.pad, { left: shape.offsetLeft, top: shape.offsetTop, width: shape.width, height: shape.height },
        'the maximised window against the visual viewport');
      assertTextAreaFits(after, 'in the visual viewport');
      await page.keyboard.type('abc');
      const last = (await lastCharacter(page)).character.bottom;
      assert.ok(last <= shape.offsetTop + shape.height, `the last character's bottom ${last} below the visual viewport's`);
    }, onDevice(devices[0])));
  }
});
