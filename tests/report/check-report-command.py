#!/usr/bin/env python3
"""The report command end to end: every format read back by a parser for it, the exit
statuses, bad files, --function and --line, and ccm against the single-function command.

    check-report-command.py QUILLMOSS EXAMPLES

Exits 1 naming each check that failed.
"""

import csv
import io
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from checks import check, outcome


def run(quillmoss, *arguments, cwd=None):
    return subprocess.run([quillmoss, *arguments], capture_output=True, text=True, cwd=cwd)


def single_value(quillmoss, path, first, last, out):
    result = run(quillmoss, "--no-picture", "--no-dumps", "--out", out, "--lines",
                 f"{first}-{last}", path)
    return int(result.stdout.split()[-1]) if result.returncode == 0 else None


def check_formats(quillmoss, folder):
    threshold = ["--threshold", "ccm=2,nloc=10"]
    data = json.loads(run(quillmoss, "--report", "--format", "json", *threshold, folder).stdout)
    functions = [(entry["path"], function) for entry in data["files"]
                 for function in entry["functions"]]
    check(len(functions) == 7, "json: the seven examples")
    keys = {"name", "start", "line", "end", "ccm", "ccn", "nloc", "params", "depth", "past"}
    check(all(set(function) == keys for _, function in functions), "json: the keys of a function")
    past = {(path, function["line"]): function["past"] for path, function in functions}

    rows = list(csv.DictReader(io.StringIO(
        run(quillmoss, "--report", "--format", "csv", *threshold, folder).stdout)))
    check([(row["path"], int(row["line"]), int(row["ccm"]), row["name"]) for row in rows] ==
          [(path, f["line"], f["ccm"], f["name"]) for path, f in functions],
          "csv: the rows of the json report")

    warnings = run(quillmoss, "--report", "--format", "warnings", *threshold, folder)
    lines = warnings.stdout.splitlines()
    check(len(lines) == sum(len(names) for names in past.values()), "warnings: one per metric past")
    check(all(": warning: '" in line and line.endswith("]") for line in lines),
          "warnings: path:line:col: warning: ... [metric]")
    check(warnings.returncode == 1, "warnings: exit status 1 past a threshold")

    root = ElementTree.fromstring(
        run(quillmoss, "--report", "--format", "checkstyle", *threshold, folder).stdout)
    errors = root.findall("./file/error")
    check(root.tag == "checkstyle" and len(root.findall("file")) == 7, "checkstyle: a file each")
    check(len(errors) == len(lines), "checkstyle: an error per warning")
    check(all(e.get("line") and e.get("severity") == "warning" and e.get("source", "").startswith(
        "quillmoss.") for e in errors), "checkstyle: error attributes")

    sarif = json.loads(run(quillmoss, "--report", "--format", "sarif", *threshold, folder).stdout)
    check(sarif.get("version") == "2.1.0" and "$schema" in sarif, "sarif: version and schema")
    sarif_run = sarif["runs"][0]
    rules = [rule["id"] for rule in sarif_run["tool"]["driver"]["rules"]]
    check(sarif_run["tool"]["driver"]["name"] == "quillmoss", "sarif: tool.driver.name")
    results = sarif_run["results"]
    check(len(results) == len(lines), "sarif: a result per warning")
    for result in results:
        location = result["locations"][0]["physicalLocation"]
        check(result["message"]["text"] and result["ruleId"] in rules and
              rules[result["ruleIndex"]] == result["ruleId"], "sarif: result's rule and message")
        check(location["artifactLocation"]["uri"] and location["region"]["startLine"] >= 1,
              "sarif: result's location")

    table = run(quillmoss, "--report", *threshold, folder)
    check(table.stdout.splitlines()[-1] == "7 functions in 7 files, 5 past a threshold",
          "table: the summary line")
    only = json.loads(run(quillmoss, "--report", "--format", "json", "--warnings-only",
                          "--threshold", "ccm=7", folder).stdout)
    check([f["name"] for entry in only["files"] for f in entry["functions"]] ==
          ["SumPositiveUntilZero"], "--warnings-only lists only those past a threshold")
    check(table.stderr == "", "no progress line in a pipe")


def check_statuses(quillmoss, folder, scratch):
    bad = os.path.join(scratch, "bad")
    os.makedirs(bad)
    with open(os.path.join(bad, "good.c"), "w") as file:
        file.write("int good(int a)\n{\n  if (a)\n  {\n    return 1;\n  }\n  return 0;\n}\n")
    with open(os.path.join(bad, "binary.c"), "wb") as file:
        file.write(b"void f() {}\n\0\1\2")
    with open(os.path.join(bad, "big.c"), "wb") as file:
        file.truncate(100 * 1000 * 1000)
    with open(os.path.join(bad, "comment.c"), "w") as file:
        file.write("void f() {}\n/* never ends\n")
    cases = [
        (["--report", folder], 0, "no threshold: 0"),
        (["--report", "--threshold", "ccm=100", folder], 0, "no function past: 0"),
        (["--report", "--threshold", "ccm=2", folder], 1, "a function past: 1"),
        (["--report", bad], 3, "a file skipped: 3"),
        (["--report", "--threshold", "ccm=1", bad], 1, "past and skipped: 1"),
        (["--report", "--format", "xml", folder], 2, "unknown format: 2"),
        (["--report", "--threshold", "cc=1", folder], 2, "unknown metric: 2"),
        (["--report"], 2, "no PATH: 2"),
        (["--report", "-j", "0", folder], 2, "no workers: 2"),
    ]
    for arguments, status, what in cases:
        check(run(quillmoss, *arguments).returncode == status, "exit status, " + what)
    result = run(quillmoss, "--report", "--format", "csv", bad)
    notes = result.stderr.splitlines()
    check(len(notes) == 3 and all(note.startswith("quillmoss: skipped '" + bad) for note in notes),
          "a note per bad file, naming it")
    check("good,1,1,8" in result.stdout, "the good file reported beside the bad ones")


