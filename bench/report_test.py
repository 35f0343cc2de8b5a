#!/usr/bin/env python3
"""The report's judgement: made-up samples whose truth is known, read as make bench's files are read."""

import io
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report  # noqa: E402


def samples(figure, size, costs, rounds, keys, noise, rng):
    """Lines of a figure's series, each round a batch of keys around each series' cost: a round's slow
    moment of the machine falls on every series alike, as rounds taken in turn make it."""
    lines = []
    for r in range(rounds):
        slow = 1 + rng.uniform(0, noise)
        for series, cost in costs.items():
            for _ in range(keys):
                value = cost * slow * rng.uniform(0.8, 1.2)
                lines.append(f"sample\tlinux\t{figure}\t{size}\t{series}\t{r}\t{value}\tms")
    return lines


def judged(lines):
    families, rows = report.read_lines(lines)
    return {(f["figure"], f["size"]): f for f in report.judge(families)}, rows


class JudgementTest(unittest.TestCase):
    def setUp(self):
        self.rng = random.Random(7)

    def figure(self, ours, base, noise=0.3, size="10000", kind="type lines"):
        return samples(kind, size, {"ours": ours, "base": base, "base2": base}, 8, 20, noise, self.rng)

    def test_ratios_are_judged_by_their_interval(self):
        cases = [  # GromfPad's cost, the baseline's, the noise of a round, verdict, "≤ 1 × baseline" met
            (2.0, 1.0, 0.3, "behind", False),
            (0.5, 1.0, 0.3, "ahead", True),
            (1.0, 1.0, 0.3, "even", True),
            (1.01, 1.0, 0.3, "even", True),  # just over its baseline, within the run's spread
            (1.15, 1.0, 0.3, "behind", False),  # a real difference, though smaller than the rounds' spread
        ]
        for ours, base, noise, expected, met in cases:
            with self.subTest(ours=ours, base=base, noise=noise):
                figures, _ = judged(self.figure(ours, base, noise))
                key = figures[("key median lines", "10000")]
                self.assertEqual(key["verdict"], expected)
                label, _, result = key["targets"][0]
                self.assertEqual((label, result), ("≤ 1 × baseline", met))
                low, high = key["aa"]["interval"]
                self.assertLessEqual(low, 1)
                self.assertGreaterEqual(high, 1)

    def test_a_long_text_is_judged_against_the_empty_one_round_by_round(self):
        for long_cost, met in ((1.1, True), (1.6, False)):
            with self.subTest(long_cost=long_cost):
                lines = self.figure(1.0, 2.0, size="0") + self.figure(long_cost, 2.0, size="1000000")
                figures, _ = judged(lines)
                targets = {label: result for label, _, result in figures[("key median lines", "1000000")]["targets"]}
                self.assertEqual(targets["≤ 1.2 × empty"], met)
                self.assertNotIn("≤ 1.2 × empty", {t[0] for t in figures[("key median lines", "0")]["targets"]})

    def test_typing_after_backspace_reads_the_typing_keys_alone(self):
        lines = self.figure(1.0, 1.0, kind="type lines") + self.figure(3.0, 1.0, kind="Backspace lines")
        figures, _ = judged(lines)
        self.assertAlmostEqual(figures[("typing after Backspace median lines", "10000")]["ours"], 1.0, delta=0.2)
        self.assertGreater(figures[("key p99 lines", "10000")]["ours"], 2.5)

    def test_figures_measured_once_are_judged_by_their_value(self):
        _, rows = judged(["row\twindows\tsize\t-\t300000\t-\tbytes"])
        self.assertEqual(report.row_target(rows[0]), ("≤ 262 144 bytes", False))


if __name__ == "__main__":
    unittest.main()
