// The long texts of the key benchmark, put in place in either page through a driver of any engine: the
// page's text area fed through the program's runtime, the textarea given the same text; each as typing
// leaves it, one byte a character (bench/web/string-kind.mjs shows it in Chromium).
// A driver here is { run(fn, arg): the value of fn(arg) in the page, awaited; focus(selector) }.

export const textBox = '[data-form=frmPad] .textbox';

export const nextFrame = (driver) =>
  driver.run(() => new Promise((resolve) => { requestAnimationFrame(() => setTimeout(resolve)); }));

// GromfPad's text area, given the text through the program's own runtime as typing would have made it.
export async function feedProgram(driver, inLines, length) {
  await driver.focus(textBox);
  await driver.run(([shape, n]) => { Module.feedText(shape, n); }, [inLines ? 'lines' : 'line', length]);
  await nextFrame(driver);
}

// The textarea, with the text the program shows (each line break one LF, as a textarea keeps it), the
// caret at its end and that end scrolled into view. Built of one-character strings of one byte each, the
// text is one byte a character, as typing leaves a textarea's text.
export async function feedTextarea(driver, inLines, length) {
  await driver.run(([lines, n]) => {
    const word = 'gromf! ';
    const parts = [];
    let size = 0;
    let column = 0;
    while (size < n) {
      if (lines && column === 80 && size + 2 <= n) {
        parts.push('\n');
        size += 2;
        column = 0;
        continue;
      }
      parts.push(word[column % 7]);
      ++size;
      ++column;
    }
    const area = document.querySelector('textarea');
    area.value = parts.join('');
    area.focus();
    area.setSelectionRange(area.value.length, area.value.length);
    area.scrollTop = area.scrollHeight;
    area.scrollLeft = area.scrollWidth;
  }, [inLines, length]);
  await nextFrame(driver);
}

// A Playwright page as such a driver.
export const playwrightDriver = (page) => ({
  run: (fn, arg) => page.evaluate(fn, arg),
  focus: (selector) => page.focus(selector),
});
