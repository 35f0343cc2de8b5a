#!/usr/bin/env python3
"""Turns the benchmarks' samples into one table, each figure judged through the run's own noise.

Reads tab-separated lines from the files given, or from stdin:
  sample  platform  figure  size  series  round  value  unit   (series: ours, base, base2)
  row     platform  figure  size  GromfPad  baseline  unit      (a figure measured once, such as a size)
Rounds are taken in turn by the benchmarks: within a round every series and every size of a figure is
measured once. Each ratio's interval comes from a bootstrap over those rounds: the same rounds drawn for
GromfPad and its baseline, their samples pooled, the ratio of the two statistics taken. base2 is the
baseline measured a second time in the same rounds, so its ratio to base (A/A) shows what noise alone does.
A ratio is ahead when its whole interval lies below 1, behind when above, even when it holds 1; a target of
"at most X" is met unless the whole interval lies above X.
Usage: bench/report.py [--out docs/performance.md] [--notes NOTES.md] [--missing NOTE ...] [FILE ...]
"""

import argparse
import datetime
import os
import platform
import random
import re
import sys
from collections import defaultdict
from itertools import chain

FRAME_MS = 1000 / 60
RESAMPLES = 1000
# With a round-level bootstrap of about eight rounds, a 95 % interval held an equal pair in 91 % of made-up
# runs; 99 % holds it in 95 %, so that of the run's 150-odd figures few are judged on noise alone.
CONFIDENCE = 0.99
EMPTY = "0"
LONG = "1000000"


def percentile(ordered, share):
    """As the benchmarks take it: the value at the nearest rank."""
    return ordered[int(share * (len(ordered) - 1) + 0.5)]


STATISTICS = {"median": 0.5, "p99": 0.99}


class Family:
    """One measured figure at one size: every series' samples by round, and what is judged of them."""

    def __init__(self, platform_, figure, size, unit):
        self.platform, self.figure, self.size, self.unit = platform_, figure, size, unit
        self.series = defaultdict(lambda: defaultdict(list))  # series -> round -> values

    def add(self, series, round_, value):
        self.series[series][round_].append(value)


def read(files):
    sources = [open(name, encoding="utf-8") for name in files] if files else [sys.stdin]
    return read_lines(chain.from_iterable(sources))


def read_lines(lines):
    families, rows = {}, []
    for line in lines:
        fields = line.rstrip("\n").split("\t")
        if fields[0] == "sample" and len(fields) == 8:
            _, where, figure, size, series, round_, value, unit = fields
            for name in derived(figure):
                key = (where, name, size)
                family = families.setdefault(key, Family(where, name, size, unit))
                family.add(series, int(round_), float(value))
        elif fields[0] == "row" and len(fields) == 7:
            _, where, figure, size, ours, theirs, unit = fields
            rows.append({"platform": where, "figure": figure, "size": size, "ours": number(ours),
                         "theirs": number(theirs), "unit": unit})
    return families, rows


def derived(figure):
    """The figures a sample counts in: a key's kind is measured for itself, and every key together."""
    key = re.fullmatch(r"(type|Backspace) (.+)", figure)
    if not key:
        return [figure]
    names = [f"key {key.group(2)}"]
    if key.group(1) == "type":
        names.append(f"typing after Backspace {key.group(2)}")
    return names


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


def statistics_of(family):
    """The statistics a figure is judged by."""
    return ["median", "p99"] if family.figure.startswith("key ") else ["median"]


def shown_name(family, statistic):
    if family.figure.startswith("key ") or family.figure.startswith("typing after Backspace "):
        words = family.figure.split(" ")
        at = 1 if words[0] == "key" else 3
        return " ".join(words[:at] + [statistic] + words[at:])
    return family.figure


