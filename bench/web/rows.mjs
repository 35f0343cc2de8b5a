// What the page's benchmarks share: result rows as bench/report.py reads them, percentiles, progress.

// The value at SHARE (0.5 for the median) of the sorted times, as the Linux key benchmark takes it.
export function percentile(times, share) {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.round(share * (sorted.length - 1))];
}

function figure(value, unit) {
  if (value === null || value === undefined) return '-';
  return unit === 'bytes' ? String(Math.round(value)) : String(Number(value.toPrecision(4)));
}

// One tab-separated result row, as bench/report.py reads it: the platform (web, the page in Chromium, unless
// told), GromfPad's value, the baseline's.
export function row(name, size, ours, theirs, unit, platform = 'web') {
  const fields = ['row', platform, name, size, figure(ours, unit), figure(theirs, unit), unit];
  process.stdout.write(`${fields.join('\t')}\n`);
}

export function log(text) {
  process.stderr.write(`bench: ${text}\n`);
}
