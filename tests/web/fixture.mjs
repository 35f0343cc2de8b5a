// What each test file of the page shares: one server and one browser for the file, and a fresh start of the
// program for each test that fails the test on any page error or console error it caused.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openProgram, pageFolder, serve } from './lib.mjs';

export function programFixture() {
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

  // A test body run on a fresh program: BODY gets the page and { context, problems, url }.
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
      // What the page itself said may explain the failure.
      if (program.problems.length) failure.message += `\nThe page reported:\n${program.problems.join('\n')}`;
      throw failure;
    }
    assert.deepEqual(program.problems, [], 'page errors or console errors (a CSP violation is one)');
  };
  return { fresh };
}
