// An X server of a test's own (Xvfb on the first free display, found at run time, ended by its PID), and real
// X input and clipboard on it.
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import { existsSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

// GROMFPAD_DISPLAYS ("FIRST-LAST") keeps the search to a range of displays; by default 100 to 499.
function displayRange() {
  const [first, last] = (process.env.GROMFPAD_DISPLAYS ?? '100-499').split('-').map(Number);
  return { first, last: last ?? first };
}

// Starts Xvfb with a screen of WIDTH × HEIGHT; resolves to { display: ':N', pid, close }.
export async function startXvfb({ width = 1600, height = 1200 } = {}) {
  const { first, last } = displayRange();
  for (let number = first; number <= last; number += 1) {
    if (existsSync(`/tmp/.X${number}-lock`)) continue;
    const child = spawn('Xvfb', [`:${number}`, '-nolisten', 'tcp', '-screen', '0', `${width}x${height}x24`],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    let exited = false;
    child.on('exit', () => { exited = true; });
    child.stderr.resume();
    // Ready once its socket is there; gone at once when another server took the display first.
    for (let wait = 0; wait < 100 && !exited; wait += 1) {
      if (existsSync(`/tmp/.X11-unix/X${number}`)) {
        // The socket may be another server's that won the display a moment before this one gave up.
        await sleep(100);
        if (exited) break;
        const close = async () => {
          if (exited) return;
          const gone = new Promise((resolve) => child.once('exit', resolve));
          process.kill(child.pid, 'SIGTERM');
          await gone;
        };
        return { display: `:${number}`, pid: child.pid, close };
      }
      await sleep(50);
    }
    if (!exited) process.kill(child.pid, 'SIGKILL');
  }
  throw new Error(`no free X display from :${first} to :${last}`);
}

const run = promisify(execFile);

// A real X mouse click at the screen's point X, Y.
export async function xClick(display, x, y) {
  await run('xdotool', ['mousemove', String(Math.round(x)), String(Math.round(y)), 'click', '1'],
    { env: { ...process.env, DISPLAY: display } });
}

// Real X key presses, in xdotool's names ("shift+Insert").
export async function xKeys(display, ...keys) {
  await run('xdotool', ['key', ...keys], { env: { ...process.env, DISPLAY: display } });
}

// The X clipboard of DISPLAY. Its owner after write() is an xclip that serves TEXT until another client takes
// the clipboard over or close() ends it by its PID.
export function xClipboard(display) {
  const env = { ...process.env, DISPLAY: display };
  let owner = null;
  const release = async () => {
    if (!owner || owner.exitCode !== null || owner.signalCode !== null) return;
    const gone = new Promise((resolve) => owner.once('exit', resolve));
    process.kill(owner.pid, 'SIGTERM');
    await gone;
  };
  return {
    async read() {
      try {
        return (await run('xclip', ['-selection', 'clipboard', '-o'], { env, timeout: 5000 })).stdout;
      } catch {
        return ''; // nobody owns the clipboard
      }
    },
    async write(text) {
      await release();
      owner = spawn('xclip', ['-selection', 'clipboard', '-i', '-quiet'], { env, stdio: ['pipe', 'ignore', 'pipe'] });
      owner.stderr.resume();
      owner.stdin.end(text);
      // xclip owns the selection once it has read its input; a read through it tells that it serves.
      for (let wait = 0; wait < 40 && (await this.read()) !== text; wait += 1) await sleep(25);
    },
    close: release,
  };
}
