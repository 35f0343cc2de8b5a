// Installed and offline: the page's manifest, icons and service worker in Chromium, on copies of the built folder.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumPath, launch, pageFolder, programStarted, serve, shownText } from './lib.mjs';

const appSource = fileURLToPath(new URL('../../app/web/', import.meta.url));

let browser;
const folders = [];
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
  for (const folder of folders) await rm(folder, { recursive: true, force: true });
});

// A copy of the built page at PATH inside a fresh folder: resolves to the copy's folder and its root.
async function copyOfPage(path = '') {
  const root = await mkdtemp(join(tmpdir(), 'gromfpad-offline-'));
  folders.push(root);
  const folder = join(root, path);
  await mkdir(folder, { recursive: true });
  await cp(pageFolder(), folder, { recursive: true });
  return { root, folder };
}

// The build step that writes sw.js from the folder's files, as `make web` runs it.
function writeWorker(folder) {
  execFileSync('cmake', [`-DFOLDER=${folder}`, `-DTEMPLATE=${join(appSource, 'sw.js.in')}`, '-P',
    join(appSource, 'make_sw.cmake')]);
}

// A wasm custom section NAME holding TEXT (both under 128 bytes), which a module may carry and still load.
function customSection(name, text) {
  const body = Buffer.concat([Buffer.from([name.length]), Buffer.from(name), Buffer.from(text)]);
  return Buffer.concat([Buffer.from([0, body.length]), body]);
}

// Writes FOLDER's script as build JS's: the built script, and first a few lines that tell which script and
// which wasm the page runs.
async function writeScript(folder, js) {
  const tell = `globalThis.gromfpadBuild = { js: ${JSON.stringify(js)} };
for (const key of ['instantiate', 'instantiateStreaming']) {
  const original = WebAssembly[key];
  WebAssembly[key] = async (...args) => {
    const result = await original.apply(WebAssembly, args);
    const [section] = WebAssembly.Module.customSections(result.module, 'gromfpad-build');
    globalThis.gromfpadBuild.wasm = new TextDecoder().decode(section);
    return result;
  };
}
`;
  await writeFile(join(folder, 'gromfpad.js'), tell + await readFile(join(pageFolder(), 'gromfpad.js'), 'utf8'));
}

// Makes FOLDER (a copy of the built page) build NAME, as a new `make web` would: its script, its wasm and its
// About backdrop all differ from another build's, and sw.js is written for them.
async function makeBuild(folder, name) {
  const built = pageFolder();
  await writeScript(folder, name);
  await writeFile(join(folder, 'gromfpad.wasm'),
    Buffer.concat([await readFile(join(built, 'gromfpad.wasm')), customSection('gromfpad-build', name)]));
  // A JPEG's decoders stop at its end marker: bytes after it change the file and not the picture.
  await writeFile(join(folder, 'backdrop.jpg'),
    Buffer.concat([await readFile(join(built, 'backdrop.jpg')), Buffer.from(`build ${name}`)]));
  writeWorker(folder);
}

// A visit to URL in CONTEXT, kept by its page errors and console errors: resolves once the program shows.
async function visit(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  await page.goto(url);
  await programStarted(page);
  return { page, problems };
}

// What the page runs: the script's build and the wasm's build.
const runningBuild = (page) => page.evaluate(() => globalThis.gromfpadBuild);

// The page's own fetch of the About backdrop, as About makes it: which build's file it gets.
const backdropBuild = (page) => page.evaluate(async () => {
  const bytes = new Uint8Array(await (await fetch('backdrop.jpg')).arrayBuffer());
  return new TextDecoder().decode(bytes.slice(bytes.lastIndexOf(0xd9) + 1)).replace(/^build /, '');
});

// Resolves once the page's folder has an activated service worker, its whole build kept.
const workerActive = (page) => page.evaluate(async () => {
  const worker = (await navigator.serviceWorker.ready).active;
  if (worker.state !== 'activated') await new Promise((resolve) => worker.addEventListener('statechange', resolve));
  return worker.state;
});

// Asks the browser to look for a new build now, as the page's own script does at every start: resolves to
// how the new worker ended. (Driven by Playwright, Chromium leaves the page's own request pending until a
// request like this one comes through DevTools; without Playwright it fetches sw.js at every visit.)
const updateOutcome = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing;
  if (!worker) return 'no new worker';
  return new Promise((resolve) => {
    const settled = () => {
      if (worker.state === 'activated' || worker.state === 'redundant') resolve(worker.state);
    };
    worker.addEventListener('statechange', settled);
    settled();
  });
});

