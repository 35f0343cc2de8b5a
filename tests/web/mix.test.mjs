// A seeded random mix of what a phone's user does: physical keys, every route of an on-screen keyboard,
// File > About and OK by taps, and the screen turning, checked after every step against the letter
// cycle's model. GROMFPAD_MIX_SEED replays a run (GROMFPAD_MIX_STEPS long, GROMFPAD_MIX_TRACE printing each
// step); a failure names its seed and step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cycleText, editingText, textAreaState } from './lib.mjs';
import { chromiumFixture } from './fixture.mjs';

const { fresh } = chromiumFixture();
const seed = Number(process.env.GROMFPAD_MIX_SEED ?? 20261225);
const steps = Number(process.env.GROMFPAD_MIX_STEPS ?? 2000);
const phone = { viewport: { width: 390, height: 844 }, device: { isMobile: true, hasTouch: true, deviceScaleFactor: 3 } };

// mulberry32: a small generator whose whole state is one number, so that a seed replays a run.
function generator(state) {
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const letters = 'abcdefghijklmnopqrstuvwxyzäöü';
const screens = [{ width: 390, height: 844 }, { width: 844, height: 390 }, { width: 412, height: 915 },
  { width: 390, height: 500 }];

async function tapOn(page, selector) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `nothing to tap at ${selector}`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Each kind of step: what it sends, and the codes of the key presses it stands for (a function of the
// program's text where the step depends on it). A composition is several steps, checked one by one.
function kinds(random, page, cdp) {
  const pick = (text) => text[Math.floor(random() * text.length)];
  const word = () => Array.from({ length: 1 + Math.floor(random() * 7) }, () => pick(letters)).join('');
  const key229 = (commands) => cdp.send('Input.dispatchKeyEvent',
    { type: 'keyDown', key: 'Unidentified', windowsVirtualKeyCode: 229, commands })
    .then(() => cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 229 }));
  const compose = (text, replace = {}) => (process.env.GROMFPAD_MIX_TRACE && console.error('compose', JSON.stringify(text)), cdp).send('Input.imeSetComposition',
    { text, selectionStart: text.length, selectionEnd: text.length, ...replace });
  return [
    [6, 'a physical letter', async () => { const letter = pick('abcxyz019 ,.'); await page.keyboard.press(letter); return [[letter.charCodeAt(0)]]; }],
    [1, 'a physical Enter', async () => { await page.keyboard.press('Enter'); return [[13]]; }],
    [2, 'a physical Backspace', async () => { await page.keyboard.press('Backspace'); return [[8]]; }],
    [5, 'a letter committed', async () => { await cdp.send('Input.insertText', { text: pick(letters) }); return [[120]]; }],
    [3, 'a letter after a keydown 229', async () => { await key229([]); await cdp.send('Input.insertText', { text: pick(letters) }); return [[120]]; }],
    [3, 'a swiped word', async () => { const swiped = word(); await cdp.send('Input.insertText', { text: swiped }); return [Array(swiped.length).fill(120)]; }],
    [1, 'Enter as an input event', async () => { await key229(['insertNewline']); return [[13]]; }],
    [2, 'Backspace as an input event', async () => { await key229(['deleteBackward']); return [[8]]; }],
    [3, 'a word composed letter by letter, with a Backspace in it', async (check) => {
      const composed = word() + word();
      let now = '';
      for (const letter of composed) {
        now += letter;
        await compose(now);
        await check([120]);
        if (random() < 0.15) {
          now = now.slice(0, -1);
          await compose(now);
          await check([8]);
        }
      }
      await cdp.send('Input.insertText', { text: now });
      return [[]];
    }],
    [1, 'a composition cancelled', async (check) => {
      const composed = word();
      await compose(composed);
      await check(Array(composed.length).fill(120));
      await compose('');
      return [Array(composed.length).fill(8)];
    }],
    [1, 'an autocorrection of the last word', async (check) => {
      const text = await editingText(page);
      // A word of the last line: a keyboard takes back no line break.
      const lastLine = text.length - text.lastIndexOf('\n') - 1;
      const length = Math.min(lastLine, 1 + Math.floor(random() * 5));
      if (!length) return [[]];
      // Another word, which neither starts the taken one nor goes on from it (those would be typing): it
      // begins with a letter the letter cycle never makes.
      const corrected = pick('abcdehijklnpqstuvwxyzäöü') + word();
      await compose(corrected, { replacementStart: text.length - length, replacementEnd: text.length });
      await check([]);
      await cdp.send('Input.insertText', { text: corrected });
      return [[]];
    }],
    [1, 'File > About, then OK, by taps', async () => {
      await tapOn(page, '[data-form=frmPad] .menu-title');
      await tapOn(page, '[data-form=frmPad] .menu-item:first-of-type');
      await page.locator('[data-form=frmAbout]').waitFor();
      await tapOn(page, '[data-form=frmAbout] .button');
      await page.locator('[data-form=frmAbout]').waitFor({ state: 'detached' });
      assert.equal(await page.evaluate(() => document.activeElement?.matches('[data-form=frmPad] .textbox')), true,
        'the text area has the keyboard back after OK');
      return [[]];
    }],
    [1, 'the screen turning or the keyboard showing', async () => {
      await page.setViewportSize(screens[Math.floor(random() * screens.length)]);
      return [[]];
    }],
  ];
}

test(`a seeded mix of ${steps} steps on a phone gives the letter cycle's text after every step (seed ${seed})`,
  { timeout: 600_000 }, fresh(async (page, { context }) => {
    const random = generator(seed);
    const cdp = await context.newCDPSession(page);
    const table = kinds(random, page, cdp);
    const total = table.reduce((sum, [weight]) => sum + weight, 0);
    const codes = [];
    let where = '';
    const check = async (added) => {
      codes.push(...added);
      const { text } = await textAreaState(page);
      const expected = cycleText(codes);
      if (text !== expected)
        assert.fail(`seed ${seed}, ${where}: expected …${JSON.stringify(expected.slice(-30))}, got …${JSON.stringify(text.slice(-30))}`);
    };
    for (let step = 1; step <= steps; step += 1) {
      let roll = random() * total;
      const [, name, run] = table.find(([weight]) => (roll -= weight) < 0);
      where = `step ${step} (${name})`;
      if (process.env.GROMFPAD_MIX_TRACE) console.error(where, JSON.stringify((await textAreaState(page)).text.slice(-12)));
      const [last] = await run(check);
      await check(last);
    }
  }, phone));
