// The look in Chromium: scroll bars drawn where the engine's own vanish (a phone), 3-D edges and etched lines
// that show, and a forced-colours mode's colours followed.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromiumFixture } from './fixture.mjs';

const pad = '[data-form=frmPad]';
const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const desktop = { viewport: { width: 1024, height: 768 } };
const arrow = 15; // each drawn bar's arrows are squares of its thickness

const { fresh: freshProgram } = chromiumFixture();
// BODY on a fresh start of the program in a context made with OPTIONS: a viewport, and the context's own.
const fresh = ({ viewport, ...device }, body) => freshProgram(body, { viewport, device });

// Two frames: the drawn bars follow the scroll once a frame.
const frames = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// The text area, its engine's own bars, and each drawn bar's track and thumb along its length, in CSS pixels.
function bars(page) {
  return page.evaluate(({ pad, arrow }) => {
    const box = document.querySelector(`${pad} .textbox`);
    const outer = box.getBoundingClientRect();
    const shown = (element) => element && element.getClientRects().length > 0;
    const bar = (vertical) => {
      const element = document.querySelector(`${pad} .scroll-bar.${vertical ? 'vertical' : 'horizontal'}`);
      if (!shown(element)) return null;
      // What is drawn of it: where the pointer is a finger, its area reaches beyond that by transparent borders.
      const outer = element.getBoundingClientRect();
      const rect = { left: outer.left + element.clientLeft, top: outer.top + element.clientTop,
        width: element.clientWidth, height: element.clientHeight };
      const thumb = element.querySelector('.scroll-thumb');
      const start = vertical ? rect.top : rect.left;
      const length = vertical ? rect.height : rect.width;
      const t = shown(thumb) ? thumb.getBoundingClientRect() : null;
      return {
        rect: { left: rect.left, top: rect.top, right: rect.left + rect.width, bottom: rect.top + rect.height },
        track: length - 2 * arrow,
        thumb: t && { offset: (vertical ? t.top : t.left) - start - arrow, length: vertical ? t.height : t.width },
        scrolled: vertical ? box.scrollTop : box.scrollLeft,
        maximum: vertical ? box.scrollHeight - box.clientHeight : box.scrollWidth - box.clientWidth,
      };
    };
    return {
      view: { right: outer.left + box.clientLeft + box.clientWidth, bottom: outer.top + box.clientTop + box.clientHeight },
      ownBarsRoom: { across: box.offsetWidth - box.clientWidth - 2 * box.clientLeft,
        down: box.offsetHeight - box.clientHeight - 2 * box.clientTop },
      vertical: bar(true),
      horizontal: bar(false),
    };
  }, { pad, arrow });
}

// Where the thumb stands for the scroll position: its share of the track's free room is the share scrolled,
// to the pixel.
function assertThumbFollows(bar, when) {
  assert.ok(bar.thumb, `no thumb ${when}`);
  const room = bar.track - bar.thumb.length;
  const expected = bar.maximum > 0 ? (room * bar.scrolled) / bar.maximum : 0;
  assert.ok(Math.abs(bar.thumb.offset - expected) <= 1,
    `thumb at ${bar.thumb.offset} of ${room} ${when}, expected ${expected} (scrolled ${bar.scrolled} of ${bar.maximum})`);
}

// The main window fills the phone's screen, so that both bars are on it.
async function fitMainWindow(page) {
  const { width } = page.viewportSize();
  const right = await page.locator(pad).evaluate((frame) => frame.getBoundingClientRect().right);
  if (right > width) await page.locator(`${pad} .maximise`).click();
}

async function typeLines(page, count) {
  for (let i = 0; i < count; i += 1) await page.keyboard.press('Enter');
  await frames(page);
}

