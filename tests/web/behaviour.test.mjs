// The table of behaviour (tests/behaviour/cases.json) run on the page in one engine (GROMFPAD_ENGINE), each
// case on a fresh program: real keys and the mouse in, the page's state read back as a user sees it.
// GROMFPAD_CASES="FIRST-LAST" runs only those cases (counted from 1, as every driver counts), so that CTest can run
// groups of them side by side, each in a browser of its own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { element } from './elements.mjs';
import { programFixture } from './fixture.mjs';
import { mouseDrag, shownText } from './lib.mjs';

const readJson = (path) => JSON.parse(readFileSync(new URL(path, import.meta.url), 'utf8'));
const table = readJson('../behaviour/cases.json');
const conventions = readJson('../../forms/core/conventions.json');

const platform = 'web';
const { fresh, engine } = programFixture();
const run = `${platform}-${engine}`;
const rules = conventions.platforms[platform];

// The table's key names in the engines' (Playwright's, which every engine's page takes). With Shift, a
// character key is named by what it types on a US keyboard, as a real one reports it: Playwright would send
// Shift+2 as the key "2".
const keyNames = {
  Ctrl: 'Control', Space: ' ', 'Numpad+': 'NumpadAdd', 'Numpad*': 'NumpadMultiply', '[': 'BracketLeft', '/': 'Slash',
};
const unshifted = '`1234567890-=[]\\;\',./';
const shifted = '~!@#$%^&*()_+{}|:"<>?';
function engineKey(name) {
  const [, modifiers, key] = /^((?:(?:Ctrl|Shift|Alt)\+)*)(.+)$/.exec(name);
  const held = modifiers.split('+').filter(Boolean);
  const withShift = held.includes('Shift') && [...key].length === 1;
  const pressed = !withShift ? key : unshifted.includes(key) ? shifted[unshifted.indexOf(key)] : key.toUpperCase();
  return [...held, pressed].map((part) => keyNames[part] ?? part).join('+');
}

// A window by its caption: a selector of its frame, its title-bar buttons and its task-bar button.
async function formOf(page, caption) {
  const form = await page.evaluate((caption) => [...document.querySelectorAll('[role=dialog]')]
    .find((frame) => document.getElementById(frame.getAttribute('aria-labelledby'))?.textContent === caption)
    ?.dataset.form, caption);
  assert.ok(form, `no window has the caption "${caption}"`);
  return `[data-form=${form}]`;
}
const windowOf = (page, caption) => element(page, '[role=dialog]', caption);
const titleButton = async (page, caption, name) =>
  element(page, `${await formOf(page, caption)} .titlebar button`, name);
const taskButton = (page, caption) => element(page, 'nav[aria-label="Task bar"] button', caption);

// Runs in the page: what the program shows, read as a user or a screen reader finds it.
function pageState() {
  const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const caption = (frame) => document.getElementById(frame.getAttribute('aria-labelledby'))?.textContent ?? '';
  const frames = [...document.querySelectorAll('[role=dialog]')];
  // A minimised window is still open: its task-bar button shows it.
  const inTaskbar = [...document.querySelectorAll('nav[aria-label="Task bar"] button')].filter(shown)
    .map((button) => button.textContent.trim());
  const open = frames.filter((frame) => shown(frame) || inTaskbar.includes(caption(frame))).map(caption);
  const active = frames.find((frame) => shown(frame) && frame.classList.contains('active'));
  const focused = document.activeElement;
  const menu = [...document.querySelectorAll('[role=menu]')].find(shown);
  const size = (element) => {
    const { width, height } = element.getBoundingClientRect();
    return [width, height];
  };
  const pad = frames.find((frame) => caption(frame) === 'GromfPad');
  return {
    windows: open.sort(),
    active: active ? caption(active) : null,
    focus: focused && focused !== document.body
      ? focused.getAttribute('aria-label') ?? focused.textContent.replace(/\s+/g, ' ').trim() : null,
    menuOpen: menu ? menu.getAttribute('aria-label') : null,
    ended: Boolean(document.getElementById('ended')),
    outerSize: pad ? size(pad) : null,
    textAreaSize: pad ? size(pad.querySelector('.textbox')) : null,
  };
}

