// The long texts of the key benchmark, put in place in either page through a driver of any engine: the
// page's text area fed through the program's runtime, the textarea given the same text; each as typing
// leaves it, one byte a character (bench/web/string-kind.mjs shows it in Chromium).
// A page here is an engine's page (tests/web/engines): evaluate(fn, arg) gives fn(arg) in the page, awaited.

export const textBox = '[data-form=frmPad] .textbox';

export const nextFrame = (page) =>
  page.evaluate(() => new Promise((resolve) => { requestAnimationFrame(() => setTimeout(resolve)); }));

// GromfPad's text area, given the text through the program's own runtime as typing would have made it.
export async function feedProgram(page, inLines, length) {
  await page.evaluate(([selector, shape, n]) => {
    document.querySelector(selector).focus();
    Module.feedText(shape, n);
  }, [textBox, inLines ? 'lines' : 'line', length]);
  await nextFrame(page);
}

// The textarea, with the text the program shows (each line break one LF, as a textarea keeps it), the
// caret at its end and that end scrolled into view. Built of one-character strings of one byte each, the
// text is one byte a character, as typing leaves a textarea's text.
export async function feedTextarea(page, inLines, length) {
  await page.evaluate(([lines, n]) => {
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
  await nextFrame(page);
}
