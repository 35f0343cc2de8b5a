#!/usr/bin/env python3
"""Turns the benchmarks' result rows into one table, judged against GromfPad's performance targets.

Reads tab-separated rows ("row", platform, figure, size, GromfPad, baseline, unit) from the files
given, or from stdin; prints the table and writes it, with the machine's facts, to docs/performance.md.
Usage: bench/report.py [--out docs/performance.md] [--missing NOTE ...] [ROWS_FILE ...]
"""

import argparse
import datetime
import os
import platform
import re
import sys

FRAME_MS = 16.0
# The desktop programs: a key's median, and a whole-text load of the text box.
KEY_MEDIAN_MS = 2.0
LOAD_MS = 150.0


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


def web_verdict(row):
    """The browser program's targets: the page's own textarea is its baseline, so nothing above 1 ×; a key
    as an on-screen keyboard sends it costs no more than a real key."""
    figure, size, ours, theirs = row["figure"], row["size"], row["ours"], row["theirs"]
    ratio = ours / theirs if ours is not None and theirs else None
    if figure.startswith("on-screen "):
        return "≤ 1 × real key", ratio is not None and ratio <= 1.0
    key = re.fullmatch(r"key (median|p99) (lines|single line), to (layout|next frame)", figure)
    if key:
        target = "≤ 1 × textarea"
        met = ratio is not None and ratio <= 1.0
        shape, endpoint = key.group(2), key.group(3)
        if shape == "lines" and endpoint == "layout" and size == "1000000":
            target += ", ≤ 1 ms"
            met = met and ours <= 1.0
        if shape == "single line" and endpoint == "next frame" and size == "100000":
            target += f", ≤ {FRAME_MS:g} ms"
            met = met and ours <= FRAME_MS
        return target, met
    if figure == "start-up":
        return "≤ 1.5 × baseline", ratio is not None and ratio <= 1.5
    if figure == "size plain":
        return "≤ 256 000 bytes", ours is not None and ours <= 256_000
    if figure == "size gzipped":
        return "≤ 102 400 bytes", ours is not None and ours <= 102_400
    return "", None


def verdict(row):
    """The target a row is judged by, and whether it was met: (target text, met or None)."""
    if row["platform"] == "web" or row["platform"].startswith("web-"):
        return web_verdict(row)
    figure, size, ours, theirs = row["figure"], row["size"], row["ours"], row["theirs"]
    ratio = ours / theirs if ours is not None and theirs else None
    if figure.startswith("key median "):
        target = f"≤ {KEY_MEDIAN_MS:g} ms, ≤ 1 × baseline"
        return target, ratio is not None and ratio <= 1.0 and ours <= KEY_MEDIAN_MS
    if figure.startswith("key p99 "):
        target = f"< {FRAME_MS:g} ms, ≤ 1 × baseline"
        return target, ratio is not None and ratio <= 1.0 and ours < FRAME_MS
    if figure.startswith("load "):
        return f"≤ {LOAD_MS:g} ms", ours is not None and ours <= LOAD_MS
    if figure == "letter cycle string work":
        return "≤ 3 × plain copy", ratio is not None and ratio <= 3
    if figure == "start-up":
        limit = 1.0 if row["platform"] == "windows" else 1.2
        return f"≤ {limit:g} × baseline", ratio is not None and ratio <= limit
    if figure.startswith("memory after"):
        per = per_character(row)
        limit = 8 if row["platform"] == "linux" else 20
        return f"≤ {limit} bytes a character above idle", per is not None and per <= limit
    if figure == "size" and row["platform"] == "windows":
        return "≤ 262 144 bytes", ours is not None and ours <= 262_144
    return "", None


def per_character(row):
    if row["ours"] is None or row["theirs"] is None:
        return None
    characters = number(row["size"])
    if characters is None:
        keys = re.search(r"after (\d+) keys", row["figure"])
        characters = float(keys.group(1)) if keys else None
    return (row["ours"] - row["theirs"]) / characters if characters else None


def shown(value, unit):
    if value is None:
        return "–"
    if unit == "bytes":
        return f"{value:,.0f}"
    if unit == "ns":
        return f"{value:,.1f} ns"
    return f"{value:.3g} ms" if value < 100 else f"{value:,.0f} ms"


def ratio_text(row):
    if row["figure"].startswith("memory after"):
        per = per_character(row)
        return "–" if per is None else f"{per:.1f} B/char"
    if row["ours"] is None or not row["theirs"]:
        return "–"
    return f"{row['ours'] / row['theirs']:.2f}"