describe('the text area\'s scroll bars', { concurrency: true }, () => {
  // Chromium on the desktop draws classic bars that take room; on a phone its bars take none and vanish.
  for (const [name, options, drawn] of [['on the desktop', desktop, false], ['on a phone', phone, true]]) {
    test(`${name} are ${drawn ? 'drawn by the page, leaving the text room for them' : 'the engine\'s own'}`, fresh(options, async (page) => {
      await fitMainWindow(page);
      await page.keyboard.type('x'.repeat(120));
      await frames(page);
      const state = await bars(page);
      if (!drawn) {
        assert.ok(state.ownBarsRoom.across > 0 && state.ownBarsRoom.down > 0, `the engine's bars take ${JSON.stringify(state.ownBarsRoom)}`);
        assert.deepEqual({ vertical: state.vertical, horizontal: state.horizontal }, { vertical: null, horizontal: null });
        return;
      }
      assert.ok(state.vertical && state.horizontal, 'both bars drawn');
      // The text's visible part ends where the bars begin: nothing of it lies under them.
      assert.equal(state.view.right, state.vertical.rect.left, 'the visible part\'s right against the vertical bar');
      assert.equal(state.view.bottom, state.horizontal.rect.top, 'the visible part\'s bottom against the horizontal bar');
      assertThumbFollows(state.horizontal, 'after a line wider than the view');
      assert.ok(state.horizontal.scrolled > 0, 'the long line scrolled across');
      assert.equal(state.vertical.thumb, null, 'no vertical thumb while every line shows');
    }));
  }

  test('follow typing past the view, and a dragged thumb stays under the pointer', fresh(phone, async (page) => {
    await fitMainWindow(page);
    await typeLines(page, 150);
    let state = await bars(page);
    assert.ok(state.vertical.scrolled > 0 && state.vertical.scrolled === state.vertical.maximum, 'scrolled to the end');
    assertThumbFollows(state.vertical, 'after 150 lines');

    // Dragged with the mouse to a third of the way down.
    const { rect, thumb, track } = state.vertical;
    const x = (rect.left + rect.right) / 2;
    const from = rect.top + arrow + thumb.offset + thumb.length / 2;
    const to = from - (thumb.offset - (track - thumb.length) / 3);
    await page.mouse.move(x, from);
    await page.mouse.down();
    await page.mouse.move(x, (from + to) / 2);
    await page.mouse.move(x, to);
    await page.mouse.up();
    await frames(page);
    state = await bars(page);
    assertThumbFollows(state.vertical, 'after a mouse drag');
    const centre = state.vertical.rect.top + arrow + state.vertical.thumb.offset + state.vertical.thumb.length / 2;
    assert.ok(Math.abs(centre - to) <= 1, `the thumb's centre at ${centre}, the pointer let go at ${to}`);
    assert.ok(Math.abs(state.vertical.scrolled - state.vertical.maximum / 3) <= state.vertical.maximum / state.vertical.track + 1,
      `scrolled ${state.vertical.scrolled} of ${state.vertical.maximum} after a drag a third of the way`);

    // Dragged by touch back to the top: the engine must not take the gesture over as a pan.
    const session = await page.context().newCDPSession(page);
    const touch = (type, y) => session.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    const start = centre;
    await touch('touchStart', start);
    for (const y of [start - 20, start - 60, rect.top]) await touch('touchMove', y);
    await touch('touchEnd');
    await frames(page);
    state = await bars(page);
    assert.equal(state.vertical.scrolled, 0, 'scrolled to the top by a touch drag');
    assertThumbFollows(state.vertical, 'after a touch drag');
  }));

  test('page on a track press, step on an arrow and follow a wheel and a pan, as the engine\'s own do', fresh(phone, async (page) => {
    await fitMainWindow(page);
    await typeLines(page, 150);
    const page1 = await page.locator(`${pad} .textbox`).evaluate((box) => box.clientHeight);
    let state = await bars(page);
    const { rect } = state.vertical;
    const x = (rect.left + rect.right) / 2;
    const before = state.vertical.scrolled;
    // A short press below the upper arrow, past where a finger's area for the arrow ends: above the thumb,
    // so one page back.
    await page.mouse.click(x, rect.top + 2 * arrow);
    await frames(page);
    state = await bars(page);
    assert.equal(state.vertical.scrolled, before - page1, 'scrolled a page back');
    assertThumbFollows(state.vertical, 'after a track press');
    // The lower arrow steps a line forward: less than a page, more than nothing.
    const paged = state.vertical.scrolled;
    await page.mouse.click(x, rect.bottom - arrow / 2);
    await frames(page);
    state = await bars(page);
    const step = state.vertical.scrolled - paged;
    assert.ok(step > 5 && step < page1 / 4, `the arrow stepped ${step} px`);
    assertThumbFollows(state.vertical, 'after an arrow press');
    // A wheel over the text scrolls it; over a bar, too.
    for (const [where, wheelX] of [['the text', rect.left - 100], ['the bar', x]]) {
      const from = state.vertical.scrolled;
      await page.mouse.move(wheelX, (rect.top + rect.bottom) / 2);
      await page.mouse.wheel(0, -120);
      await page.waitForFunction(({ pad, from }) => document.querySelector(`${pad} .textbox`).scrollTop < from, { pad, from });
      await frames(page);
      state = await bars(page);
      assertThumbFollows(state.vertical, `after a wheel over ${where}`);
    }
    // A finger's pan over the text scrolls it as the engine does; the thumb follows that too.
    const from = state.vertical.scrolled;
    const session = await page.context().newCDPSession(page);
    const touch = (type, y) => session.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x: rect.left - 100, y }] });
    await touch('touchStart', rect.top + 100);
    for (let y = rect.top + 110; y < rect.top + 300; y += 10) await touch('touchMove', y);
    await touch('touchEnd');
    await page.waitForFunction(({ pad, from }) => document.querySelector(`${pad} .textbox`).scrollTop < from, { pad, from });
    await frames(page);
    state = await bars(page);
    assertThumbFollows(state.vertical, 'after a touch pan over the text');
    // The keyboard stayed with the text area through every press.
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Text');
  }));

  test('a press on a bar of the window behind gives it the keyboard back, in its text area', fresh(phone, async (page) => {
    await fitMainWindow(page);
    await typeLines(page, 150);
    await page.getByRole('menubar').getByRole('menuitem', { name: 'File' }).click();
    await page.getByRole('menu', { name: 'File' }).getByRole('menuitem', { name: 'About' }).click();
    await page.waitForFunction(() => document.activeElement?.textContent === 'OK');
    const { rect } = (await bars(page)).vertical;
    for (const press of [(x, y) => page.mouse.click(x, y), (x, y) => page.touchscreen.tap(x, y)]) {
      await page.evaluate(() => document.querySelector('[data-form=frmAbout] .button').focus());
      await press((rect.left + rect.right) / 2, rect.top + arrow + 4);
      await frames(page);
      assert.deepEqual(await page.evaluate((pad) => ({ focused: document.activeElement?.getAttribute('aria-label'),
        active: document.querySelector(pad).classList.contains('active') }), pad), { focused: 'Text', active: true });
    }
  }));
});