# A target: what it is called, which ratio it reads ("base": GromfPad to baseline; "empty": GromfPad to
# GromfPad on an empty text; "frame": GromfPad to one frame; "value": GromfPad itself) and its limit.
def targets(family, statistic):
    where, figure, size = family.platform, family.figure, family.size
    web = where.startswith("web")
    found = []
    key = re.fullmatch(r"(key|typing after Backspace) (lines|single line)(?:, to (layout|next frame))?", figure)
    if key:
        kind, shape, endpoint = key.groups()
        found.append((f"≤ 1 × {'textarea' if web else 'baseline'}", "base", 1.0))
        if not web and statistic == "p99":
            found.append(("< 1 frame", "frame", 1.0))
        if size == LONG and (not web or (where == "web" and shape == "lines" and endpoint == "layout")):
            found.append(("≤ 1.2 × empty", "empty", 1.2))
        if web and shape == "single line" and endpoint == "next frame" and size == "100000" and kind == "key":
            found.append(("≤ 1 frame", "frame", 1.0))
    elif figure.startswith("on-screen "):
        found.append(("≤ 1 × real key", "base", 1.0))
    elif figure.startswith("load "):
        found.append(("≤ 1 × baseline", "base", 1.0))
    elif figure == "start-up":
        limit = {"linux": 1.2, "windows": 1.0}.get(where, 1.5)
        found.append((f"≤ {limit:g} × baseline", "base", limit))
    elif figure == "letter cycle string work" and size == LONG:
        found.append(("≤ 2 × empty", "empty", 2.0))
    elif figure.startswith("memory after"):
        if where == "windows":
            found.append(("≤ 20 B/char", "value", 20.0))
        elif where == "linux" and int(size) >= int(LONG):
            found.append(("≤ 4 B/char", "value", 4.0))
    return found


def judge(families, seed=1):
    """Every family's figures: point values, intervals, verdict and targets, in the order first read."""
    rng = random.Random(seed)
    judged = []
    # Each figure's sizes in their order, whatever order the benchmark measured them in.
    first_seen = {}
    for family in families.values():
        first_seen.setdefault((family.platform, family.figure), len(first_seen))
    ordered = sorted(families.values(), key=lambda f: (first_seen[(f.platform, f.figure)], number(f.size) or 0))
    for family in ordered:
        ours = family.series.get("ours")
        if not ours:
            continue
        pools = {name: family.series[name] for name in ("ours", "base", "base2") if family.series.get(name)}
        empty = families.get((family.platform, family.figure, EMPTY))
        if family.size != EMPTY and empty and empty.series.get("ours"):
            pools["empty"] = empty.series["ours"]
        rounds = sorted(set.intersection(*(set(pool) for pool in pools.values())))
        if not rounds:
            continue
        wanted = statistics_of(family)
        point = {name: measure(pool, rounds, wanted) for name, pool in pools.items()}
        drawn = []
        for _ in range(RESAMPLES):
            pick = [rng.choice(rounds) for _ in rounds]
            drawn.append({name: measure(pool, pick, wanted) for name, pool in pools.items()})
        for statistic in wanted:
            judged.append(figure_of(family, statistic, pools, point, drawn))
    return judged


def measure(pool, rounds, wanted):
    ordered = sorted(chain.from_iterable(pool[r] for r in rounds))
    return {statistic: percentile(ordered, STATISTICS[statistic]) for statistic in wanted}


def interval(values):
    ordered = sorted(values)
    tail = (1 - CONFIDENCE) / 2
    return percentile(ordered, tail), percentile(ordered, 1 - tail)


def ratio(point, drawn, top, bottom, statistic):
    """A ratio of two series' statistic, or of one to a constant, with its interval; None without both."""
    def of(sample):
        a = sample[top][statistic]
        b = bottom if isinstance(bottom, float) else sample[bottom][statistic]
        return a / b if b else float("inf")
    if top not in point or (not isinstance(bottom, float) and bottom not in point):
        return None
    return {"value": of(point), "interval": interval([of(sample) for sample in drawn])}


def verdict(measured):
    low, high = measured["interval"]
    return "ahead" if high < 1 else "behind" if low > 1 else "even"


def figure_of(family, statistic, pools, point, drawn):
    figure = {"platform": family.platform, "figure": shown_name(family, statistic), "size": family.size,
              "unit": family.unit, "ours": point["ours"][statistic],
              "theirs": point["base"][statistic] if "base" in point else None,
              "ratio": ratio(point, drawn, "ours", "base", statistic),
              "aa": ratio(point, drawn, "base2", "base", statistic), "targets": []}
    figure["verdict"] = verdict(figure["ratio"]) if figure["ratio"] else None
    readings = {"base": figure["ratio"], "empty": ratio(point, drawn, "ours", "empty", statistic),
                "frame": ratio(point, drawn, "ours", FRAME_MS, statistic),
                "value": ratio(point, drawn, "ours", 1.0, statistic)}
    for label, reading, limit in targets(family, statistic):
        measured = readings[reading]
        if measured is None:
            figure["targets"].append((label, None, None))
            continue
        figure["targets"].append((label, measured, measured["interval"][0] <= limit))
    return figure


