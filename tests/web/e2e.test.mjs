// End to end in one engine (GROMFPAD_ENGINE), what the table of behaviour cannot say of the page: drops, input
// methods and emoji, the caret in view, the drawn frame's geometry, the task bar, the About window's look, the
// ended page and a page that cannot start.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFile, mkdtemp, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { needsWatch, startEngine } from './engines/index.mjs';
import { element } from './elements.mjs';
import { mouseDrag, pageFolder, programStarted, serve, shownText } from './lib.mjs';
import { programFixture } from './fixture.mjs';

const { fresh, needs, engine, concurrency } = programFixture();
const clipboard = { clipboard: true };

const pad = '[data-form=frmPad]';
const about = '[data-form=frmAbout]';

// A step of a key table: a string is one key press by Playwright's name, type(TEXT) types each character.
const type = (text) => ({ type: text });
async function play(page, steps) {
  for (const step of steps) {
    if (typeof step === 'string') await page.press(step);
    else await page.type(step.type);
  }
}

const aboutWindow = (page) => element(page, '[role=dialog]', 'About GromfPad...');
const taskButton = (page) => element(page, 'nav[aria-label="Task bar"] button', 'GromfPad');
// A title-bar button of the main window by its name.
const padButton = (page, name) => element(page, `${pad} .titlebar button`, name);
const fileTitle = (page) => element(page, '[role=menubar] [role=menuitem][aria-haspopup]', 'File');
const fileItem = (page, name) => element(page, '[role=menu][aria-label=File] [role=menuitem]', name);

async function chooseFromFile(page, item) {
  await fileTitle(page).click();
  await fileItem(page, item).click();
}

// Outer frame, client area and text area of the main window, in CSS pixels.
function padGeometry(page) {
  return page.evaluate((pad) => {
    const rect = (element) => {
      const { left, top, width, height } = element.getBoundingClientRect();
      return { left, top, width, height };
    };
    const frame = document.querySelector(pad);
    return { outer: rect(frame), client: rect(frame.querySelector('.client')), text: rect(frame.querySelector('.textbox')) };
  }, pad);
}

const sizeOf = ({ width, height }) => ({ width, height });

function assertTextAreaFits({ outer, client, text }, when) {
  assert.deepEqual(sizeOf(text), { width: Math.max(0, outer.width - 8), height: Math.max(0, outer.height - 45) },
    `text area against the outer size less 8 × 45 ${when} (outer ${outer.width} × ${outer.height})`);
  assert.deepEqual(text, client, `text area against the client area ${when}`);
}

function desktopRect(page) {
  return page.evaluate(() => {
    const { left, top, width, height } = document.getElementById('desktop').getBoundingClientRect();
    return { left, top, width, height };
  });
}

// Where the text ends and what shows of it: the last character's box against the text area's visible part,
// and the selection (the caret) against the end of the text.
function caretState(page) {
  return page.evaluate((pad) => {
    const box = document.querySelector(`${pad} .textbox`);
    const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
    let last = null;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.length) last = node;
    const character = document.createRange();
    character.setStart(last, last.length - 1);
    character.setEnd(last, last.length);
    // WebKit adds an empty box at the end of the line before for a character that starts a line: the
    // character's own box is the one with a width.
    const { left, right, top, bottom } = [...character.getClientRects()].findLast((box) => box.width > 0)
      ?? character.getBoundingClientRect();
    const outer = box.getBoundingClientRect();
    const viewLeft = outer.left + box.clientLeft;
    const viewTop = outer.top + box.clientTop;
    const selection = getSelection();
    const rest = document.createRange();
    rest.setStart(selection.focusNode, selection.focusOffset);
    rest.setEnd(box, box.childNodes.length);
    return {
      lastCharacter: { left, right, top, bottom },
      view: { left: viewLeft, right: viewLeft + box.clientWidth, top: viewTop, bottom: viewTop + box.clientHeight },
      scrollLeft: box.scrollLeft,
      scrollTop: box.scrollTop,
      focused: document.activeElement === box,
      collapsed: selection.isCollapsed,
      inBox: box.contains(selection.focusNode),
      textAfterCaret: rest.toString(),
      wholeText: box.textContent,
    };
  }, pad);
}