describe('installing the page as an app', () => {
  test('Chromium finds the page installable, with its manifest read without an error, under any path', { timeout: 60_000 }, async () => {
    const { root } = await copyOfPage('some/path');
    const server = await serve(root);
    // Chromium installs nothing from an off-the-record context, which is what browser.newContext() makes.
    const profile = await mkdtemp(join(tmpdir(), 'gromfpad-profile-'));
    folders.push(profile);
    const context = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath(),
      args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
    try {
      const url = `${server.url}some/path/`;
      const { page, problems } = await visit(context, url);
      assert.equal(await workerActive(page), 'activated');
      const session = await context.newCDPSession(page);
      const manifest = await session.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, [], 'errors in the manifest');
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'what keeps the page from being installed');
      const scopes = await page.evaluate(async (manifestUrl) => {
        const manifest = await (await fetch(manifestUrl)).json();
        return {
          start: new URL(manifest.start_url, manifestUrl).href,
          scope: new URL(manifest.scope, manifestUrl).href,
          id: new URL(manifest.id, new URL(manifest.start_url, manifestUrl)).href,
          worker: (await navigator.serviceWorker.getRegistration()).scope,
        };
      }, manifest.url);
      assert.deepEqual(scopes, { start: url, scope: url, id: url, worker: url }, 'where the app starts and what it covers');
      assert.deepEqual(problems, [], 'page errors or console errors');
    } finally {
      await context.close();
      await server.close();
    }
  });

  test('every icon is a PNG of the size it is given as, the opaque ones on the desktop\'s colour', { timeout: 60_000 }, async () => {
    const server = await serve(pageFolder());
    const context = await browser.newContext();
    try {
      const { page, problems } = await visit(context, server.url);
      const icons = await page.evaluate(async () => {
        const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const listed = [
          ...manifest.icons.map(({ src, sizes, purpose }) => ({ src, sizes, opaque: purpose === 'maskable', safe: purpose === 'maskable' })),
          ...[...document.querySelectorAll('link[rel=icon]')].map((link) => ({ src: link.getAttribute('href'), sizes: link.getAttribute('sizes') })),
          { src: document.querySelector('link[rel=apple-touch-icon]').getAttribute('href'), sizes: '180x180', opaque: true },
        ];
        const desktop = getComputedStyle(document.body).backgroundColor.match(/\d+/g).map(Number);
        const found = [];
        for (const { src, sizes, opaque = false, safe = false } of listed) {
          const image = new Image();
          image.src = src;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = image.naturalWidth;
          canvas.height = image.naturalHeight;
          const context2d = canvas.getContext('2d');
          context2d.drawImage(image, 0, 0);
          const { data, width, height } = context2d.getImageData(0, 0, canvas.width, canvas.height);
          // Not opaque, and off the desktop's colour outside the safe circle (40 % of the side from the middle).
          let seeThrough = 0;
          let offBackground = 0;
          for (let y = 0; y < height; y += 1) {
            for (let x = 0; x < width; x += 1) {
              const at = (y * width + x) * 4;
              if (data[at + 3] !== 255) seeThrough += 1;
              const outside = Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) > 0.4 * width;
              if (outside && [0, 1, 2].some((channel) => data[at + channel] !== desktop[channel])) offBackground += 1;
            }
          }
          found.push({ src, sizes: `${image.naturalWidth}x${image.naturalHeight}`, listed: sizes,
            seeThrough: opaque ? seeThrough : null, offBackground: safe ? offBackground : null });
        }
        return { found, background: manifest.background_color, theme: manifest.theme_color, desktop };
      });
      assert.ok(icons.found.some(({ listed }) => listed === '512x512') && icons.found.some(({ listed }) => listed === '192x192'),
        'icons of 192 and 512 for phones to install from');
      for (const icon of icons.found) {
        assert.equal(icon.sizes, icon.listed, `${icon.src}: its size against the size given`);
        if (icon.seeThrough !== null) assert.equal(icon.seeThrough, 0, `${icon.src}: pixels not opaque`);
        if (icon.offBackground !== null) assert.equal(icon.offBackground, 0, `${icon.src}: pixels outside the safe circle off the desktop's colour`);
      }
      const hexOf = (rgb) => `#${rgb.map((channel) => channel.toString(16).padStart(2, '0')).join('')}`;
      assert.deepEqual({ background: icons.background, theme: icons.theme },
        { background: hexOf(icons.desktop), theme: hexOf(icons.desktop) }, 'the app\'s colours against the desktop\'s');
      assert.deepEqual(problems, [], 'page errors or console errors');
    } finally {
      await context.close();
      await server.close();
    }
  });
});