def row_target(row):
    """Figures measured once: the sizes of what is shipped."""
    if row["figure"] == "size" and row["platform"] == "windows":
        return "≤ 262 144 bytes", row["ours"] is not None and row["ours"] <= 262_144
    if row["figure"] == "size plain":
        return "≤ 256 000 bytes", row["ours"] is not None and row["ours"] <= 256_000
    if row["figure"] == "size gzipped":
        return "≤ 102 400 bytes", row["ours"] is not None and row["ours"] <= 102_400
    return None, None


def shown(value, unit):
    if value is None:
        return "–"
    if unit == "bytes":
        return f"{value:,.0f}"
    if unit == "ns":
        return f"{value:,.1f} ns"
    if unit == "B/char":
        return f"{value:.2f} B/char"
    return f"{value:.3g} ms" if value < 100 else f"{value:,.0f} ms"


def shown_ratio(measured):
    if measured is None:
        return "–"
    def text(value):
        if value >= 0.1 or value == 0:
            return f"{value:.2f}"
        return f"{value:.2g}" if value >= 0.001 else "< 0.001"
    low, high = measured["interval"]
    return f"{text(measured['value'])} ({text(low)}–{text(high)})"


def shown_targets(figure):
    parts = []
    for label, measured, met in figure["targets"]:
        if measured is None:
            parts.append(f"{label}: not measured")
            continue
        reading = "" if label.startswith("≤ 1 × ") and measured is figure["ratio"] else f" {shown_ratio(measured)}"
        parts.append(f"{label}{reading}: {'met' if met else '**missed**'}")
    return "; ".join(parts)


def size_text(size):
    return size if size == "-" else f"{int(number(size) or 0):,}"


PLATFORMS = {"linux": "Linux", "windows": "Windows", "web": "Web, in Chromium", "web-firefox": "Web, in Firefox",
             "web-webkit": "Web, in WebKitGTK"}


def sections(figures, rows):
    lines = []
    order = dict.fromkeys([f["platform"] for f in figures] + [r["platform"] for r in rows])
    for where in order:
        lines += ["", f"### {PLATFORMS.get(where, where)}", "",
                  "| figure | size | GromfPad | baseline | ratio (99 % interval) | A/A | judged | targets |",
                  "|---|---|---|---|---|---|---|---|"]
        for f in (f for f in figures if f["platform"] == where):
            lines.append(f"| {f['figure']} | {size_text(f['size'])} | {shown(f['ours'], f['unit'])} | "
                         f"{shown(f['theirs'], f['unit'])} | {shown_ratio(f['ratio'])} | {shown_ratio(f['aa'])} | "
                         f"{f['verdict'] or '–'} | {shown_targets(f)} |")
        for r in (r for r in rows if r["platform"] == where):
            target, met = row_target(r)
            judgement = "" if target is None else f"{target}: {'met' if met else '**missed**'}"
            lines.append(f"| {r['figure']} | {size_text(r['size'])} | {shown(r['ours'], r['unit'])} | "
                         f"{shown(r['theirs'], r['unit'])} | – | – | – | {judgement} |")
    return lines[1:]


def summary(figures, rows):
    counts = {name: sum(f["verdict"] == name for f in figures) for name in ("ahead", "even", "behind")}
    results = [met for f in figures for _, _, met in f["targets"] if met is not None]
    results += [met for met in (row_target(r)[1] for r in rows) if met is not None]
    unmeasured = sum(met is None for f in figures for _, _, met in f["targets"])
    text = (f"Against their baselines: {counts['ahead']} figures ahead, {counts['even']} even, "
            f"{counts['behind']} behind. Targets: {sum(results)} of {len(results)} met")
    return text + (f", {unmeasured} not measured." if unmeasured else ".")


def machine():
    cpu = platform.processor() or "unknown processor"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as info:
            for line in info:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = "unknown"
    try:
        with open("/proc/meminfo", encoding="utf-8") as info:
            for line in info:
                if line.startswith("MemTotal:"):
                    memory = f"{int(line.split()[1]) / 1024 / 1024:.1f} GiB"
                    break
    except OSError:
        pass
    return [f"- Date: {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC",
            f"- Processor: {cpu}, {os.cpu_count()} cores visible",
            f"- Memory: {memory}",
            f"- Load average at the end: {' '.join(f'{v:.2f}' for v in os.getloadavg())}",
            f"- System: {platform.system()} {platform.release()}"]


