// The File title's Click as its menu opens, in one engine (GROMFPAD_ENGINE): the program binds no handler to
// it, so it is read on the testbed page, whose main window counts it into its text area (tests/TitleClicks.hpp).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { element } from './elements.mjs';
import { programFixture } from './fixture.mjs';
import { shownText } from './lib.mjs';

// The testbed's folder: what GROMFPAD_TESTBED names (ctest passes it), else the one `make web` builds.
const folder = process.env.GROMFPAD_TESTBED ?? fileURLToPath(new URL('../../build/emscripten/testbed/', import.meta.url));
const { fresh } = programFixture({ folder, path: '?title-clicks' });

const fileTitle = (page) => element(page, '[role=menubar] [role=menuitem][aria-haspopup]', 'File');
const fileMenu = '[role=menu][aria-label=File]';

// Waits for the File menu to be shown or gone, then reads the text area.
async function textOnceMenu(page, shown) {
  await page.waitFor(({ menu, shown }) => {
    const element = document.querySelector(menu);
    return Boolean(element && element.getClientRects().length > 0) === shown;
  }, { menu: fileMenu, shown });
  return shownText(page);
}

test('each opening of the File menu raises its title\'s Click once: by Alt+F, a click, F10 and Down', fresh(async (page) => {
  assert.equal(await shownText(page), '', 'the text before any menu opened');
  await page.press('Alt+f');
  assert.equal(await textOnceMenu(page, true), 'mnuFile Click 1', 'Alt+F opened the menu');
  await page.press('Escape');
  await page.press('Escape');
  assert.equal(await textOnceMenu(page, false), 'mnuFile Click 1', 'Escape closed it');
  await fileTitle(page).click();
  assert.equal(await textOnceMenu(page, true), 'mnuFile Click 2', 'a click on the title opened it');
  await fileTitle(page).click();
  assert.equal(await textOnceMenu(page, false), 'mnuFile Click 2', 'a second click on the title closed it');
  await page.press('F10');
  await page.press('ArrowDown');
  assert.equal(await textOnceMenu(page, true), 'mnuFile Click 3', 'F10 and Down opened it');
  await page.press('Escape');
  await page.press('Escape');
  assert.equal(await textOnceMenu(page, false), 'mnuFile Click 3', 'Escape closed it');
}));