function assertEndShown(state, when) {
  const { lastCharacter: c, view: v } = state;
  const slack = 0.5; // the text's sub-pixel places against whole-pixel scrolling
  assert.ok(c.left >= v.left - slack && c.right <= v.right + slack && c.top >= v.top - slack && c.bottom <= v.bottom + slack,
    `the last character ${when} lies at ${JSON.stringify(c)}, outside the shown part ${JSON.stringify(v)}`);
  assert.deepEqual({ focused: state.focused, collapsed: state.collapsed, inBox: state.inBox, textAfterCaret: state.textAfterCaret },
    { focused: true, collapsed: true, inBox: true, textAfterCaret: '' }, `the caret ${when}`);
}

// Where the characters at INDEXES of the shown text are: a point just inside each one's left edge, halfway down.
function pointsAt(page, indexes) {
  return page.evaluate(({ pad, indexes }) => indexes.map((index) => {
    let at = index;
    for (const block of document.querySelectorAll(`${pad} .textbox .block`)) {
      const node = block.firstChild;
      if (at < node.length) {
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + 1);
        const { left, top, bottom } = range.getBoundingClientRect();
        return { x: left + 1, y: (top + bottom) / 2 };
      }
      at -= node.length + 1;
    }
    throw new Error(`the shown text has no character ${index}`);
  }), { pad, indexes });
}

// Counts the events of TYPES that reach the page, to tell that a gesture really arrived.
async function countEvents(page, types) {
  await page.evaluate((types) => {
    window.heard = {};
    for (const type of types) {
      window.heard[type] = 0;
      document.addEventListener(type, () => { window.heard[type] += 1; }, true);
    }
  }, types);
  return () => page.evaluate(() => window.heard);
}

describe('characters off the US layout', { concurrency }, () => {
  // A layout's own characters may come as text with no key of their own (Playwright's ü and ß do).
  test('append letters of the cycle as any key does', fresh(async (page) => {
    await page.type('Grüße');
    assert.equal(await shownText(page), 'gromf');
  }));
});

