#!/usr/bin/python3
"""Writes the Debian changelog of the package from CHANGELOG.md.

Usage: debian-changelog.py CHANGELOG.md PACKAGE VERSION OUT

Each "## VERSION (YYYY-MM-DD)" section of CHANGELOG.md becomes one entry; its
list items become the entry's lines. The first section must be VERSION, the
build's version, so a package never ships a changelog that names another.
"""
import datetime
import re
import sys
import textwrap

MAINTAINER = "Equipo de TransHorvexValencia <transhorvexvalencia@example.org>"


def main() -> None:
    if len(sys.argv) != 5:
        sys.exit("usage: debian-changelog.py CHANGELOG.md PACKAGE VERSION OUT")
    source, package, version, out = sys.argv[1:]
    text = open(source, encoding="utf-8").read()
    sections = re.findall(r"^## (\S+) \((\d{4}-\d\d-\d\d)\)\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not sections:
        sys.exit(f"{source}: no section \"## VERSION (YYYY-MM-DD)\"")
    if sections[0][0] != version:
        sys.exit(f"{source}: the first section is {sections[0][0]}, the build's version is {version}")
    entries = []
    for number, date, body in sections:
        items = [re.sub(r"\s+", " ", item).strip() for item in re.findall(r"^- (.*?)(?=^- |^\S|\Z)", body, re.M | re.S)]
        lines = []
        for item in items or ["Nueva versión."]:
            lines += textwrap.wrap(item, 76, initial_indent="  * ", subsequent_indent="    ")
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(hour=12, tzinfo=datetime.timezone.utc)
        stamp = day.strftime("%a, %d %b %Y %H:%M:%S +0000")
        entries.append(f"{package} ({number}) unstable; urgency=medium\n\n" + "\n".join(lines) +
                       f"\n\n -- {MAINTAINER}  {stamp}\n")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(entries))


if __name__ == "__main__":
    main()