// The colour of a CSS colour name as this engine gives it.
const colourOf = (page, name) => page.evaluate((name) => {
  const probe = document.createElement('div');
  probe.style.color = name;
  document.body.append(probe);
  const colour = getComputedStyle(probe).color;
  probe.remove();
  return colour;
}, name);

// Each edge's light and dark sides, and what they are seen against.
function edges(page) {
  return page.evaluate(() => {
    const sides = (selector, against) => {
      const element = document.querySelector(selector);
      const style = getComputedStyle(element);
      return { selector, light: style.borderTopColor, dark: style.borderBottomColor,
        against: getComputedStyle(document.querySelector(against)).backgroundColor };
    };
    return [
      sides('[data-form=frmPad]', '#desktop'),
      sides('[data-form=frmPad] .close', '[data-form=frmPad] .close'),
      sides('[data-form=frmPad] .textbox', '[data-form=frmPad] .client'),
      sides('[data-form=frmPad] .menu', '[data-form=frmPad] .menu'),
      sides('[data-form=frmPad] .menu-separator', '[data-form=frmPad] .menu'),
      sides('.task-button', '#taskbar'),
      sides('#taskbar', '#taskbar'),
    ];
  });
}

describe('the windows\' edges and colours', { concurrency: true }, () => {
  test('every etched line and 3-D edge shows against what is behind it', fresh(desktop, async (page) => {
    await page.getByRole('menubar').getByRole('menuitem', { name: 'File' }).click();
    for (const edge of await edges(page)) {
      if (edge.selector !== '#taskbar') assert.notEqual(edge.light, edge.dark, `${edge.selector}: both sides ${edge.light}`);
      // The desktop's blue shows a frame's light side well; every other edge is seen against the face.
      if (edge.selector !== '[data-form=frmPad]') assert.notEqual(edge.light, edge.against, `${edge.selector}'s light side`);
      assert.notEqual(edge.dark, edge.against, `${edge.selector}'s dark side`);
    }
  }));

  // On a phone the page draws the scroll bars: they take the system's colours too.
  for (const [name, options] of [['', desktop], [', the drawn scroll bars too', phone]]) {
    test(`a forced-colours mode gives every window the system's colours${name}`, fresh({ ...options, forcedColors: 'active' }, async (page) => {
      await page.getByRole('menubar').getByRole('menuitem', { name: 'File' }).click();
      const face = await colourOf(page, 'ButtonFace');
      const text = await colourOf(page, 'ButtonText');
      const seen = await page.evaluate(() => {
        const style = (selector) => getComputedStyle(document.querySelector(selector));
        const drawn = document.querySelector('[data-form=frmPad] .scroll-bar');
        return {
          window: style('[data-form=frmPad]').backgroundColor,
          menu: style('[data-form=frmPad] .menu').backgroundColor,
          item: style('[data-form=frmPad] .menu-item:not(:focus)').color,
          frameEdge: style('[data-form=frmPad]').borderBottomColor,
          separator: style('[data-form=frmPad] .menu-separator').borderTopColor,
          textArea: style('[data-form=frmPad] .textbox').backgroundColor,
          text: style('[data-form=frmPad] .textbox').color,
          ...(drawn && { track: getComputedStyle(drawn).backgroundColor,
            thumb: getComputedStyle(drawn.querySelector('.scroll-thumb')).backgroundColor }),
        };
      });
      assert.deepEqual(seen, { window: face, menu: face, item: text, frameEdge: text, separator: text,
        textArea: await colourOf(page, 'Field'), text: await colourOf(page, 'FieldText'),
        ...(options === phone && { track: face, thumb: text }) });
    }));
  }
});
