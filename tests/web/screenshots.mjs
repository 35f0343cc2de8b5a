// Writes docs/web-main.png and docs/web-about.png: each window of the page, framed as the other programs' pictures are.
// Usage: tests/web/run.sh tests/web/screenshots.mjs [PAGE_DIR] [OUT_DIR]
import { fileURLToPath } from 'node:url';
import { launch, openProgram, pageFolder, serve } from './lib.mjs';

const [folder = pageFolder(), out = fileURLToPath(new URL('../../docs/', import.meta.url))] = process.argv.slice(2);

const server = await serve(folder);
const browser = await launch();
try {
  const { page, problems } = await openProgram(browser, server.url, { viewport: { width: 1024, height: 768 } });
  // Twenty keys, Enter and ten more: the text of the Windows picture, "gromf! gromf! gromf!" and "gromf! gro".
  await page.keyboard.type('Hello, world, hello!');
  await page.keyboard.press('Enter');
  await page.keyboard.type('again, yes');
  // Cropped to the window's outer frame, as the Windows and Linux pictures are; the caret shows.
  await page.locator('[data-form=frmPad]').screenshot({ path: `${out}/web-main.png`, caret: 'initial' });

  await page.getByRole('menubar').getByRole('menuitem', { name: 'File' }).click();
  await page.getByRole('menu', { name: 'File' }).getByRole('menuitem', { name: 'About' }).click();
  const about = page.locator('[data-form=frmAbout]');
  await about.waitFor();
  await page.waitForFunction(() => [...document.images].every((image) => image.complete));
  await about.screenshot({ path: `${out}/web-about.png`, caret: 'initial' });
  if (problems.length) throw new Error(`the page reported:\n${problems.join('\n')}`);
  console.log(`wrote ${out}web-main.png and ${out}web-about.png`);
} finally {
  await browser.close();
  await server.close();
}