// The table's value for this platform: a rule's "then" or "else" by the rule's value in conventions.json.
function resolve(value) {
  if (value === null || typeof value !== 'object' || !('rule' in value)) return value;
  assert.ok(value.rule in rules, `conventions.json declares no rule "${value.rule}" for ${platform}`);
  return rules[value.rule] ? value.then : value.else;
}

const lineBreaks = /\r\n|\r|\n/g;
const fits = table.textAreaFits;

// Each expectation as { want, got(page, state) }, both in the page's terms.
const expectations = {
  text: (want) => ({ want: want.replace(lineBreaks, '\n'), got: (page) => shownText(page) }),
  windows: (want) => ({ want: [...want].sort(), got: (page, state) => state.windows }),
  active: (want) => ({ want, got: (page, state) => state.active }),
  focus: (want) => ({ want, got: (page, state) => state.focus }),
  copied: (want) => ({ want: want.replace(lineBreaks, rules.clipboardLineBreak), got: (page) => page.clipboard.read() }),
  menuOpen: (want) => ({ want, got: (page, state) => state.menuOpen }),
  ended: (want) => ({ want, got: (page, state) => state.ended }),
  outerSize: (want) => ({ want, got: (page, state) => state.outerSize }),
  textArea: (want) => {
    assert.equal(want, 'fits', `no textArea expectation "${want}"`);
    return {
      want: 'fits',
      got: (page, { outerSize, textAreaSize }) => {
        if (!outerSize) return 'no main window';
        const [width, height] = outerSize;
        const fitting = [Math.max(0, width - fits.across), Math.max(0, height - fits.down)];
        return fitting.every((size, i) => size === textAreaSize[i])
          ? 'fits' : `text area ${textAreaSize.join(' × ')} in an outer ${outerSize.join(' × ')}`;
      },
    };
  },
};