describe('keys and gestures that insert nothing', { concurrency }, () => {
  // Meta, the system's own key, which the table of behaviour has no name for.
  test('Meta alone: nothing added, and the next key appends where the cycle is', fresh(async (page) => {
    await play(page, [type('abc'), 'Meta', type('d')]);
    assert.equal(await shownText(page), 'grom');
  }));

  test('text dropped onto the text area from outside the page inserts nothing',
    needs('cdp', 'a drop from outside the page is sent through Chromium\'s DevTools protocol'), fresh(async (page) => {
    await page.type('abc');
    const heard = await countEvents(page, ['drop']);
    const box = await element(page, `${pad} .textbox`).boundingBox();
    const cdp = await page.cdp();
    const data = { items: [{ mimeType: 'text/plain', data: 'DROPPED' }], dragOperationsMask: 1 };
    for (const dragType of ['dragEnter', 'dragOver', 'drop'])
      await cdp.send('Input.dispatchDragEvent', { type: dragType, x: box.x + 100, y: box.y + 100, data });
    assert.equal((await heard()).drop, 1, 'drop events that reached the page');
    await page.type('d');
    assert.equal(await shownText(page), 'grom');
  }));

  test('text of its own dragged with the mouse to another place moves nothing', fresh(async (page) => {
    await play(page, [type('abc'), 'Enter', type('abcde')]);
    const heard = await countEvents(page, ['dragstart', 'drop']);
    // The word "gromf" of the second line, dropped after the "o" of the first.
    const [word, target] = await pointsAt(page, ['gro\ng'.length + 1, 2]);
    await page.mouse.dblclick(word.x, word.y);
    assert.equal(await page.evaluate(() => getSelection().toString()), 'gromf', 'the word selected by double-click');
    // Firefox and WebKit start dragging text only for the X server's own pointer.
    await page.realMouse.move(word.x, word.y);
    await page.realMouse.down();
    await page.realMouse.move(target.x + 10, target.y, { steps: 8 });
    await page.realMouse.up();
    // The X server's pointer reaches the page after xdotool is done: the drop may come a moment later.
    await page.waitFor(() => window.heard.drop > 0, undefined, { timeout: 5000 }).catch(() => {});
    assert.deepEqual(await heard(), { dragstart: 1, drop: 1 }, 'drag events that reached the page');
    await page.type('z');
    assert.equal(await shownText(page), 'gro\ngromf!');
  }));

  test('an input method\'s composition inserts nothing; each letter it adds is a key, and its conversion none',
    needs('cdp', 'compositions are sent through Chromium\'s DevTools protocol'), fresh(async (page) => {
    await page.type('ab');
    const cdp = await page.cdp();
    await cdp.send('Input.imeSetComposition', { text: 'に', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.insertText', { text: '日本' });
    await page.type('c');
    assert.equal(await shownText(page), 'grom');
  }));

  test('a cancelled composition takes back the letters it added',
    needs('cdp', 'compositions are sent through Chromium\'s DevTools protocol'), fresh(async (page) => {
    await page.type('ab');
    const cdp = await page.cdp();
    await cdp.send('Input.imeSetComposition', { text: 'ka', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    await page.type('c');
    assert.equal(await shownText(page), 'gro');
  }));
});

describe('characters outside the BMP', { concurrency }, () => {
  // Two UTF-16 units, two key presses: the emoji as a layout's key would send it, and as text alone. A key
  // is sent through Chromium's DevTools protocol there, and as a WebDriver key of that character elsewhere.
  const ways = [
    ['inserted as text', needs('insertText', 'no driver here inserts text without a key'),
      async (page) => page.insertText('😀')],
    ['from a key', {}, async (page) => {
      if (!page.can.cdp) return page.type('😀');
      const cdp = await page.cdp();
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: '😀', text: '😀', unmodifiedText: '😀' });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: '😀' });
    }],
  ];
  for (const [name, options, send] of ways) {
    test(`an emoji ${name} appends two letters`, options, fresh(async (page) => {
      await page.type('a');
      await send(page);
      await page.type('b');
      assert.equal(await shownText(page), 'grom');
    }));
  }
});

describe('the clipboard', () => {
  const clipboardText = (page) => page.clipboard.read();
  const setClipboard = (page, text) => page.clipboard.write(text);

  test('Ctrl+C copies a selection made with the mouse over two lines', fresh(async (page) => {
    await setClipboard(page, 'BEFORE');
    await play(page, [type('abc'), 'Enter', type('abcde')]);
    // From before the "r" of "gro" to before the "m" of "gromf".
    const [from, to] = await pointsAt(page, [1, 'gro\ngro'.length]);
    await mouseDrag(page, from, to);
    await page.press('Control+c');
    assert.equal(await clipboardText(page), 'ro\ngro', 'the clipboard');
    assert.equal(await shownText(page), 'gro\ngromf!');
  }, clipboard));
});

