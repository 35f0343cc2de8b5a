// A key's cost in the page, in any engine: the stopwatch that times each key in the page itself, from its
// first event to the change laid out and to the next frame painted, and the runs of keys that it times.
// A page here is an engine's page (tests/web/engines): evaluate(fn, arg) and press(key).

// Runs in the page, once it is loaded: the window's capture listeners hear a key's first event before the
// page does, and its bubbling ones hear the end event (window.benchKeys.end) after the page has handled
// it; that end forces any layout left pending. A key that the driver sends in two steps (an on-screen
// keyboard's keydown, then its text: window.benchKeys.twoSteps) does not count the wait between the two.
export function stopwatch(selector) {
  if (window.benchNextKey) return;
  window.benchKeys = { end: 'keydown', twoSteps: false };
  const done = [];
  let waiting = null;
  let key = null;
  const afterFrame = new MessageChannel();
  afterFrame.port1.onmessage = () => {
    key.frame = performance.now() - key.start - key.idle;
    done.push(key);
    key = null;
    if (waiting) waiting(done.shift());
    waiting = null;
  };
  const begin = () => {
    const now = performance.now();
    if (!key) {
      key = { start: now, idle: 0 };
    } else if (key.pausedAt !== undefined) {
      key.idle += now - key.pausedAt;
      key.pausedAt = undefined;
    }
  };
  const heard = (event) => {
    if (!key || key.laidOut !== undefined) return;
    if (event.type !== window.benchKeys.end) {
      if (window.benchKeys.twoSteps && event.type === 'keydown') key.pausedAt = performance.now();
      return;
    }
    void document.querySelector(selector).scrollHeight;
    key.laidOut = performance.now() - key.start - key.idle;
    // A task posted from the frame's callbacks runs once that frame is painted.
    requestAnimationFrame(() => afterFrame.port2.postMessage(null));
  };
  for (const type of ['keydown', 'beforeinput']) addEventListener(type, begin, true);
  for (const type of ['keydown', 'beforeinput', 'input']) addEventListener(type, heard);
  window.benchNextKey = () => (done.length ? done.shift() : new Promise((resolve) => { waiting = resolve; }));
}

// The event after which a key is handled, and whether it comes in two steps.
export function expect(page, end, twoSteps = false) {
  return page.evaluate(([type, two]) => { window.benchKeys = { end: type, twoSteps: two }; }, [end, twoSteps]);
}

// The wait before key number I. A typist's keys come more than a frame apart and at any moment of a frame,
// whereas a key sent as soon as the last one's frame is painted would always come at the same moment of
// the next. The same spread (17 to 33 ms, evenly) for every page and kind of key.
const pause = (i) => new Promise((resolve) => {
  setTimeout(resolve, 17 + Math.floor(((i * 0.6180339887) % 1) * 17));
});

// COUNT keys from key number FIRST on, each waited for to its next frame: SEND(page, i) sends key number I
// (typing on even numbers, Backspace on odd ones, so that the length stays). Each key's times go into INTO,
// if given. A key not painted within 30 s, or a problem the page reports, ends the run: the figures of a
// page that failed would say nothing.
export async function press(page, first, count, send, into) {
  for (let i = first; i < first + count; ++i) {
    await pause(i);
    await send(page, i);
    let timer;
    const late = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`key ${i} not laid out and painted within 30 s`)), 30_000);
    });
    const key = await Promise.race([page.evaluate(() => window.benchNextKey()), late])
      .finally(() => clearTimeout(timer));
    if (into) into.push(key);
  }
  const problems = page.problems ? await page.problems() : [];
  if (problems.length) throw new Error(`the page failed: ${problems.join('; ')}`);
}

// Real keys: a letter on even numbers, Backspace on odd ones.
export const physicalKey = (page, i) => page.press(i % 2 === 0 ? 'q' : 'Backspace');
