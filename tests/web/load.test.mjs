// Load: 5 000 real keys typed as fast as the engine's driver sends them, none lost, doubled or reordered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cycleText, shownText } from './lib.mjs';
import { programFixture } from './fixture.mjs';

const { fresh } = programFixture();

// Runs of printable keys with an Enter and then Backspaces at fixed places, some straight after the Enter
// (taking the line break apart) and some past it: the runs' lengths differ from the cycle's 7, so that a key
// lost or doubled anywhere leaves a different text.
function keySequence(total) {
  const keys = [];
  const printable = 'the quick brown fox jumps over the lazy dog 0123456789 THE QUICK BROWN FOX ,.;/';
  for (let round = 0; keys.length < total; round += 1) {
    const run = 40 + (round * 13) % 50;
    for (let i = 0; i < run && keys.length < total; i += 1) keys.push(printable[(round * 7 + i) % printable.length]);
    if (keys.length < total) keys.push('Enter');
    const backspaces = round % 4 === 1 ? 1 : round % 4 === 3 ? 5 : 0;
    for (let i = 0; i < backspaces && keys.length < total; i += 1) keys.push('Backspace');
  }
  return keys;
}

const codeOf = (key) => (key === 'Enter' ? 13 : key === 'Backspace' ? 8 : key.charCodeAt(0));

// A WebDriver key is a round trip of its own: on a busy machine WebKitGTK's 5 000 have taken over a minute.
test('5 000 keys typed without a pause give exactly the text the letter cycle makes of them', { timeout: 200_000 },
  fresh(async (page) => {
    const keys = keySequence(5000);
    assert.equal(keys.length, 5000, 'keys in the sequence');
    let run = '';
    for (const key of keys) {
      if (key.length === 1) {
        run += key;
        continue;
      }
      await page.type(run);
      run = '';
      await page.press(key);
    }
    await page.type(run);

    const expected = cycleText(keys.map(codeOf));
    const got = await shownText(page);
    if (got !== expected) {
      let at = 0;
      while (got[at] === expected[at]) at += 1;
      assert.fail(`the texts part at character ${at} of ${expected.length} (got ${got.length}): `
        + `expected ${JSON.stringify(expected.slice(Math.max(0, at - 20), at + 20))}, `
        + `got ${JSON.stringify(got.slice(Math.max(0, at - 20), at + 20))}`);
    }
  }));