// Waits a few seconds for every expectation of EXPECT to hold; fails with the first that does not.
async function holds(page, expect) {
  const checks = Object.entries(expect).map(([what, value]) => {
    assert.ok(what in expectations, `no expectation "${what}"`);
    return [what, expectations[what](resolve(value))];
  });
  const deadline = Date.now() + 5000;
  for (;;) {
    const state = await page.evaluate(pageState);
    const wrong = [];
    for (const [what, { want, got }] of checks) {
      const value = await got(page, state);
      try {
        assert.deepStrictEqual(value, want);
      } catch {
        wrong.push(`${what}: expected ${JSON.stringify(want)}, got ${JSON.stringify(value)}`);
      }
    }
    if (!wrong.length) return;
    if (Date.now() > deadline) throw new Error(wrong.join('; '));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Runs in the page: a point of the element that SELECTOR picks out where a click reaches it (or what it
// holds), not a window over it or a label on it; with OWN, only where the element itself is hit.
function clickablePoint({ selector, own }) {
  const target = document.querySelector(selector);
  if (!target) return null;
  const { left, top, width, height } = target.getBoundingClientRect();
  for (let y = top + 4; y < top + height; y += 8) {
    for (let x = left + 4; x < left + width; x += 8) {
      const hit = document.elementFromPoint(x, y);
      if (own ? hit === target : target.contains(hit)) return { x, y };
    }
  }
  return null;
}

async function clickInto(page, selector, own = false) {
  const point = await page.waitFor(clickablePoint, { selector, own }, { timeout: 5000 });
  await page.mouse.click(point.x, point.y);
}

// The letter underlined in the shown caption of the first element SELECTOR picks out that is named NAME.
async function accessKey(page, selector, name) {
  const letter = await page.evaluate(({ selector, name }) => [...document.querySelectorAll(selector)]
    .find((element) => element.textContent.replace(/\s+/g, ' ').trim() === name)?.querySelector('u')?.textContent,
  { selector, name });
  assert.ok(letter, `"${name}" shows no access key`);
  return letter.toLowerCase();
}

// Drags from the middle of what SELECTOR picks out by DX, DY.
async function drag(page, selector, dx, dy) {
  const box = await element(page, selector).boundingBox();
  assert.ok(box, `${selector} is not shown`);
  const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await mouseDrag(page, from, { x: from.x + dx, y: from.y + dy });
}

const rectOf = (page, selector) => page.evaluate((selector) => {
  const { left, top, width, height } = document.querySelector(selector).getBoundingClientRect();
  return { left, top, width, height };
}, selector);

const actions = {
  type: (page, { type }) => page.type(type),
  async keys(page, { keys }) {
    for (const key of keys) await page.press(engineKey(key));
  },
  // A title alone only opens its menu.
  async menu(page, { menu: [title, item], by }) {
    const titles = '[role=menubar] [role=menuitem]';
    const items = `[role=menu][aria-label="${title}"] [role=menuitem]`;
    assert.ok(by === 'keys' || by === 'mouse', `no way "${by}" to choose from a menu`);
    if (by === 'keys') await page.press(`Alt+${await accessKey(page, titles, title)}`);
    else await element(page, titles, title).click();
    if (item === undefined) return;
    if (by === 'keys') {
      await element(page, `[role=menu][aria-label="${title}"]`).waitFor({ timeout: 5000 });
      await page.press(await accessKey(page, items, item));
    } else {
      await element(page, items, item).click();
    }
  },
  async press(page, { press, by }) {
    if (by === 'mouse') return element(page, '[role=dialog] button', press).click();
    assert.ok(by === 'Enter' || by === 'Space', `no way "${by}" to press a button`);
    return page.press(engineKey(by));
  },
  // The main window by its text area, any other by its backdrop.
  async activate(page, { activate }) {
    const form = await formOf(page, activate);
    if (activate === 'GromfPad') return clickInto(page, `${form} .textbox`);
    return clickInto(page, `${form} .client`, true);
  },
  async close(page, { close, by }) {
    assert.equal(by, 'mouse', 'the page has no key that closes a window of its own');
    return (await titleButton(page, close, 'Close')).click();
  },
  // The main window's frame dragged by its bottom right corner, after moving it to the desktop's top left
  // corner where the new size would reach past the desktop.
  async resize(page, { resize: [width, height] }) {
    const frame = await formOf(page, 'GromfPad');
    const desktop = await rectOf(page, '#desktop');
    let outer = await rectOf(page, frame);
    if (outer.left + width > desktop.left + desktop.width || outer.top + height > desktop.top + desktop.height) {
      await drag(page, `${frame} .caption`, desktop.left - outer.left, desktop.top - outer.top);
      outer = await rectOf(page, frame);
    }
    await drag(page, `${frame} .grip-se`, width - outer.width, height - outer.height);
  },
  maximise: async (page, { maximise }) => (await titleButton(page, maximise, 'Maximise')).click(),
  minimise: async (page, { minimise }) => (await titleButton(page, minimise, 'Minimise')).click(),
  // A minimised window comes back by its task-bar button, a maximised one by its Restore button.
  async restore(page, { restore }) {
    if (await windowOf(page, restore).isVisible()) return (await titleButton(page, restore, 'Restore')).click();
    return taskButton(page, restore).click();
  },
  clipboard: (page, { clipboard }) => page.clipboard.write(clipboard),
};

function actionOf(action) {
  const kind = Object.keys(action).find((key) => key in actions);
  assert.ok(kind, `no action in ${JSON.stringify(action)}`);
  return actions[kind];
}

const notHere = (which) => which?.[run] ?? which?.[platform];
const [first, last] = (process.env.GROMFPAD_CASES ?? `1-${table.cases.length}`).split('-').map(Number);

table.cases.forEach((kase, index) => {
  const number = index + 1;
  if (number < first || number > last) return;
  const why = notHere(kase.not);
  if (why) {
    console.log(`${run}: not run: case ${number}, "${kase.name}": ${why}`);
    test(kase.name, { skip: `not on ${run}: ${why}` }, () => {});
    return;
  }
  test(kase.name, fresh(async (page) => {
    for (const [at, step] of kase.steps.entries()) {
      const where = `${run}: case ${number}, "${kase.name}", step ${at + 1} ${JSON.stringify(step.do ?? [])}`;
      try {
        for (const action of step.do ?? []) await actionOf(action)(page, action);
        await holds(page, step.expect ?? {});
      } catch (error) {
        error.message = `${where}: ${error.message}`;
        throw error;
      }
    }
  }, { clipboard: true }));
});
