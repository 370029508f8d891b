"""What the report's end-to-end checks share: each failed check named on standard error as
it fails, and the exit status that sums them up."""

import sys

_failures = []


def check(condition, what):
    if not condition:
        _failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def outcome():
    """1 when a check failed, saying how many on standard error; else 0."""
    if _failures:
        print(f"{len(_failures)} checks failed", file=sys.stderr)
        return 1
    print("all checks passed")
    return 0
