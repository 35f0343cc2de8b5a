// What every engine's page shares: key names split into modifiers and a key, waiting for a condition, and the
// test-only script that reports the page's problems where the engine's own log does not.
import { setTimeout as sleep } from 'node:timers/promises';

export const modifierNames = ['Control', 'Shift', 'Alt', 'Meta'];

// "Control+Shift+a" as { modifiers: ['Control', 'Shift'], key: 'a' }; "Shift" alone is a key.
export function splitKey(name) {
  const parts = name.length > 1 ? name.split('+') : [name];
  return { modifiers: parts.slice(0, -1), key: parts.at(-1) };
}

// Polls PREDICATE (run by EVALUATE in the page with ARG) until it gives a true value, which it resolves to. A
// navigation under way makes an evaluation fail: that counts as not yet.
export async function pollUntil(evaluate, predicate, arg, { timeout = 10_000, interval = 25 } = {}) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    try {
      const value = await evaluate(predicate, arg);
      if (value) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) {
      throw new Error(`timed out after ${timeout} ms waiting for ${predicate}${last ? ` (last error: ${last.message})` : ''}`);
    }
    await sleep(interval);
  }
}

// The page's problems that the test-only script (watch.js) kept, taken out of the page's session storage.
export function takeKeptProblems() {
  try {
    const problems = JSON.parse(sessionStorage.getItem('gromfpad-test-problems') ?? '[]');
    sessionStorage.removeItem('gromfpad-test-problems');
    return problems;
  } catch {
    return []; // a page of another origin, or none yet
  }
}

// The processes that this run started and has not ended yet: ended by their PIDs if the run itself ends
// first (a failure, or ctest's timeout sending SIGTERM), so that no browser or X server outlives it.
const started = new Set();
let reaping = false;
export function endAtExit(pid) {
  started.add(pid);
  if (!reaping) {
    reaping = true;
    process.on('exit', () => {
      // SIGTERM: an X server given it still takes its lock file away.
      for (const left of started) try { process.kill(left, 'SIGTERM'); } catch { /* already gone */ }
    });
    for (const signal of ['SIGTERM', 'SIGINT']) process.once(signal, () => process.exit(128 + (signal === 'SIGTERM' ? 15 : 2)));
  }
  return () => started.delete(pid);
}
