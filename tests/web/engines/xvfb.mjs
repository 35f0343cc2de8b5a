// An X server of a test's own (Xvfb on the first free display, found at run time, ended by its PID), and real
// X input and clipboard on it.
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import { existsSync, readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { endAtExit } from './common.mjs';

// GROMFPAD_DISPLAYS ("FIRST-LAST") keeps the search to a range of displays; by default 100 to 499.
function displayRange() {
  const [first, last] = (process.env.GROMFPAD_DISPLAYS ?? '100-499').split('-').map(Number);
  return { first, last: last ?? first };
}

// Whether display NUMBER is another X server's: its lock file names a process that runs. (A lock file left
// by a server that was killed Xvfb takes over itself.)
function held(number) {
  try {
    const pid = Number(readFileSync(`/tmp/.X${number}-lock`, 'utf8').trim());
    process.kill(pid, 0);
    return true;
  } catch (error) {
    return error.code === 'EPERM';
  }
}

function ownedBy(number, pid) {
  try {
    return Number(readFileSync(`/tmp/.X${number}-lock`, 'utf8').trim()) === pid;
  } catch {
    return false;
  }
}

// Starts Xvfb with a screen of WIDTH × HEIGHT; resolves to { display: ':N', pid, close }.
export async function startXvfb({ width = 1600, height = 1200 } = {}) {
  const { first, last } = displayRange();
  for (let number = first; number <= last; number += 1) {
    if (held(number)) continue;
    const child = spawn('Xvfb', [`:${number}`, '-nolisten', 'tcp', '-screen', '0', `${width}x${height}x24`],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    let exited = false;
    child.on('exit', () => { exited = true; });
    child.stderr.resume();
    // Ready once its socket is there; gone at once when another server took the display first.
    for (let wait = 0; wait < 100 && !exited; wait += 1) {
      if (existsSync(`/tmp/.X11-unix/X${number}`)) {
        // The socket may be another server's that won the display a moment before this one gave up: the
        // display is this one's only where its lock file names this server.
        await sleep(100);
        if (exited || !ownedBy(number, child.pid)) break;
        const forget = endAtExit(child.pid);
        const close = async () => {
          forget();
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
      owner.once('exit', endAtExit(owner.pid));
      owner.stderr.resume();
      owner.stdin.end(text);
      // xclip owns the selection once it has read its input; a read through it tells that it serves.
      for (let wait = 0; wait < 40 && (await this.read()) !== text; wait += 1) await sleep(25);
    },
    close: release,
  };
}

// A mouse that moves the X server's pointer, in the page's CSS pixels: ORIGIN() resolves to the screen point of
// the page's top left corner. Some gestures (dragging text) an engine takes only from real input.
export function xMouse(display, origin) {
  const env = { ...process.env, DISPLAY: display };
  const xdotool = (...args) => run('xdotool', args, { env });
  let at = { x: 0, y: 0 };
  const to = async (x, y) => {
    const corner = await origin();
    await xdotool('mousemove', String(Math.round(corner.x + x)), String(Math.round(corner.y + y)));
  };
  const mouse = {
    async move(x, y, { steps = 1 } = {}) {
      const from = at;
      for (let step = 1; step <= steps; step += 1) {
        await to(from.x + ((x - from.x) * step) / steps, from.y + ((y - from.y) * step) / steps);
        await sleep(20); // each step its own motion event
      }
      at = { x, y };
    },
    down: () => xdotool('mousedown', '1'),
    up: () => xdotool('mouseup', '1'),
    async click(x, y) {
      await mouse.move(x, y);
      await xdotool('click', '1');
    },
    async dblclick(x, y) {
      await mouse.move(x, y);
      await xdotool('click', '--repeat', '2', '--delay', '50', '1');
    },
    async wheel(x, y, deltaX, deltaY) {
      await mouse.move(x, y);
      // One X wheel click a line: buttons 4 and 5 up and down, 6 and 7 left and right.
      const clicks = (delta, less, more) => (delta ? ['click', '--repeat', String(Math.max(1, Math.round(Math.abs(delta) / 40))), delta < 0 ? less : more] : null);
      for (const args of [clicks(deltaY, '4', '5'), clicks(deltaX, '6', '7')]) if (args) await xdotool(...args);
    },
  };
  return mouse;
}
