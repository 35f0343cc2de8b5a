// What each test file of the page shares: one server and one browser of the engine that GROMFPAD_ENGINE
// names (Chromium unless told), and a fresh start of the program for each test that fails the test on any
// page error, console error or CSP violation it caused.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { engineName, engines, needsWatch, startEngine } from './engines/index.mjs';
import { launch, openProgram, pageFolder, programStarted, serve } from './lib.mjs';

// FOLDER is the page's unless told (the testbed's, say), opened at PATH below its address.
export function programFixture({ folder = pageFolder(), path = '' } = {}) {
  const name = engineName();
  const { can } = engines[name];
  let server;
  let engine;
  before(async () => {
    server = await serve(folder, { watch: needsWatch(name) });
    engine = await startEngine(name);
  });
  after(async () => {
    await engine?.close();
    await server?.close();
  });

  // A test body run on a fresh program: BODY gets the page (engines/index.mjs) and { url, engine }. OPTIONS:
  // viewport, and clipboard (the page may read and write the clipboard).
  const fresh = (body, options = {}) => async () => {
    const url = server.url + path;
    const page = await engine.newPage({ ...options, url: server.url });
    let failure = null;
    let problems = [];
    try {
      await page.goto(url);
      await programStarted(page);
      await body(page, { url, engine });
    } catch (error) {
      failure = error;
    }
    problems = await page.problems();
    await page.close();
    if (failure) {
      // What the page itself said may explain the failure.
      if (problems.length) failure.message += `\nThe page reported:\n${problems.join('\n')}`;
      throw failure;
    }
    assert.deepEqual(problems, [], 'page errors, console errors or CSP violations');
  };

  // Options for a test that needs what not every engine has (a key of page.can): skipped where it is
  // missing, saying WHY.
  const needs = (capability, why) => (can[capability] ? {} : { skip: `${name}: ${why}` });
  // Options for a test that ENGINES cannot run, skipped there, saying WHY.
  const notIn = (names, why) => (names.includes(name) ? { skip: `${name}: ${why}` } : {});

  // Engines with one page run their tests one after the other.
  const concurrency = can.parallelPages ? 6 : 1;
  return { fresh, needs, notIn, engine: name, concurrency };
}

// The same for what only Chromium can be driven to do here (a phone's touch and viewport, DevTools' input
// domain): Playwright's own page, in a browser context of the test's own. BODY gets the page and
// { context, problems, url }; OPTIONS are openProgram's (lib.mjs).
export function chromiumFixture() {
  let server;
  let browser;
  before(async () => {
    server = await serve(pageFolder());
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  const fresh = (body, options = {}) => async () => {
    const program = await openProgram(browser, server.url, options);
    let failure = null;
    try {
      await body(program.page, { ...program, url: server.url });
    } catch (error) {
      failure = error;
    }
    await program.context.close();
    if (failure) {
      if (program.problems.length) failure.message += `\nThe page reported:\n${program.problems.join('\n')}`;
      throw failure;
    }
    assert.deepEqual(program.problems, [], 'page errors or console errors (a CSP violation is one)');
  };
  return { fresh };
}
