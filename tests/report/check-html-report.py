#!/usr/bin/env python3
"""The html report end to end: every page parsed and its tags balanced, nothing referred
to outside the site, source text shown as it is written, the folder replaced whole or
left alone, and a picture that dot did not draw told on the page and on standard error.

    check-html-report.py QUILLMOSS EXAMPLES

Exits 1 naming each check that failed.
"""

import fcntl
import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from checks import check, outcome


# Nested this deep, a graph is drawn with dot's quicker placement.
DEEP = 100
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
# What the tricky function's lines hold, each to be shown exactly so.
TRICKY = ['int tricky(const char* s) // <b>bold</b> & "quoted" \'single\'',
          "{",
          '    if (s[0] < \'&\' && s[1] > \'"\')',
          "    {",
          '        return 1; /* </code></div><script>alert(1)</script> */',
          "    }",
          "    return 0;",
          "}"]


class CPage(html.parser.HTMLParser):
    """One page: its open elements checked as they close, the links it makes, the
    text of each source line."""

    def __init__(self, name):
        super().__init__(convert_charrefs=True)
        self.name = name
        self.open = []
        self.links = []
        self.ids = []
        self.lines = {}
        self.line = None
        self.code = False
        self.scripts = {}
        self.script = None

    def handle_starttag(self, tag, attrs):
        self.take(tag, attrs)
        if tag not in VOID:
            self.open.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.take(tag, attrs)

    def take(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("src", "href", "xlink:href"):
            if name in attrs:
                self.links.append(attrs[name])
        if "id" in attrs:
            self.ids.append(attrs["id"])
        if tag == "div" and attrs.get("class") == "line":
            self.line = attrs["id"]
            self.lines[self.line] = ""
        if tag == "code" and self.line:
            self.code = True
        if tag == "script" and "id" in attrs:
            self.script = attrs["id"]
            self.scripts[self.script] = ""

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            check(False, f"{self.name}: </{tag}> closes {self.open[-1:] or 'nothing'}")
            return
        self.open.pop()
        if tag == "code":
            self.code = False
        if tag == "div":
            self.line = None
        if tag == "script":
            self.script = None

    def handle_data(self, data):
        if self.code:
            self.lines[self.line] += data
        if self.script:
            self.scripts[self.script] += data


def run(quillmoss, *arguments, path=None):
    environment = dict(os.environ)
    if path is not None:
        environment["PATH"] = path
    return subprocess.run([quillmoss, *arguments], capture_output=True, text=True,
                          env=environment, errors="replace")


def parse_site(site):
    """Every page of `site`, parsed and checked for balance and links."""
    pages = {}
    for folder, _, names in os.walk(site):
        for name in names:
            if not name.endswith(".html"):
                continue
            path = os.path.join(folder, name)
            page = CPage(os.path.relpath(path, site))
            with open(path, "rb") as text:
                data = text.read()
            try:
                page.feed(data.decode("utf-8"))
            except UnicodeDecodeError as error:
                check(False, f"{page.name}: not UTF-8: {error}")
            page.close()
            check(page.open == [], f"{page.name}: elements left open: {page.open}")
            check(len(page.ids) == len(set(page.ids)), f"{page.name}: an id given twice")
            for link in page.links:
                outside = re.match(r"^(https?:|file:|//|/)", link)
                check(not outside, f"{page.name}: refers outside the site: {link}")
                target = link.split("#")[0]
                if target:
                    check(os.path.isfile(os.path.join(folder, target)),
                          f"{page.name}: links {link}, which is not in the site")
            pages[page.name] = page
    return pages


def check_site(quillmoss, sources, scratch):
    site = os.path.join(scratch, "site")
    result = run(quillmoss, "--report", "--format", "html", "--out", site,
                 "--threshold", "ccm=3", sources)
    check(result.returncode == 1, f"exit status 1 past a threshold: {result.returncode}")
    check(result.stdout == os.path.join(site, "index.html") + "\n",
          f"the index named on standard output: {result.stdout!r}")
    pages = parse_site(site)
    index = pages["index.html"]
    functions = [link for link in index.links if link.startswith("pages/")]
    check(len(functions) == 11, f"the index links the 11 functions: {len(functions)}")
    check(len(pages) == 12, f"one page per function and the index: {len(pages)}")
    check(sorted(os.listdir(site)) ==
          [".quillmoss-report", "index.html", "index.js", "page.js", "pages", "site.css"],
          f"the site's files: {sorted(os.listdir(site))}")
    check("odd\ufffd.c" in open(os.path.join(site, "index.html"), encoding="utf-8").read(),
          "a path that is not UTF-8 shown with U+FFFD")

    tricky = [page for page in pages.values() if "tricky" in (page.lines.get("L1") or "")]
    check(len(tricky) == 1, "the tricky function's page")
    tricky = tricky[0] if tricky else CPage("none")
    check(list(tricky.lines.values()) == TRICKY, f"the text shown as written: {tricky.lines}")
    check(list(tricky.lines) == [f"L{n}" for n in range(1, 9)], "one element per line, L1 to L8")
    # Each page shows its own graph, though dot drew the graphs of several files in one go.
    for page in pages.values():
        if page.name != "index.html":
            nodes = json.loads(page.scripts.get("node-lines", "{}"))
            shown = {name for name in page.ids if re.fullmatch(r"node\d+", name)}
            check(nodes and set(nodes) <= shown, f"{page.name}: its nodes in its picture")
            # Named as dot names a graph it draws alone, wherever it fell in a batch.
            check("graph0" in page.ids, f"{page.name}: its picture's group named graph0")

    deep = [page for page in pages.values() if "deep" in (page.lines.get("L1") or "")]
    check(len(deep) == 1 and "node100" in deep[0].ids,
          f"the graph nested {DEEP} deep drawn, quickly")
    text = open(os.path.join(site, deep[0].name), encoding="utf-8").read() if deep else ""
    check(f"Nested {DEEP} levels deep: drawn with dot&apos;s quicker placement" in text,
          "the deep graph's page says how it was drawn")

    # Offset: the second function of a file is numbered by the file's lines.
    second = [page for page in pages.values() if "second" in (page.lines.get("L9") or "")]
    check(len(second) == 1 and "L8" not in second[0].lines, "lines numbered as in the file")
    return site


def wait_for_removals(scratch, prefix):
    """Waits until the earlier reports that runs left to be removed beside them are gone:
    the process removing one holds a lock on it until it has ended."""
    for name in os.listdir(scratch):
        if name.startswith(prefix):
            try:
                folder = os.open(os.path.join(scratch, name), os.O_RDONLY | os.O_DIRECTORY)
            except FileNotFoundError:
                continue
            fcntl.flock(folder, fcntl.LOCK_EX)
            os.close(folder)


def check_folder(quillmoss, examples, site, scratch):
    # An earlier report is replaced whole: the pages of its functions go, and so does the
    # hidden folder an interrupted run left (its process gone: no pid is above pid_max).
    with open("/proc/sys/kernel/pid_max") as pid_max:
        gone = int(pid_max.read()) + 1
    left = os.path.join(scratch, f".site.quillmoss-{gone}")
    os.makedirs(os.path.join(left, "pages", "0"))
    alive = os.path.join(scratch, f".site.quillmoss-{os.getpid()}")
    os.mkdir(alive)
    result = run(quillmoss, "--report", "--format", "html", "--out", site,
                 os.path.join(examples, "if.c"))
    check(result.returncode == 0, f"a second report into the folder: {result.stderr}")
    check(os.listdir(os.path.join(site, "pages")) == ["0"],
          f"the earlier report's pages gone: {os.listdir(os.path.join(site, 'pages'))}")
    wait_for_removals(scratch, ".site.quillmoss-")
    check([name for name in os.listdir(scratch) if name.startswith(".")] ==
          [os.path.basename(alive)],
          f"only the hidden folder of a live process left beside: {os.listdir(scratch)}")
    os.rmdir(alive)

    # A folder of other files is never replaced.
    mine = os.path.join(scratch, "mine")
    os.mkdir(mine)
    with open(os.path.join(mine, "keep.txt"), "w") as keep:
        keep.write("mine\n")
    result = run(quillmoss, "--report", "--format", "html", "--out", mine, examples)
    check(result.returncode == 2 and "not a quillmoss report" in result.stderr,
          f"a folder of other files refused: {result.returncode} {result.stderr}")
    check(os.listdir(mine) == ["keep.txt"], "the refused folder left as it was")

    # The folder named with a trailing '/' is the same folder; a file is no folder.
    result = run(quillmoss, "--report", "--format", "html", "--out", site + "/",
                 os.path.join(examples, "while.c"))
    check(result.returncode == 0 and os.listdir(os.path.join(site, "pages", "0")) == ["0.html"],
          f"DIR/ replaced as DIR: {result.stderr}")
    result = run(quillmoss, "--report", "--format", "html", "--out",
                 os.path.join(mine, "keep.txt"), examples)
    check(result.returncode == 2 and "is not a folder" in result.stderr,
          f"a file refused as DIR: {result.returncode} {result.stderr}")

    for arguments, what in ((["--format", "html"], "--format html needs --out DIR"),
                            (["--out", site], "--out DIR is for --format html")):
        result = run(quillmoss, "--report", *arguments, examples)
        check(result.returncode == 2 and what in result.stderr, f"usage: {what}")


def check_failed_pictures(quillmoss, examples, scratch):
    # A dot that fails every graph, and none at all.
    fake = os.path.join(scratch, "fake-dot")
    os.mkdir(fake)
    with open(os.path.join(fake, "dot"), "w") as script:
        script.write("#!/bin/sh\necho broken >&2\nexit 3\n")
    os.chmod(os.path.join(fake, "dot"), 0o755)
    empty = os.path.join(scratch, "no-dot")
    os.mkdir(empty)
    for path, told, noted in (
            (fake, "quillmoss: no picture of 'gcd' (", "dot failed to draw the graph: dot exited "
                                                       "with status 3."),
            (empty, "quillmoss: the pages have no pictures: dot was not found on PATH\n",
             "No picture: dot was not found on PATH.")):
        site = os.path.join(scratch, "failed")
        result = run(quillmoss, "--report", "--format", "html", "--out", site,
                     os.path.join(examples, "while.c"), path=path)
        check(result.returncode == 0, f"no picture, exit status 0: {result.returncode}")
        check(told in result.stderr, f"told on standard error: {told!r} in {result.stderr!r}")
        with open(os.path.join(site, "pages", "0", "0.html"), encoding="utf-8") as page:
            text = page.read()
        check(f'<p class="note">{noted}</p>' in text, f"told on the page: {noted}")
        check("<svg" not in text, "no picture on the page")


def main():
    quillmoss, examples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        sources = os.path.join(scratch, "src")
        shutil.copytree(examples, sources, ignore=shutil.ignore_patterns("pictures"))
        with open(os.path.join(sources, "tricky.c"), "w") as tricky:
            tricky.write("\n".join(TRICKY) + "\nint second(void)\n{\n    return 2;\n}\n")
        with open(os.path.join(os.fsencode(sources), b"odd\xff.c"), "w") as odd:
            odd.write("void odd(void)\n{\n}\n")
        with open(os.path.join(sources, "deep.c"), "w") as deep:
            deep.write("void deep(int a)\n{\n" + "if (a)\n{\n" * DEEP + "a++;\n" + "}\n" * DEEP +
                       "}\n")
        site = check_site(quillmoss, sources, scratch)
        check_folder(quillmoss, examples, site, scratch)
        check_failed_pictures(quillmoss, examples, scratch)
    return outcome()


if __name__ == "__main__":
    sys.exit(main())