BASELINES = {
    "key": "the same native text box typing one character at its end (Qt: a key into an editable "
           "QPlainTextEdit; Win32: EM_SETSEL and EM_REPLACESEL), typing and Backspace in turn, paint "
           "included. Web: the same browser's own textarea (the text area's font and size, no wrapping, both "
           "scroll bars) holding the same text, the same real keys typed at its end, each key 17 to 33 ms "
           "after the last one's frame, timed in the page from the keydown to the change laid out and to the "
           "next frame painted; headless Chromium, and Firefox (WebDriver BiDi) and WebKitGTK "
           "(WebKitWebDriver) in a window on Xvfb, each against its own textarea, the second textarea in a "
           "browser of its own. Eight rounds, each refilling every box at every length and taking a batch of "
           "keys from each (a quarter as many where one key costs a baseline 0.1 s or more). \"Typing after "
           "Backspace\" is the typing keys alone; \"empty\" is GromfPad's own key on an empty text in the "
           "same rounds",
    "on-screen": "a real key into the same page in the same rounds (Chromium): the letter sent as an "
                 "on-screen keyboard sends it, through the page's DevTools session, either as "
                 "Input.insertText alone or after a keydown with key \"Unidentified\" and code 229",
    "load": "the same native text box loading the same whole text (Qt: setPlainText, the caret moved to the "
            "end and into view; Win32: WM_SETTEXT on the bare EDIT, the caret put at the end); each load "
            "empties the box first, untimed, then times until the text is painted and the event queue is "
            "worked off",
    "letter cycle string work": "one plain copy of a text of the same length (Google Benchmark, "
                                "repetitions interleaved); \"empty\" is the letter cycle's own work on an "
                                "empty text",
    "start-up": "Linux: a minimal Qt program with a menu bar and one QPlainTextEdit; Windows: Wine's "
                "notepad; web: a bare page with one textarea, from navigation start to a frame painted "
                "after the window (the textarea) shows, each run in a fresh browser context",
    "memory": "peak resident memory above the same program idle, a character of the text, each sample a "
              "process of its own",
    "size": "the binary as built in release mode; web: every script and wasm file the page serves (its "
            "program, its worker and its own scripts) together, as stored and gzipped (level 9)",
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default="docs/performance.md")
    parser.add_argument("--notes", help="a Markdown file of notes on the figures, appended as it is")
    parser.add_argument("--missing", action="append", default=[],
                        help="a line saying which benchmark could not run, and why")
    parser.add_argument("files", nargs="*")
    arguments = parser.parse_args()

    families, rows = read(arguments.files)
    if not families and not rows:
        print("report.py: no samples or rows", file=sys.stderr)
        return 1
    figures = judge(families)
    lines = sections(figures, rows)
    print("\n".join(lines))
    print(summary(figures, rows))

    document = ["# GromfPad's performance", "",
                "Written by `make bench`, which builds in release mode, runs every benchmark and writes this "
                "page from that one run. GromfPad and its baseline are measured in rounds taken in turn, and "
                "the baseline twice (A/A: the second against the first), so that each ratio comes with a "
                f"{CONFIDENCE:.0%} interval from the run's own spread: a bootstrap over the rounds, "
                f"{RESAMPLES} draws, the same rounds for both sides. A ratio is **ahead** when its whole "
                "interval lies below 1, **behind** when above, **even** when it holds 1; a target of at most "
                "X is met unless the whole interval lies above X. Absolute times are information; what is "
                "judged are the ratios.", "", "## Machine", ""]
    document += machine()
    document += ["", "## Baselines", ""]
    document += [f"- **{name}**: {text}." for name, text in BASELINES.items()]
    document += ["", "## Figures", "", summary(figures, rows), ""] + lines
    if arguments.missing:
        document += ["", "## Not measured in this run", ""] + [f"- {line}" for line in arguments.missing]
    if arguments.notes:
        with open(arguments.notes, encoding="utf-8") as notes:
            document += ["", notes.read().rstrip()]
    os.makedirs(os.path.dirname(arguments.out) or ".", exist_ok=True)
    with open(arguments.out, "w", encoding="utf-8") as out:
        out.write("\n".join(document) + "\n")
    print(f"report.py: wrote {arguments.out}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
