#!/usr/bin/env python3
"""Checks the totals of printed payroll reports against sums of their own lines.

Reads the text pdftotext -layout made of a report and, by the report's kind, adds up its
lines independently of the program:
  tax       every employee line of the payroll tax report against "Grand Total";
  earnings  every check line of an employee against the "Total <quarter> Qtr" line that
            follows (the posted quarter history), and the quarter totals against
            "Total Year to Date";
  register  every check line of the check register (number, date, payee, amount)
            against its "Total" line.
Prints one line per comparison that fails and "ok N" (the comparisons made) otherwise.
"""
import re
import sys

AMOUNT = re.compile(r"-?[\d,]+\.\d\d")
CHECK = re.compile(r"^\s*\d{1,2}-\s?\d{1,2}-\d\d\s")
REGISTER_CHECK = re.compile(r"^\s*\S+\s+\d{1,2}-\s?\d{1,2}-\d\d\s")


def amounts(line):
    return [round(float(a.replace(",", "")), 2) for a in AMOUNT.findall(line)]


def close(a, b):
    return len(a) == len(b) and all(abs(x - y) < 0.005 for x, y in zip(a, b))


def add(total, values):
    return [round(x + y, 2) for x, y in zip(total, values)] if total else list(values)


def check_tax(lines, failures):
    rows, made = [], 0
    for line in lines:
        if "Grand Total" in line:
            total = amounts(line)
            summed = [round(sum(r[i] for r in rows), 2) for i in range(4)]
            made += 1
            if not close(summed, total):
                failures.append(f"tax: lines add to {summed}, Grand Total shows {total}")
            rows = []
        elif re.match(r"^\s*\S+\s+.*\d{3}-\d\d-\d{4}", line):
            rows.append(amounts(line)[-4:])
    return made


def check_earnings(lines, failures):
    made, checks, quarters = 0, None, None
    for line in lines:
        if "Employee:" in line or "Summary" in line:
            checks, quarters = None, None
        elif CHECK.match(line):
            checks = add(checks, amounts(line))
        elif re.search(r"Total \w+ Qtr", line):
            shown = amounts(line)
            quarters = add(quarters, shown)
            if checks is not None:
                made += 1
                if not close(checks, shown):
                    failures.append(f"earnings: checks add to {checks}, '{line.strip()[:20]}' shows {shown}")
            checks = None
        elif "Total Year to Date" in line and quarters is not None:
            made += 1
            if not close(quarters, amounts(line)):
                failures.append(f"earnings: quarters add to {quarters}, year to date shows {amounts(line)}")
    return made


def check_register(lines, failures):
    made, amounts_listed = 0, []
    for line in lines:
        if REGISTER_CHECK.match(line):
            amounts_listed.append(amounts(line)[-1])
        elif re.match(r"^\s*Total\s", line):
            made += 1
            summed, shown = round(sum(amounts_listed), 2), amounts(line)
            if not close([summed], shown):
                failures.append(f"register: checks add to {summed}, Total shows {shown}")
            amounts_listed = []
    return made


CHECKS = {"tax": check_tax, "earnings": check_earnings, "register": check_register}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    failures = []
    made = CHECKS[kind](lines, failures)
    for failure in failures:
        print(failure)
    if not failures:
        print(f"ok {made}")


if __name__ == "__main__":
    main()
