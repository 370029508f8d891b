#!/usr/bin/env python3
"""The html report in a real browser, opened from the file system: headless Chromium
clicks a node and sees its lines marked, clicks a line and sees its node marked, hovers a
node, sorts the index by a column and filters it by name, and takes a screenshot.

    check-html-browser.py QUILLMOSS EXAMPLES CHROMIUM CHROMEDRIVER SCREENSHOT

Exits 1 naming each check that failed.
"""

import json
import os
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from checks import check, outcome


def ids(driver, selector):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll(arguments[0])).map(e => e.id)", selector)


def column(driver, index):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#functions tbody tr'))"
        ".filter(r => !r.hidden).map(r => r.cells[arguments[0]].textContent)", index)


def check_index(driver, site):
    driver.get("file://" + os.path.join(site, "index.html"))
    names = column(driver, 1)
    check(len(names) == 7, f"the index lists the seven examples: {names}")
    ccm = driver.find_element(By.XPATH, "//th/button[text()='ccm']")
    ccm.click()
    values = [int(value) for value in column(driver, 3)]
    check(values == sorted(values), f"sorted by ccm, ascending: {values}")
    ccm.click()
    values = [int(value) for value in column(driver, 3)]
    check(values == sorted(values, reverse=True), f"sorted by ccm, descending: {values}")
    driver.find_element(By.XPATH, "//th/button[text()='name']").click()
    check(column(driver, 1) == sorted(names, key=str.lower), "sorted by name")
    driver.find_element(By.ID, "filter").send_keys("Zero")
    check(column(driver, 1) == ["clamp_to_zero", "SumPositiveUntilZero"],
          f"filtered by name: {column(driver, 1)}")
    past = driver.execute_script(
        "return Array.from(document.querySelectorAll('tr.past')).map(r => r.cells[1].textContent)")
    check(sorted(past) == ["DayKind", "SumPositiveUntilZero"], f"rows past ccm 3: {past}")


def check_page(driver, site, screenshot):
    driver.get("file://" + os.path.join(site, "index.html"))
    driver.find_element(By.LINK_TEXT, "SumPositiveUntilZero").click()
    lines = json.loads(driver.find_element(By.ID, "node-lines").get_attribute("textContent"))
    check(len(lines) >= 5, f"the nodes know their lines: {lines}")
    if not lines:
        return
    # The node whose lines come last, in a window too short to show them at first.
    node, (first, last) = max(lines.items(), key=lambda item: item[1])
    driver.set_window_size(1400, 400)
    driver.find_element(By.ID, node).click()
    wanted = [f"L{n}" for n in range(first, last + 1)]
    check(ids(driver, ".line.chosen") == wanted,
          f"a click on {node} marks {wanted}: {ids(driver, '.line.chosen')}")
    check(ids(driver, "g.node.chosen") == [node],
          f"and the node itself: {ids(driver, 'g.node.chosen')}")
    shown = driver.execute_script(
        "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
        "return r.top >= 0 && r.bottom <= window.innerHeight;", wanted[0])
    check(shown, f"{wanted[0]} scrolled into view")
    driver.set_window_size(1400, 900)

    other, (other_first, other_last) = min(lines.items(), key=lambda item: item[1])
    ActionChains(driver).move_to_element(driver.find_element(By.ID, other)).perform()
    check(ids(driver, ".line.hover") == [f"L{n}" for n in range(other_first, other_last + 1)],
          f"hovering {other} lights its lines: {ids(driver, '.line.hover')}")

    # The line that most nodes hold, which is marked by the smallest of them.
    def holding(n):
        return [name for name, span in lines.items() if span[0] <= n <= span[1]]
    line = max(range(1, 30), key=lambda n: len(holding(n)))
    smallest = min(holding(line), key=lambda name: (lines[name][1] - lines[name][0], name))
    driver.find_element(By.ID, f"L{line}").click()
    check(ids(driver, "g.node.chosen") == [smallest],
          f"a click on L{line} marks {smallest}: {ids(driver, 'g.node.chosen')}")
    check(ids(driver, ".line.chosen") == [f"L{line}"], "and the line itself")

    # For the picture: a node in the middle, chosen.
    node = sorted(lines, key=lambda name: lines[name])[len(lines) // 2]
    driver.set_window_size(1400, 1000)
    driver.find_element(By.ID, node).click()
    driver.execute_script("window.scrollTo(0, 0)")
    driver.save_screenshot(screenshot)


def main():
    quillmoss, examples, chromium, chromedriver, screenshot = sys.argv[1:6]
    with tempfile.TemporaryDirectory() as scratch:
        site = os.path.join(scratch, "report")
        result = subprocess.run([quillmoss, "--report", "--format", "html", "--out", site,
                                 "--threshold", "ccm=3", examples], capture_output=True, text=True)
        check(result.returncode == 1, f"the report is written: {result.stderr}")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--window-size=1400,900", "--user-data-dir=" + scratch + "/profile"):
            options.add_argument(argument)
        driver = webdriver.Chrome(service=Service(executable_path=chromedriver), options=options)
        try:
            check_index(driver, site)
            check_page(driver, site, screenshot)
            errors = [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
            check(errors == [], f"no script errors: {errors}")
        finally:
            driver.quit()
    return outcome()


if __name__ == "__main__":
    sys.exit(main())