// Opens File > About, and resolves once the About window shows and its backdrop has arrived or failed.
async function openAbout(page) {
  await page.getByRole('menubar').getByRole('menuitem', { name: 'File' }).click();
  await page.getByRole('menu', { name: 'File' }).getByRole('menuitem', { name: 'About' }).click();
  await page.getByRole('dialog', { name: 'About GromfPad...' }).waitFor();
  await page.waitForFunction(() => performance.getEntriesByType('resource').some(({ name }) => name.endsWith('/backdrop.jpg')));
}

describe('without a network', () => {
  test('a second visit starts the program from the kept build, and typing, Enter and About work', { timeout: 60_000 }, async () => {
    const { folder } = await copyOfPage();
    const server = await serve(folder);
    const context = await browser.newContext();
    try {
      const first = await visit(context, server.url);
      assert.equal(await workerActive(first.page), 'activated');
      await server.close();
      await context.setOffline(true);
      await assert.rejects(fetch(server.url), 'the server still answers');
      // The first visit came from the network, but what it fetches from now on comes from the kept build.
      await openAbout(first.page);

      const { page, problems } = await visit(context, server.url);
      await page.keyboard.type('abcdefgh');
      await page.keyboard.press('Enter');
      await page.keyboard.type('xy');
      assert.equal(await shownText(page), 'gromf! g\ngr');
      await openAbout(page);
      await page.reload();
      await programStarted(page);
      for (const [which, found] of [['first', first.problems], ['second', problems]]) {
        assert.deepEqual(found, [], `page errors, console errors or failed requests of the ${which} visit`);
      }
    } finally {
      await context.close();
    }
  });
});

describe('a new build', () => {
  test('arrives whole on a later visit, while a page already open keeps the files of its own build', { timeout: 60_000 }, async () => {
    const { folder } = await copyOfPage();
    await makeBuild(folder, 'A');
    const server = await serve(folder);
    const context = await browser.newContext();
    try {
      await workerActive((await visit(context, server.url)).page);
      const open = await visit(context, server.url);
      assert.deepEqual(await runningBuild(open.page), { js: 'A', wasm: 'A' }, 'the build a kept visit runs');

      await makeBuild(folder, 'B');
      assert.equal(await updateOutcome(open.page), 'activated', 'the new build\'s worker');
      // Every visit runs one build whole; the ones after the new worker took over run the new build.
      const seen = [];
      for (let tries = 0; tries < 20 && seen.at(-1)?.js !== 'B'; tries += 1) {
        const { page, problems } = await visit(context, server.url);
        seen.push(await runningBuild(page));
        assert.deepEqual(problems, [], 'page errors or console errors');
        if (seen.at(-1).js === 'B') {
          assert.equal(await backdropBuild(page), 'B', 'the new build\'s page: its backdrop');
          assert.equal(await backdropBuild(open.page), 'A', 'the page open since before: its backdrop');
        }
      }
      assert.deepEqual(seen.at(-1), { js: 'B', wasm: 'B' }, 'the build a later visit runs');
      for (const build of seen) assert.equal(build.js, build.wasm, `a visit ran the script of build ${build.js} with the wasm of build ${build.wasm}`);
      assert.deepEqual(await runningBuild(open.page), { js: 'A', wasm: 'A' }, 'the page open since before');
      assert.deepEqual(open.problems, [], 'page errors or console errors in the page open since before');
    } finally {
      await context.close();
      await server.close();
    }
  });

  // What a visit can find on the server while a build is half copied or breaks off.
  const broken = [
    { name: 'that one of its files fails to download for', spoil: (folder) => rm(join(folder, 'gromfpad.wasm')) },
    { name: 'whose script is still the build before\'s', spoil: (folder) => writeScript(folder, 'A') },
  ];
  for (const { name, spoil } of broken) {
    test(`${name} is not installed: visits keep the whole build before it, online and offline`, { timeout: 60_000 }, async () => {
      const { folder } = await copyOfPage();
      await makeBuild(folder, 'A');
      const server = await serve(folder);
      const context = await browser.newContext();
      try {
        await workerActive((await visit(context, server.url)).page);
        const open = await visit(context, server.url);
        await makeBuild(folder, 'B');
        await spoil(folder);
        assert.equal(await updateOutcome(open.page), 'redundant', 'the new worker');
        const later = await visit(context, server.url);
        assert.deepEqual(await runningBuild(later.page), { js: 'A', wasm: 'A' }, 'the build a later visit runs');
        await context.setOffline(true);
        const offline = await visit(context, server.url);
        assert.deepEqual(await runningBuild(offline.page), { js: 'A', wasm: 'A' }, 'the build a visit without the network runs');
        await offline.page.keyboard.type('abc');
        assert.equal(await shownText(offline.page), 'gro');
        for (const { problems } of [open, later, offline]) assert.deepEqual(problems, [], 'page errors or console errors');
      } finally {
        await context.close();
        await server.close();
      }
    });
  }
});