def read_rows(files):
    rows = []
    sources = [open(name, encoding="utf-8") for name in files] if files else [sys.stdin]
    for source in sources:
        for line in source:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 7 or fields[0] != "row":
                continue
            _, where, figure, size, ours, theirs, unit = fields
            rows.append({"platform": where, "figure": figure, "size": size, "ours": number(ours),
                         "theirs": number(theirs), "unit": unit})
    return rows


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
           "QPlainTextEdit; Win32: EM_SETSEL and EM_REPLACESEL), in the same run; median or 99th "
           "percentile of all keys, typing and Backspace in turn, paint included. Web: the same "
           "browser's own textarea (the text area's font and size, no wrapping, both scroll bars) holding "
           "the same text, the same real keys typed at its end in headless Chromium, in turns of 20 keys "
           "with the page, each key 17 to 33 ms after the last one's frame; timed in the page from the "
           "keydown to the change laid out, and to the next frame painted. Web-firefox and web-webkit: the "
           "same in Firefox (puppeteer-core, WebDriver BiDi) and WebKitGTK (WebKitWebDriver), each against its "
           "own textarea, in a window on Xvfb",
    "on-screen": "a real key into the same page in the same run (Chromium): the letter sent as an on-screen "
                 "keyboard sends it, through the page's DevTools session, either as Input.insertText alone "
                 "or after a keydown with key \"Unidentified\" and code 229, timed from its first event "
                 "without the driver's wait between the two; medians of the letters, against the real "
                 "letters",
    "load": "the same native text box loading the same whole text in the same run (Qt: QPlainTextEdit's "
            "setPlainText, the caret moved to the end and into view; Win32: WM_SETTEXT on the bare EDIT, "
            "the caret put at the end with EM_SETSEL and EM_SCROLLCARET); each round empties the box "
            "first, untimed, then times from setting the text until it is painted and the event queue is "
            "worked off; medians of rounds taken in turn",
    "letter cycle string work": "one plain copy of a text of the same length (Google Benchmark)",
    "start-up": "Linux: a minimal Qt program with a menu bar and one QPlainTextEdit; Windows: Wine's "
                "notepad; web: a bare page with one textarea, from navigation start to a frame painted "
                "after the window (the textarea) shows, each round in a fresh browser context; medians of "
                "runs taken in turn",
    "memory": "the same program idle; peak resident memory",
    "size": "the binary as built in release mode; web: the page's gromfpad.wasm and gromfpad.js together, "
            "as stored and gzipped (level 9)",
}


# Each platform's rows under a heading of their own, in the order they first come.
PLATFORMS = {"linux": "Linux", "windows": "Windows", "web": "Web, in Chromium", "web-firefox": "Web, in Firefox",
             "web-webkit": "Web, in WebKitGTK"}


def sections(rows):
    lines = []
    for where in dict.fromkeys(row["platform"] for row in rows):
        lines += ["", f"### {PLATFORMS.get(where, where)}", ""]
        lines += table([row for row in rows if row["platform"] == where])
    return lines[1:]


def table(rows):
    lines = ["| platform | figure | size | GromfPad | baseline | ratio | target | met |",
             "|---|---|---|---|---|---|---|---|"]
    for row in rows:
        target, met = verdict(row)
        mark = "" if met is None else ("yes" if met else "**no**")
        size = row["size"] if row["size"] == "-" else f"{int(number(row['size']) or 0):,}"
        lines.append(f"| {row['platform']} | {row['figure']} | {size} | {shown(row['ours'], row['unit'])} | "
                     f"{shown(row['theirs'], row['unit'])} | {ratio_text(row)} | {target} | {mark} |")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default="docs/performance.md")
    parser.add_argument("--notes", help="a Markdown file of notes on the figures, appended as it is")
    parser.add_argument("--missing", action="append", default=[],
                        help="a line saying which benchmark could not run, and why")
    parser.add_argument("rows", nargs="*")
    arguments = parser.parse_args()

    rows = read_rows(arguments.rows)
    if not rows:
        print("report.py: no result rows", file=sys.stderr)
        return 1
    lines = sections(rows)
    print("\n".join(lines))

    document = ["# GromfPad's performance", "",
                "Written by `make bench`, which builds in release mode, runs every benchmark and writes "
                "this page. Figures are from the machine below; each ratio compares GromfPad with its "
                "baseline measured in the same run, one after the other or in turn.", "", "## Machine", ""]
    document += machine()
    document += ["", "## Baselines", ""]
    document += [f"- **{name}**: {text}." for name, text in BASELINES.items()]
    document += ["", "## Figures", ""] + lines
    missed = [row for row in rows if verdict(row)[1] is False]
    document += ["", f"{len(missed)} of {sum(verdict(r)[1] is not None for r in rows)} judged figures miss "
                 "their target."]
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
