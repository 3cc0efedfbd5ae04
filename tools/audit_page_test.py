#!/usr/bin/env python3
"""The audit's HTML page, checked in a real browser (Debian's Chromium).

Renders the page of the hostile fixture fleet (run in its directory, so
that the page names the file alike everywhere), then checks:
  - the page is byte for byte the kept one (tools/testdata/hostile_fleet.html,
    which the Windows builds' test compares with too);
  - its policy allows no script and no network load, and names the hash of
    the page's own style;
  - in the DOM Chromium built: the counts, every listed row once and no ok
    row, the groups and their rows, the planted hostile names present as
    text, no element or attribute injected, and no external resource;
  - a screenshot made the same way is not blank, nor is the guide's.

    audit_page_test.py MACHINE_ID TESTDATA_DIR GUIDE_SCREENSHOT [--update-screenshot]

Exits 77 (skipped) where Chromium is not installed.
"""
import base64
import hashlib
import html.parser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

EXPECTED_COUNTS = {"malformed": 1, "not-hwid": 0, "cloned-volume": 2,
                   "shared-identifier": 4, "duplicate": 2, "ok": 2}
# Group number: the input lines of its rows.
EXPECTED_GROUPS = {1: [3, 4], 2: [5, 6], 3: [7, 8], 4: [9, 10]}
LISTED_LINES = [11, 3, 4, 5, 6, 7, 8, 9, 10]  # malformed first, then the groups
OK_LINES = [2, 12]
HOSTILE = ["<img src=x onerror=alert(1)>", "</table><script>alert(1)</script>",
           '"><svg onload=alert(1)>']
# The only elements the page writes.
ALLOWED = {"html", "head", "meta", "title", "style", "body", "h1", "h2", "p", "code",
           "section", "table", "thead", "tbody", "tr", "th", "td", "div", "span", "mark",
           "details", "summary", "svg", "text", "rect", "sup", "strong"}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Dom(html.parser.HTMLParser):
    """The elements, and for each table body row its cells' text and the
    <details> group it is in."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements, self.attributes, self.text = [], [], []
        self.rows, self.cell, self.summary, self.group = [], None, None, None
        self.glance = {}
        self.in_tbody = False
        self.in_summary = False

    def handle_starttag(self, tag, attrs):
        self.elements.append(tag)
        self.attributes.extend((tag, name, value) for name, value in attrs)
        if tag == "tbody":
            self.in_tbody = True
        elif tag == "tr" and self.in_tbody:
            self.rows.append({"cells": [], "group": self.group})
        elif tag in ("td", "th") and self.in_tbody:
            self.cell = []
        elif tag == "summary":
            self.in_summary, self.summary = True, []
        elif tag == "details":
            self.group = None

    def handle_endtag(self, tag):
        if tag == "tbody":
            self.in_tbody = False
        elif tag in ("td", "th") and self.cell is not None:
            self.rows[-1]["cells"].append("".join(self.cell))
            self.cell = None
        elif tag == "summary":
            self.in_summary = False
            match = re.match(r"Group (\d+): (\d+) rows", "".join(self.summary))
            self.group = int(match.group(1)) if match else None
        elif tag == "details":
            self.group = None

    def handle_data(self, data):
        self.text.append(data)
        if self.cell is not None:
            self.cell.append(data)
        if self.in_summary:
            self.summary.append(data)


def chromium_flags(profile):
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses root
    return flags


def not_blank(png_path):
    """True when the PNG's pixels are not all alike."""
    data = open(png_path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    pixels = zlib.decompress(idat)
    return len(set(pixels)) > 16


def check_dom(dom):
    injected = [tag for tag in dom.elements if tag not in ALLOWED]
    if injected:
        fail(f"elements the page does not write: {injected}")
    if dom.elements.count("svg") != 1:
        fail("one chart, one svg")
    for tag, name, value in dom.attributes:
        if name.startswith("on") or name in ("src", "href", "srcset", "action", "data"):
            fail(f"attribute {name}={value!r} on <{tag}>")
    text = "".join(dom.text)
    for name in HOSTILE:
        if name not in text:
            fail(f"the hostile name {name!r} is not shown as text")
    for escape in ("\\x01", "\\u202E", "\\xFF", "\\x0D"):
        if escape not in text:
            fail(f"{escape} is not shown")

    glance = {row["cells"][0]: int(row["cells"][1]) for row in dom.rows
              if row["cells"] and row["cells"][0] in EXPECTED_COUNTS}
    if glance != EXPECTED_COUNTS:
        fail(f"counts {glance}, expected {EXPECTED_COUNTS}")
    listed = [row for row in dom.rows if row["cells"] and row["cells"][0].isdigit()]
    lines = [int(row["cells"][0]) for row in listed]
    if lines != LISTED_LINES:
        fail(f"listed lines {lines}, expected {LISTED_LINES} (each once, no ok row)")
    if any(line in lines for line in OK_LINES):
        fail("an ok row is listed")
    groups = {}
    for row in listed:
        if row["group"] is not None:
            groups.setdefault(row["group"], []).append(int(row["cells"][0]))
    if groups != EXPECTED_GROUPS:
        fail(f"groups {groups}, expected {EXPECTED_GROUPS}")


def main():
    machine_id, testdata, guide_screenshot = map(os.path.abspath, sys.argv[1:4])
    update = "--update-screenshot" in sys.argv[4:]
    chromium = shutil.which("chromium")
    if not chromium:
        print("skipped: chromium is not installed")
        sys.exit(77)
    run = subprocess.run([machine_id, "audit", "--format", "html", "hostile_fleet.csv"],
                         cwd=testdata, capture_output=True, check=False)
    if run.returncode != 1:
        fail(f"audit exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    page = run.stdout
    if page != open(os.path.join(testdata, "hostile_fleet.html"), "rb").read():
        fail("the page differs from tools/testdata/hostile_fleet.html")
    text = page.decode("utf-8")
    style = re.search(r"<style>(.*?)</style>", text, re.S).group(1)
    digest = base64.b64encode(hashlib.sha256(style.encode()).digest()).decode()
    policy = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', text)
    if not policy or policy.group(1) != (f"default-src 'none'; style-src 'sha256-{digest}'; "
                                         "base-uri 'none'; form-action 'none'"):
        fail(f"policy {policy and policy.group(1)!r}, style hash sha256-{digest}")

    with tempfile.TemporaryDirectory() as work:
        page_path = os.path.join(work, "page.html")
        with open(page_path, "wb") as out:
            out.write(page)
        flags = chromium_flags(os.path.join(work, "profile"))
        dom = subprocess.run([chromium, *flags, "--dump-dom", "file://" + page_path],
                             capture_output=True, check=False, timeout=120)
        if dom.returncode != 0 or b"</html>" not in dom.stdout:
            fail(f"chromium exited {dom.returncode}: {dom.stderr[-2000:]!r}")
        parsed = Dom()
        parsed.feed(dom.stdout.decode("utf-8"))
        check_dom(parsed)

        shot = os.path.join(work, "page.png")
        subprocess.run([chromium, *flags, "--window-size=1000,1500",
                        f"--screenshot={shot}", "file://" + page_path],
                       capture_output=True, check=False, timeout=120)
        if not os.path.exists(shot) or not not_blank(shot):
            fail("the screenshot is blank or missing")
        if update:
            shutil.copyfile(shot, guide_screenshot)
    if not not_blank(guide_screenshot):
        fail(f"{guide_screenshot} is blank")
    print("the page rendered in Chromium with every check passed")


if __name__ == "__main__":
    main()
