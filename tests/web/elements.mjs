// Elements of the page found by a CSS selector and, where given, their accessible name, on any engine's page:
// what the end-to-end cases ask of an element (its box, clicks, visibility, attributes, texts), in place of
// Playwright's locators.

// Runs in the page: what OP asks of the elements that SELECTOR and NAME pick out. An element's name is its
// aria-label, else the text of the elements its aria-labelledby names, else its own text.
function query({ selector, name, op, attribute }) {
  const nameOf = (element) => {
    if (element.hasAttribute('aria-label')) return element.getAttribute('aria-label');
    const by = element.getAttribute('aria-labelledby');
    if (by) return by.split(/\s+/).map((id) => document.getElementById(id)?.textContent ?? '').join(' ').trim();
    return element.textContent.replace(/\s+/g, ' ').trim();
  };
  const found = [...document.querySelectorAll(selector)].filter((element) => name === undefined || nameOf(element) === name);
  const visible = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const first = found[0];
  switch (op) {
    case 'count': return found.length;
    case 'visible': return Boolean(first && visible(first));
    case 'texts': return found.map((element) => element.textContent);
    case 'text': return first ? first.textContent : null;
    case 'attribute': return first ? first.getAttribute(attribute) : null;
    case 'box': {
      if (!first || !visible(first)) return null;
      const { x, y, width, height } = first.getBoundingClientRect();
      return { x, y, width, height };
    }
    default: throw new Error(`no query "${op}"`);
  }
}

// The elements of PAGE that SELECTOR matches, only those named NAME where it is given.
export function element(page, selector, name) {
  const ask = (op, attribute) => page.evaluate(query, { selector, name, op, attribute });
  const what = name === undefined ? selector : `${selector} named "${name}"`;
  const self = {
    count: () => ask('count'),
    isVisible: () => ask('visible'),
    textContent: () => ask('text'),
    allTextContents: () => ask('texts'),
    getAttribute: (attribute) => ask('attribute', attribute),
    boundingBox: () => ask('box'),
    // Resolves once the first one shows, as Playwright's waitFor() does.
    async waitFor({ timeout = 10_000 } = {}) {
      await page.waitFor(query, { selector, name, op: 'visible' }, { timeout }).catch((error) => {
        throw new Error(`${what} did not show: ${error.message}`);
      });
    },
    // A click at POSITION of the first one's box, its middle unless given, once it shows.
    async click({ position } = {}) {
      const { x, y } = await self.point(position);
      await page.mouse.click(x, y);
    },
    async dblclick({ position } = {}) {
      const { x, y } = await self.point(position);
      await page.mouse.dblclick(x, y);
    },
    async point(position) {
      await self.waitFor();
      const box = await self.boundingBox();
      return position ? { x: box.x + position.x, y: box.y + position.y } : { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    },
  };
  return self;
}