describe('the caret', { concurrency }, () => {
  test('after a line wider than the window it is at the end, scrolled into view', fresh(async (page) => {
    await page.type('x'.repeat(300));
    const state = await caretState(page);
    assert.ok(state.scrollLeft > 0, `scrollLeft ${state.scrollLeft}: the text area did not scroll across`);
    assertEndShown(state, 'after 300 keys on one line');
  }));

  test('after more lines than the text area shows it is at the end, scrolled into view', fresh(async (page) => {
    for (let line = 0; line < 40; line += 1) await play(page, [type('ab'), 'Enter']);
    await page.type('abc');
    const state = await caretState(page);
    assert.ok(state.scrollTop > 0, `scrollTop ${state.scrollTop}: the text area did not scroll down`);
    assertEndShown(state, 'after 41 lines');
  }));

  test('after a wide line and Enter the new line shows from its start', fresh(async (page) => {
    await play(page, [type('x'.repeat(300)), 'Enter', type('a')]);
    const state = await caretState(page);
    assert.equal(state.scrollLeft, 0, 'scrollLeft');
    assertEndShown(state, 'after Enter');
  }));

  test('moved to the start with Ctrl+Home, it comes back to the end, in view, with the next key', fresh(async (page) => {
    for (let line = 0; line < 40; line += 1) await play(page, [type('ab'), 'Enter']);
    await play(page, [type('abc'), 'Control+Home']);
    const moved = await caretState(page);
    assert.equal(moved.textAfterCaret, moved.wholeText, 'the text after the caret moved by Ctrl+Home');
    await page.type('d');
    assertEndShown(await caretState(page), 'after the next key');
  }));

});

describe('the main window', { concurrency }, () => {
  for (const viewport of [{ width: 1024, height: 768 }, { width: 800, height: 600 }]) {
    test(`shows centred in a ${viewport.width} × ${viewport.height} page with a 561 × 424 client area`, fresh(async (page) => {
      const desktop = await desktopRect(page);
      const { outer, client, text } = await padGeometry(page);
      assert.deepEqual(sizeOf(client), { width: 561, height: 424 }, 'client area');
      assertTextAreaFits({ outer, client, text }, 'when first shown');
      const centre = (rect) => ({ x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 });
      const got = centre(outer);
      const want = centre(desktop);
      assert.ok(Math.abs(got.x - want.x) <= 0.5 && Math.abs(got.y - want.y) <= 0.5,
        `window centre ${JSON.stringify(got)} against the desktop's ${JSON.stringify(want)}`);
    }, { viewport }));
  }

  test('dragging the title bar moves the window and keeps its size', fresh(async (page) => {
    const before = await padGeometry(page);
    const caption = await element(page, `${pad} .caption`).boundingBox();
    const y = caption.y + caption.height / 2;
    await mouseDrag(page, { x: caption.x + 40, y }, { x: caption.x + 90, y: y + 30 });
    const after = await padGeometry(page);
    assert.deepEqual(after.outer, { ...before.outer, left: before.outer.left + 50, top: before.outer.top + 30 });
    assertTextAreaFits(after, 'after the move');
  }));

  // Each grip moved by (dx, dy): what the outer frame becomes.
  const grips = [
    ['the right edge', 'e', 60, 0, (o) => ({ ...o, width: o.width + 60 })],
    ['the left edge', 'w', -40, 0, (o) => ({ ...o, left: o.left - 40, width: o.width + 40 })],
    ['the bottom edge', 's', 0, 50, (o) => ({ ...o, height: o.height + 50 })],
    ['the top edge', 'n', 0, -30, (o) => ({ ...o, top: o.top - 30, height: o.height + 30 })],
    ['the bottom right corner', 'se', 70, 40, (o) => ({ ...o, width: o.width + 70, height: o.height + 40 })],
    ['the top left corner', 'nw', 50, 30,
      (o) => ({ left: o.left + 50, top: o.top + 30, width: o.width - 50, height: o.height - 30 })],
  ];
  for (const [name, grip, dx, dy, expect] of grips) {
    test(`dragging ${name} resizes the window, and the text area fills its client area`, fresh(async (page) => {
      const before = await padGeometry(page);
      const handle = await element(page, `${pad} .grip-${grip}`).boundingBox();
      const from = { x: handle.x + handle.width / 2, y: handle.y + handle.height / 2 };
      await mouseDrag(page, from, { x: from.x + dx, y: from.y + dy });
      const after = await padGeometry(page);
      assert.deepEqual(after.outer, expect(before.outer), 'outer frame');
      assertTextAreaFits(after, `after dragging ${name}`);
    }));
  }

  const maximisers = [
    ['the Maximise button', (page) => padButton(page, 'Maximise').click()],
    ['a double-click on the title bar', (page) => element(page, `${pad} .caption`).dblclick()],
  ];
  for (const [name, maximise] of maximisers) {
    test(`maximised by ${name} it fills the desktop, and Restore brings the earlier size back`, fresh(async (page) => {
      const before = await padGeometry(page);
      await maximise(page);
      const maximised = await padGeometry(page);
      assert.deepEqual(maximised.outer, await desktopRect(page), 'maximised frame against the desktop');
      assertTextAreaFits(maximised, 'maximised');
      await padButton(page, 'Restore').click();
      const restored = await padGeometry(page);
      assert.deepEqual(restored.outer, before.outer, 'restored frame');
      assertTextAreaFits(restored, 'restored');
      assert.equal(await padButton(page, 'Maximise').count(), 1, 'Maximise buttons after Restore');
    }));
  }

  test('a maximised window follows the page\'s size', fresh(async (page) => {
    await padButton(page, 'Maximise').click();
    await page.setViewport({ width: 900, height: 650 });
    // The browser tells the page of its new size with the next frame it renders.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const after = await padGeometry(page);
    assert.deepEqual(after.outer, await desktopRect(page), 'maximised frame against the smaller desktop');
    assertTextAreaFits(after, 'after the page shrank');
  }));

  test('minimised it leaves its task-bar button, and a click there brings it back as it was', fresh(async (page) => {
    await page.type('abc');
    const before = await padGeometry(page);
    assert.equal(await taskButton(page).getAttribute('aria-pressed'), 'true', 'task-bar button of the active window');
    await padButton(page, 'Minimise').click();
    assert.equal(await element(page, pad).isVisible(), false, 'main window shown while minimised');
    assert.equal(await taskButton(page).getAttribute('aria-pressed'), 'false', 'task-bar button while minimised');
    await taskButton(page).click();
    const after = await padGeometry(page);
    assert.deepEqual(after.outer, before.outer, 'frame after restoring from the task bar');
    assertTextAreaFits(after, 'restored from the task bar');
    assert.equal(await taskButton(page).getAttribute('aria-pressed'), 'true', 'task-bar button after restoring');
    await page.type('d');
    assert.equal(await shownText(page), 'grom', 'typing after restoring');
  }));

  test('maximised, minimised and brought back from the task bar it still fills the desktop', fresh(async (page) => {
    await padButton(page, 'Maximise').click();
    await padButton(page, 'Minimise').click();
    await taskButton(page).click();
    const after = await padGeometry(page);
    assert.deepEqual(after.outer, await desktopRect(page), 'frame against the desktop');
    assertTextAreaFits(after, 'back from the task bar, maximised');
  }));
});

