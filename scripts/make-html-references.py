#!/usr/bin/env python3
"""Writes the table of HTML's named character references that page titles are decoded with.

The committed src/Features/Places/HtmlNamedReferences.cpp was made with this script from the table
Python's standard library carries (html.entities.html5, the names and characters of the HTML standard);
run it again only when that table grows. Each name is written as it follows the "&": with its ";", or
without one for the few that browsers also read unterminated.
"""
import html.entities
import shutil
import subprocess
from pathlib import Path

TARGET = Path(__file__).resolve().parent.parent / "src/Features/Places/HtmlNamedReferences.cpp"

HEADER = """\
// Made by scripts/make-html-references.py; run it again instead of editing this file.
#include "Features/Places/HtmlNamedReferences.h"

namespace vorla::html {

namespace {

// Sorted by name, byte by byte.
constexpr NamedReference references[] = {
"""

FOOTER = """\
};

} // namespace

std::span<const NamedReference> namedReferences() {
    return references;
}

} // namespace vorla::html
"""


def entry(name: str, characters: str) -> str:
    codes = [ord(character) for character in characters] + [0]
    return '    {"%s", 0x%X, 0x%X},\n' % (name, codes[0], codes[1])


def main() -> None:
    table = html.entities.html5
    assert all(1 <= len(characters) <= 2 for characters in table.values())
    rows = "".join(entry(name, table[name]) for name in sorted(table, key=lambda name: name.encode()))
    TARGET.write_text(HEADER + rows + FOOTER, encoding="utf-8")
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", str(TARGET)], check=True)


if __name__ == "__main__":
    main()
