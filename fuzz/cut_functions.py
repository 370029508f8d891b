#!/usr/bin/env python3
"""Cuts function bodies out of C and C++ sources, one file per function, as seeds.

A function starts at a line at column 0 whose signature ends in ")" or ") const",
with its "{" either closing that line or alone on the next one, and ends at the next
"}" at column 0.
"""
import argparse
import pathlib
import re

SIGNATURE = re.compile(r"^\S.*\)( const)?( \{)?$")
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp"}
# The constructs the parser builds nodes for; a function without any is a single node.
CONTROL = re.compile(r"\b(if|while|do|switch)\b")


def functions_in(lines):
    start = None
    for number, line in enumerate(lines):
        if start is None:
            opens_here = line.endswith("{") and SIGNATURE.match(line)
            opens_next = (
                SIGNATURE.match(line)
                and not line.endswith("{")
                and number + 1 < len(lines)
                and lines[number + 1] == "{"
            )
            if opens_here or opens_next:
                start = number
        elif line == "}":
            yield start, lines[start : number + 1]
            start = None
        elif SIGNATURE.match(line) and line.endswith("{"):
            # A signature at column 0 inside an unclosed body: the cut lost its end.
            start = number


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=pathlib.Path)
    parser.add_argument("output", type=pathlib.Path)
    parser.add_argument("--limit", type=int, default=400)
    parser.add_argument("--max-bytes", type=int, default=4096)
    arguments = parser.parse_args()

    found = []
    for path in sorted(arguments.source.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        lines = path.read_text(errors="replace").splitlines()
        for start, body in functions_in(lines):
            text = "\n".join(body) + "\n"
            if CONTROL.search(text) and len(text.encode()) <= arguments.max_bytes:
                found.append((f"{path.stem}-{start + 1}", text))

    # An even spread over all sources rather than the first files only.
    step = max(1, len(found) // arguments.limit)
    chosen = found[::step][: arguments.limit]
    arguments.output.mkdir(parents=True, exist_ok=True)
    for name, text in chosen:
        (arguments.output / name).write_text(text)
    print(f"cut {len(chosen)} of {len(found)} functions from {arguments.source}")


if __name__ == "__main__":
    main()
