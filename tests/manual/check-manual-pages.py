#!/usr/bin/env python3
"""Checks that each man page lists exactly the options that its program's --help lists.

    check-manual-pages.py PROGRAM PAGE [PROGRAM PAGE]...

The options of --help are the terms of its OPTIONS section (lines "    --out DIR"); those of
the page are the items of its OPTIONS section. The page of quillmoss holds the report mode
too: its REPORT OPTIONS are checked against `quillmoss --report --help`. Every page must
also be read by man without a warning, and the page of quillmoss must show its files, exit
statuses and examples.
"""

import os
import re
import subprocess
import sys
from pathlib import Path


def help_options(command):
    """The option terms of the OPTIONS section that `command` prints."""
    text = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    lines = text.splitlines()
    start = lines.index("OPTIONS") + 1
    terms = []
    for line in lines[start:]:
        if line and not line.startswith(" "):
            break
        if re.match(r"^    -", line):
            terms.append(line.strip())
    return terms


def page_options(roff, heading):
    """The item terms of the section `heading` of the man page source `roff`."""
    section = re.search(r"^\.SH " + re.escape(heading) + r"\n(.*?)(?=^\.SH |\Z)", roff,
                        re.S | re.M)
    if section is None:
        return None
    terms = re.findall(r"^\.TP\n\.B (.*)$", section.group(1), re.M)
    return [term.replace("\\-", "-").replace("\\e", "\\") for term in terms]


def main(arguments):
    if len(arguments) < 2 or len(arguments) % 2:
        print(__doc__, file=sys.stderr)
        return 2
    failures = []
    for program, page in zip(arguments[::2], arguments[1::2]):
        roff = Path(page).read_text()
        checks = [("OPTIONS", [program, "--help"])]
        if Path(program).name == "quillmoss":
            checks.append(("REPORT OPTIONS", [program, "--report", "--help"]))
            for heading in ("FILES written (into DIR)", "EXIT STATUS", "EXAMPLES"):
                if f"\n.SH {heading}\n" not in roff:
                    failures.append(f"{page}: no section {heading}")
        for heading, command in checks:
            expected = help_options(command)
            found = page_options(roff, heading)
            if not expected:
                failures.append(f"{' '.join(command)} lists no options")
            if found != expected:
                failures.append(f"{page}: {heading} lists {found}, {' '.join(command)} {expected}")
            print(f"{page}: {heading}: {len(found or [])} options, as {' '.join(command)} has them")
        rendered = subprocess.run(["man", "--warnings", "-l", page], capture_output=True,
                                  text=True, env=dict(os.environ, MANWIDTH="80"))
        if rendered.returncode != 0 or rendered.stderr:
            failures.append(f"man -l {page}: status {rendered.returncode}: {rendered.stderr}")
    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