describe('the About window', { concurrency }, () => {
  test('shows centred, 612 × 223 inside, the focus on OK, without title-bar buttons or task-bar button', fresh(async (page) => {
    await chooseFromFile(page, 'About');
    await aboutWindow(page).waitFor();
    const { outer, client } = await page.evaluate((about) => {
      const rect = (element) => {
        const { left, top, width, height } = element.getBoundingClientRect();
        return { left, top, width, height };
      };
      const frame = document.querySelector(about);
      return { outer: rect(frame), client: rect(frame.querySelector('.client')) };
    }, about);
    assert.deepEqual(sizeOf(client), { width: 612, height: 223 }, 'client area');
    const desktop = await desktopRect(page);
    const offCentre = {
      x: Math.abs(outer.left + outer.width / 2 - (desktop.left + desktop.width / 2)),
      y: Math.abs(outer.top + outer.height / 2 - (desktop.top + desktop.height / 2)),
    };
    assert.ok(offCentre.x <= 0.5 && offCentre.y <= 0.5,
      `About window ${JSON.stringify(outer)} off the centre by ${JSON.stringify(offCentre)}`);
    assert.equal(await element(page, `${about} .titlebar button`).count(), 0, 'title-bar buttons');
    assert.deepEqual(await element(page, '#taskbar button').allTextContents(), ['GromfPad'], 'task-bar buttons');
  }));

  test('the licence notice is red on the button face and clipped; the other labels are transparent', fresh(async (page) => {
    await chooseFromFile(page, 'About');
    await aboutWindow(page).waitFor();
    const look = await page.evaluate((about) => {
      const style = (element) => getComputedStyle(element);
      // The page's button face: the design's, or the system's in forced colours.
      const probe = document.createElement('div');
      probe.style.backgroundColor = 'var(--face)';
      document.body.append(probe);
      const buttonFace = style(probe).backgroundColor;
      probe.remove();
      const client = document.querySelector(`${about} .client`).getBoundingClientRect();
      const notice = document.querySelector(`${about} .label.opaque`);
      const box = notice.getBoundingClientRect();
      const beyond = document.elementFromPoint(client.right + 1, (box.top + Math.min(box.bottom, client.bottom)) / 2);
      return {
        buttonFace,
        notice: { text: notice.textContent, color: style(notice).color, background: style(notice).backgroundColor },
        wider: box.right > client.right,
        shownBeyondTheClientArea: beyond === notice,
        others: [...document.querySelectorAll(`${about} .label:not(.opaque)`)]
          .map((label) => [label.textContent, style(label).backgroundColor]),
      };
    }, about);
    assert.deepEqual(look.notice, {
      text: 'Free of charge and without any warranty. Not to be recompiled or altered in any way.',
      color: 'rgb(255, 0, 0)', background: look.buttonFace,
    }, 'the licence notice');
    assert.equal(look.wider, true, 'the notice wider than the client area');
    assert.equal(look.shownBeyondTheClientArea, false, 'the notice shown past the client area\'s right edge');
    const transparent = look.others.map(([text]) => [text, 'rgba(0, 0, 0, 0)']);
    assert.deepEqual(look.others, transparent, 'the other labels\' backgrounds');
    assert.equal(look.others.length, 6, 'labels besides the notice');
  }));

});

