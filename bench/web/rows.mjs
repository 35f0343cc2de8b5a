// What the page's benchmarks print: raw samples and the deterministic rows, as bench/report.py reads them.

const shown = (value, unit) => (unit === 'bytes' ? String(Math.round(value)) : String(Number(value.toPrecision(4))));

// One measurement, tab-separated: the platform (web, the page in Chromium), the figure, the text's length
// ("-" where there is none), the series (ours: GromfPad; base: the baseline; base2: the baseline measured
// again, for an A/A comparison), the round from 0, the value and its unit.
export function sample(platform, figure, size, series, round, value, unit) {
  const fields = ['sample', platform, figure, String(size), series, String(round), shown(value, unit), unit];
  process.stdout.write(`${fields.join('\t')}\n`);
}

// One figure that does not vary from run to run (a size), as a row: GromfPad's value and the baseline's ("-"
// where there is none).
export function row(name, size, ours, theirs, unit, platform = 'web') {
  const value = (v) => (v === null || v === undefined ? '-' : shown(v, unit));
  const fields = ['row', platform, name, size, value(ours), value(theirs), unit];
  process.stdout.write(`${fields.join('\t')}\n`);
}

// The order of a round's three series: round R starts with series R mod 3, so that none is always first.
export const seriesOrder = (round, series = ['ours', 'base', 'base2']) =>
  series.map((name, i) => series[(i + round) % series.length]);

export function log(text) {
  process.stderr.write(`bench: ${text}\n`);
}
