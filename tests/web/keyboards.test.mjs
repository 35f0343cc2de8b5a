// On-screen keyboards and input methods, as Chromium's DevTools protocol sends what they send: committed
// letters and words, compositions growing and shrinking, Enter and Backspace as input events only, and an
// autocorrection over the last word. After every step the text is what the letter cycle makes of the
// key presses the user made, and nothing of a composition shows.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cycleText, editingText, textAreaState } from './lib.mjs';
import { chromiumFixture } from './fixture.mjs';

const { fresh } = chromiumFixture();

// A step sends one thing the keyboard sends, and says how many key presses the user made with it: `keys`
// typing keys, or the codes 13 and 8.
const commit = (text, keys = 0) => ({ send: ['Input.insertText', { text }], keys });
const compose = (text, keys, replace) => ({
  send: ['Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length, ...replace }],
  keys,
});
// Android's keys: a keydown "Unidentified" 229 and an editing command, or a letter after it.
const androidKey = (commands) => ({
  send: ['Input.dispatchKeyEvent', { type: 'keyDown', key: 'Unidentified', windowsVirtualKeyCode: 229, commands }],
  up: true,
});
const enter = { ...androidKey(['insertNewline']), codes: [13] };
const backspace = { ...androidKey(['deleteBackward']), codes: [8] };
const letterAfter229 = (text) => [{ ...androidKey([]), keys: 0 }, commit(text, 1)];
// The last word taken back into a composition, as an autocorrection does: the replaced range is the text's
// last LENGTH units.
const overLast = (length) => (textLength) => ({ replacementStart: textLength - length, replacementEnd: textLength });
// A physical key, by Playwright's name.
const physical = (key, codes) => ({ press: key, codes });

const routes = [
  ['letters committed one by one', [commit('a', 1), commit('b', 1), commit('c', 1)]],
  ['letters after a keydown 229', [...letterAfter229('h'), ...letterAfter229('i')]],
  ['a swiped word committed at once', [commit('hello', 5), commit('world', 5)]],
  ['a word composed letter by letter, then committed',
    [compose('h', 1), compose('he', 1), compose('hel', 1), compose('hell', 1), compose('hello', 1), commit('hello')]],
  ['a swiped word composed at once, then committed', [compose('hello', 5), commit('hello'), compose('hi', 2), commit('hi')]],
  ['Backspace while composing', [compose('hel', 3), { ...compose('he', 0), codes: [8] }, compose('hex', 1), commit('hex')]],
  ['a composition cancelled', [compose('ka', 2), { ...compose('', 0), codes: [8, 8] }, commit('x', 1)]],
  ['Enter and Backspace as input events only', [commit('ab', 2), enter, commit('c', 1), backspace, backspace, enter]],
  ['an autocorrection over the last word changes nothing',
    [commit('hello', 5), { ...compose('help', 0), replace: overLast(5) }, commit('help'), commit('x', 1)]],
  ['letters added to a word taken back into a composition are typed',
    [commit('abcde', 5), { ...compose('gromf', 0), replace: overLast(5) }, compose('gromfs', 1), commit('gromfs')]],
  ['a conversion of a composition changes nothing', [compose('に', 1), commit('日本'), commit('a', 1)]],
  ['physical keys between compositions are each one key', [physical('a', [97]), compose('xy', 2), commit('xy'),
    physical('Enter', [13]), physical('Backspace', [8]), physical('b', [98])]],
];

async function send(page, cdp, step) {
  if (step.press) return page.keyboard.press(step.press);
  const [method, params] = step.send;
  await cdp.send(method, step.replace ? { ...params, ...step.replace((await editingText(page)).length) } : params);
  if (step.up) await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 229 });
}

describe('on-screen keyboards and input methods', { concurrency: 6 }, () => {
  for (const [name, steps] of routes) {
    test(`${name}: one key press per character the user adds, and nothing of a composition shows`,
      fresh(async (page, { context }) => {
        const cdp = await context.newCDPSession(page);
        const codes = [];
        for (const [index, step] of steps.entries()) {
          await send(page, cdp, step);
          codes.push(...(step.codes ?? Array(step.keys).fill(120)));
          const state = await textAreaState(page);
          const when = `after step ${index + 1} (${JSON.stringify(step.send ?? step.press)})`;
          assert.equal(state.text, cycleText(codes), `the text ${when}`);
          assert.deepEqual(state.shownElsewhere, [], `text shown beside the program's ${when}`);
          assert.deepEqual(state.strangers, [], `elements added to the text area ${when}`);
        }
        // The caret is back at the end, and the next key is typed where the cycle is.
        await page.keyboard.type('q');
        assert.equal((await textAreaState(page)).text, cycleText([...codes, 113]), 'the text after one more key');
      }));
  }

  test('a composition looks like nothing at all: the text area shows what the same keys typed show', fresh(async (page, { context }) => {
    const cdp = await context.newCDPSession(page);
    await page.keyboard.type('abc');
    await cdp.send('Input.imeSetComposition', { text: 'hello', selectionStart: 5, selectionEnd: 5 });
    const box = page.locator('[data-form=frmPad] .textbox');
    const composing = await box.screenshot();
    await cdp.send('Input.insertText', { text: 'hello' });
    // The same eight key presses typed on a keyboard of keys.
    const typed = await page.context().browser().newContext({ viewport: { width: 1024, height: 768 } });
    try {
      const other = await typed.newPage();
      await other.goto(page.url());
      await other.waitForFunction(() => document.activeElement?.matches('[data-form=frmPad] .textbox'));
      await other.keyboard.type('abchello');
      const expected = await other.locator('[data-form=frmPad] .textbox').screenshot();
      assert.ok(composing.equals(expected), 'the text area while composing differs from the same text typed');
    } finally {
      await typed.close();
    }
  }));
});
