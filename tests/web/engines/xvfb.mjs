// An X server of a test's own (Xvfb on a display it picks itself, ended by its PID), and real X input and
// clipboard on it.
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { endAtExit } from './common.mjs';

// Starts Xvfb with a screen of WIDTH × HEIGHT on a display that it picks itself and tells through a pipe
// once it is ready (-displayfd), so that two tests never race for one; resolves to { display: ':N', pid,
// close }.
export async function startXvfb({ width = 1600, height = 1200 } = {}) {
  const child = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', `${width}x${height}x24`],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let exited = false;
  child.on('exit', () => { exited = true; });
  let errors = '';
  child.stderr.on('data', (data) => { errors += data; });
  const number = await new Promise((resolve, reject) => {
    let told = '';
    const timer = setTimeout(() => reject(new Error('Xvfb did not tell its display within 20 s')), 20_000);
    child.stdio[3].on('data', (data) => {
      told += data;
      if (!told.includes('\n')) return;
      clearTimeout(timer);
      resolve(Number(told.trim()));
    });
    child.once('exit', () => {
      clearTimeout(timer);
      reject(new Error(`Xvfb ended before it had a display: ${errors.trim()}`));
    });
  });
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
