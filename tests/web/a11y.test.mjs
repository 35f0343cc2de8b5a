// Accessibility of both windows: axe-core's scan in each engine, and what Chromium's accessibility tree gives a
// screen reader.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { element } from './elements.mjs';
import { programFixture } from './fixture.mjs';

const { fresh, needs, notIn, concurrency } = programFixture();
const readsTheTree = needs('cdp', 'the accessibility tree is read through Chromium\'s DevTools protocol');

const openMenu = (page) => element(page, '[role=menubar] [role=menuitem][aria-haspopup]', 'File').click();
async function openAbout(page) {
  await openMenu(page);
  await element(page, '[role=menu][aria-label=File] [role=menuitem]', 'About').click();
  await element(page, '[data-form=frmAbout]').waitFor();
}

const aboutLabels = [
  'written and designed by Ole Brummer of Humbug Crew',
  'produced by the Humbug Crew',
  'ole@example.org',
  'gromf.example.org',
  'gromf',
  'PAD',
  'Free of charge and without any warranty. Not to be recompiled or altered in any way.',
];

// Each violation as a line: its rule, impact and elements, and axe's account of each element (for colour
// contrast that holds the two colours and the ratio found against the one asked for).
function violationReport(violations) {
  return violations.map((violation) => [
    `${violation.id} (${violation.impact}): ${violation.help}`,
    ...violation.nodes.map((node) => `  ${node.target.join(' ')}: ${node.failureSummary.replace(/\s+/g, ' ')}`),
  ].join('\n')).join('\n');
}

// The licence notice is pure red on the button face by its design, 3.5 : 1 where 4.5 : 1 is asked for; no
// light background gives pure red more than 4 : 1. That one finding is let pass, and only for that label.
function withoutTheLicenceColours(violation) {
  if (violation.id !== 'color-contrast') return violation;
  const nodes = violation.nodes.filter((node) => !node.html.includes('data-control="Label3"'));
  return nodes.length ? { ...violation, nodes } : null;
}

describe('axe-core finds no violation', { concurrency }, () => {
  // Firefox and WebKitGTK give the system colours Highlight and HighlightText of the open menu's title as
  // GTK's accent under white, 3.8 : 1 where 4.5 : 1 is asked for; the page's colours are settled elsewhere.
  const gtkHighlight = notIn(['firefox', 'webkit'],
    'GTK\'s Highlight (#3584e4) under HighlightText (white) on the open menu title is 3.8 : 1 of contrast');
  const scenes = [
    ['in the main window with text typed', {}, async (page) => page.type('hello')],
    ['with the File menu open', gtkHighlight, openMenu],
    ['with the About window open', {}, openAbout],
  ];
  for (const [name, options, prepare] of scenes) {
    test(name, options, fresh(async (page) => {
      await prepare(page);
      // axe comes from the test's server on the page's origin, so that the page's Content-Security-Policy
      // lets it run as it is.
      const { violations } = await page.evaluate(() => new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = '/test-axe.js';
        script.onload = () => window.axe.run(document, { resultTypes: ['violations'] }).then(resolve, reject);
        script.onerror = () => reject(new Error('axe-core did not load'));
        document.head.append(script);
      }));
      assert.equal(violationReport(violations.map(withoutTheLicenceColours).filter(Boolean)), '', 'axe-core violations');
    }));
  }
});

// Chromium's accessibility tree, as a screen reader gets it: the nodes that are not ignored, each with its
// role, name, value, properties and the nodes below it.
async function accessibilityTree(page) {
  const cdp = await page.cdp();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const shown = (node) => ({
    role: node.role?.value,
    name: node.name?.value ?? '',
    value: node.value?.value,
    properties: Object.fromEntries((node.properties ?? []).map((property) => [property.name, property.value.value])),
    children: (node.childIds ?? []).flatMap((id) => {
      const child = byId.get(id);
      if (!child) return [];
      return child.ignored ? shown(child).children : [shown(child)];
    }),
  });
  return shown(nodes[0]);
}

function findAll(root, role, name) {
  const found = [];
  const walk = (node) => {
    if (node.role === role && (name === undefined || node.name === name)) found.push(node);
    node.children.forEach(walk);
  };
  walk(root);
  return found;
}

function findOne(root, role, name) {
  const found = findAll(root, role, name);
  assert.equal(found.length, 1, `nodes with role ${role}${name === undefined ? '' : ` and name "${name}"`}`);
  return found[0];
}

describe('a screen reader finds', { concurrency }, () => {
  test('the main window, its title-bar buttons, its menu bar and its read-only multi-line text area', readsTheTree,
    fresh(async (page) => {
    await page.type('abc');
    await page.press('Enter');
    await page.type('ab');
    const tree = await accessibilityTree(page);
    const main = findOne(tree, 'dialog', 'GromfPad');
    for (const button of ['Minimise', 'Maximise', 'Close']) findOne(main, 'button', button);
    const bar = findOne(main, 'menubar');
    const file = findOne(bar, 'menuitem', 'File');
    assert.deepEqual({ hasPopup: file.properties.hasPopup, expanded: file.properties.expanded },
      { hasPopup: 'menu', expanded: false }, 'the File title');
    const text = findOne(main, 'textbox', 'Text');
    const { multiline, focused } = text.properties;
    assert.deepEqual({ value: text.value, multiline, focused },
      { value: 'gro\ngr', multiline: true, focused: true }, 'the text area');
    // Chromium gives an editable element's own editability before aria-readonly, so its tree calls the
    // area editable; the attribute is there for screen readers that read it.
    assert.equal(await element(page, '[role=textbox]', 'Text').getAttribute('aria-readonly'), 'true');
    findOne(tree, 'button', 'GromfPad');
  }));

  test('the File menu with its items when it is open', readsTheTree, fresh(async (page) => {
    await openMenu(page);
    const tree = await accessibilityTree(page);
    const file = findOne(findOne(tree, 'menubar'), 'menuitem', 'File');
    assert.equal(file.properties.expanded, true, 'File\'s expanded state');
    const menu = findOne(tree, 'menu', 'File');
    assert.deepEqual(menu.children.map((node) => [node.role, node.name]),
      [['menuitem', 'About'], ['separator', ''], ['menuitem', 'Exit']], 'the menu\'s entries');
  }));

  test('the About window, its labels each once, its icon and its OK button with the focus', readsTheTree,
    fresh(async (page) => {
    await openAbout(page);
    const tree = await accessibilityTree(page);
    const aboutWindow = findOne(tree, 'dialog', 'About GromfPad...');
    const ok = findOne(aboutWindow, 'button', 'OK');
    assert.equal(ok.properties.focused, true, 'OK\'s focused state');
    assert.equal(findAll(aboutWindow, 'button').length, 1, 'buttons in the About window');
    const texts = findAll(aboutWindow, 'StaticText').map((node) => node.name);
    for (const label of aboutLabels)
      assert.equal(texts.filter((text) => text === label).length, 1, `times the label "${label}" is read`);
    findOne(aboutWindow, 'image', 'GromfPad icon: a hand writing with a yellow pencil on a notepad');
    assert.equal(findAll(aboutWindow, 'image').length, 1, 'pictures read out (the backdrop is decoration)');
  }));
});