describe('the end of the program', { concurrency }, () => {
  async function assertEnded(page) {
    const ended = element(page, '#ended');
    await ended.waitFor();
    assert.equal(await ended.getAttribute('role'), 'status', '#ended\'s role');
    assert.match(await ended.textContent(), /GromfPad has ended\./);
    assert.equal(await element(page, '#ended button', 'Start GromfPad again').count(), 1, 'restart buttons');
    assert.equal(await element(page, '[data-form]').count(), 0, 'windows left');
    assert.equal(await element(page, '#taskbar button').count(), 0, 'task-bar buttons left');
  }

  test('once it has ended, the page says so, and its restart is a fresh program', fresh(async (page) => {
    await play(page, [type('abc'), 'Alt+f', 'x']);
    await assertEnded(page);
    await element(page, 'button', 'Start GromfPad again').click();
    await programStarted(page);
    assert.equal(await shownText(page), '', 'text after the restart');
    assert.equal(await element(page, '#ended').count(), 0, 'the ended notice after the restart');
    await page.type('x');
    assert.equal(await shownText(page), 'g', 'the first key after the restart');
  }));
});

describe('a page that cannot start the program', () => {
  test('says so on the desktop instead of staying empty', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'gromfpad-page-'));
    for (const file of await readdir(pageFolder())) if (file !== 'gromfpad.wasm') await copyFile(join(pageFolder(), file), join(folder, file));
    const server = await serve(folder, { watch: needsWatch(engine) });
    const browser = await startEngine(engine);
    try {
      const page = await browser.newPage({ url: server.url });
      await page.goto(server.url);
      const failure = element(page, '[role=alert]');
      await failure.waitFor();
      assert.match(await failure.textContent(), /^GromfPad could not start: /);
      assert.equal(await element(page, '[role=dialog]').count(), 0, 'windows shown');
      await page.close();
    } finally {
      await browser.close();
      await server.close();
      await rm(folder, { recursive: true });
    }
  });
});