def check_single_function(quillmoss, examples, scratch):
    nested = os.path.join(examples, "nested.cpp")
    for arguments in (["--function", "SumPositiveUntilZero"], ["--line", "5"]):
        result = run(quillmoss, "--no-picture", "--out", scratch, *arguments, nested)
        check(result.returncode == 0 and result.stdout.split()[-1] == "8",
              " ".join(arguments) + ": the value of the function")
        check(os.path.exists(os.path.join(scratch, "output.dot")), "the files written")
    two = os.path.join(scratch, "two.cpp")
    with open(two, "w") as file:
        file.write("namespace a {\nint f() { return 1; }\n}\nnamespace b {\nint f() { return 2; }\n}\n")
    ambiguous = run(quillmoss, "--no-picture", "--out", scratch, "--function", "f", two)
    check(ambiguous.returncode == 1 and "a::f (lines 2-2)" in ambiguous.stderr and
          "b::f (lines 5-5)" in ambiguous.stderr, "an ambiguous name lists the candidates")
    check(run(quillmoss, "--no-picture", "--out", scratch, "--function", "b::f", two).returncode == 0,
          "a qualified name picks one")
    check(run(quillmoss, "--no-picture", "--out", scratch, "--line", "3", two).returncode == 1,
          "a line outside every function")
    for arguments in (["--lines", "1-2", "--function", "f"], ["--line", "2", "--function", "f"],
                      ["--line", "0"], ["--function="]):
        check(run(quillmoss, "--no-picture", "--out", scratch, *arguments, two).returncode == 2,
              " ".join(arguments) + ": a usage error")
    check("--report" in run(quillmoss, "--help").stdout, "--help names the report mode")
    check("EXIT STATUS" in run(quillmoss, "--report", "--help").stdout, "--report --help")


def check_deep_nesting(quillmoss, scratch):
    """A function nested 100,000 deep: its walks get the stack they need on every worker."""
    deep = os.path.join(scratch, "deep.c")
    depth = 100000
    with open(deep, "w") as file:
        file.write("int f(int a)\n{\n" + "if (a)\n{\n" * depth + "a = 1;\n" + "}\n" * depth +
                   "return a;\n}\nint g(void)\n{\nreturn 0;\n}\n")
    result = run(quillmoss, "--report", "--format", "json", "-j", "2", deep, deep)
    check(result.returncode == 0, "deep nesting: the report ends well")
    if result.returncode != 0:
        return
    functions = [f for entry in json.loads(result.stdout)["files"] for f in entry["functions"]]
    check([f["depth"] for f in functions] == [depth, 0] * 2, "deep nesting: depth")
    value = single_value(quillmoss, deep, 1, 2 * depth + 4, scratch)
    check(functions and functions[0]["ccm"] == value == depth + 1, "deep nesting: ccm")


def check_under_memory_limits(quillmoss):
    """Workers, their stacks and files that cannot be had under a limit on address space:
    the report goes on without them, tells each file it skipped, and never dies of it."""
    sources = "/usr/src/googletest"
    if not os.path.isdir(sources):
        print("googletest sources not installed: no report under memory limits")
        return
    # Where the memory runs out depends on the workers' timing: each limit is run thrice.
    for megabytes in (250, 400, 600, 800) * 3:
        def limited(limit=megabytes * 1000 * 1000):
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        result = subprocess.run([quillmoss, "--report", "--format", "csv", "-j", "15", sources],
                                capture_output=True, text=True, preexec_fn=limited)
        if "AddressSanitizer" in result.stderr:
            print("the sanitizers' shadow memory does not fit a limit: not checked")
            return
        notes = result.stderr.splitlines()
        what = f"under a limit of {megabytes} MB"
        check(result.returncode in (0, 3),
              f"{what}: status 0 or 3, not {result.returncode}" +
              (f" ({signal.Signals(-result.returncode).name})" if result.returncode < 0 else ""))
        check(all(note.startswith("quillmoss: skipped '") for note in notes),
              f"{what}: only notes of skipped files")
        check(len(result.stdout.splitlines()) - 1 + len(notes) > 0, f"{what}: a report")


def check_ccm_against_command(quillmoss, scratch):
    """ccm is what the command prints for the function's lines, on a sample of googletest."""
    sources = "/usr/src/googletest/googletest/src"
    if not os.path.isdir(sources):
        print("googletest sources not installed: ccm checked on the examples only")
        return
    data = json.loads(run(quillmoss, "--report", "--format", "json", sources).stdout)
    sample = [(entry["path"], function) for entry in data["files"]
              for function in entry["functions"]][::25]
    check(len(sample) >= 20, "a sample of googletest's functions")
    for path, function in sample:
        value = single_value(quillmoss, path, function["start"], function["end"], scratch)
        check(value == function["ccm"],
              f"ccm of {function['name']} in {path}: report {function['ccm']}, command {value}")


def main():
    quillmoss, examples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        check_formats(quillmoss, examples)
        check_statuses(quillmoss, examples, scratch)
        check_single_function(quillmoss, examples, scratch)
        check_deep_nesting(quillmoss, scratch)
        check_under_memory_limits(quillmoss)
        check_ccm_against_command(quillmoss, scratch)
    return outcome()


if __name__ == "__main__":
    sys.exit(main())
