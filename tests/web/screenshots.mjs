// Writes docs/web-main.png and docs/web-about.png: each window of the page, framed as the other programs' pictures are.
// Usage: [GROMFPAD_ENGINE=firefox|webkit] tests/web/run.sh tests/web/screenshots.mjs [PAGE_DIR] [OUT_DIR]
// In Firefox or WebKit the pictures are web-main-ENGINE.png and web-about-ENGINE.png.
import { fileURLToPath } from 'node:url';
import { engineName, needsWatch, startEngine } from './engines/index.mjs';
import { element } from './elements.mjs';
import { pageFolder, programStarted, serve } from './lib.mjs';

const [folder = pageFolder(), out = fileURLToPath(new URL('../../docs/', import.meta.url))] = process.argv.slice(2);
const name = engineName();
const suffix = name === 'chromium' ? '' : `-${name}`;
const files = { main: `${out}/web-main${suffix}.png`, about: `${out}/web-about${suffix}.png` };

const server = await serve(folder, { watch: needsWatch(name) });
const engine = await startEngine(name);
try {
  const page = await engine.newPage({ viewport: { width: 1024, height: 768 }, url: server.url });
  await page.goto(server.url);
  await programStarted(page);
  // Twenty keys, Enter and ten more: the text of the Windows picture, "gromf! gromf! gromf!" and "gromf! gro".
  await page.type('Hello, world, hello!');
  await page.press('Enter');
  await page.type('again, yes');
  // Cropped to the window's outer frame, as the Windows and Linux pictures are; the caret shows.
  await page.screenshot('[data-form=frmPad]', files.main);

  await element(page, '[role=menubar] [role=menuitem][aria-haspopup]', 'File').click();
  await element(page, '[role=menu][aria-label=File] [role=menuitem]', 'About').click();
  await element(page, '[data-form=frmAbout]').waitFor();
  await page.waitFor(() => [...document.images].every((image) => image.complete));
  await page.screenshot('[data-form=frmAbout]', files.about);
  const problems = await page.problems();
  await page.close();
  if (problems.length) throw new Error(`the page reported:\n${problems.join('\n')}`);
  console.log(`wrote ${files.main} and ${files.about}`);
} finally {
  await engine.close();
  await server.close();
}
