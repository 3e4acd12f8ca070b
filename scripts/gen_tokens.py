#!/usr/bin/env python3
"""Writes trading/infrastructure/token_wire_strings_generated.inc.

Every token id of tokens_enum.h that has no string in token_wire_strings_given.inc gets a
random wire string. The seed is fixed, so running the script again writes the same file.
A string is kept only when it obeys the rules every wire string obeys:
  - 9 to 31 characters from "!" to "{" (codes 33 to 123);
  - different from every other string, and not the beginning of another (nor another of it);
  - no framing marker inside, in any letter case.
Most strings have 26 characters; a few ids get other lengths so that the table keeps
the same mix of lengths as the server's own table.

Usage: scripts/gen_tokens.py            (rewrites the file)
       scripts/gen_tokens.py --check    (exit 1 when the committed file differs)
"""

import pathlib
import random
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDER = ROOT / "trading" / "infrastructure"
ENUM = FOLDER / "tokens_enum.h"
GIVEN = FOLDER / "token_wire_strings_given.inc"
OUTPUT = FOLDER / "token_wire_strings_generated.inc"

SEED = 20240307
MARKERS = ["s?<", "&h,", "g)_", "+3!", "!&ns&!", "%$#invalid", "r,@"]
ALPHABET = [chr(c) for c in range(33, 124)]
# Lengths other than 26 handed out to generated ids (the given strings bring 24, 24 and 25).
OTHER_LENGTHS = [9, 21, 22, 24, 25, 27, 28, 29, 31, 27, 28, 31]


def read_ids():
    return [int(m) for m in re.findall(r"^\s+\w+ = (\d+),$", ENUM.read_text(), re.M)]


def read_given():
    pairs = re.findall(r'^\{(\d+), R"~\((.*)\)~"\},$', GIVEN.read_text(encoding="latin-1"), re.M)
    return {int(i): s for i, s in pairs}


def acceptable(candidate, taken):
    lowered = candidate.lower()
    if any(m in lowered for m in MARKERS):
        return False
    for other in taken:
        if other.startswith(candidate) or candidate.startswith(other):
            return False
    return True


def generate():
    ids = read_ids()
    given = read_given()
    missing = [i for i in ids if i not in given]
    rng = random.Random(SEED)
    lengths = {i: 26 for i in missing}
    for i, length in zip(rng.sample(missing, len(OTHER_LENGTHS)), OTHER_LENGTHS):
        lengths[i] = length
    taken = list(given.values())
    made = {}
    for i in missing:
        while True:
            candidate = "".join(rng.choice(ALPHABET) for _ in range(lengths[i]))
            if acceptable(candidate, taken):
                break
        taken.append(candidate)
        made[i] = candidate
    lines = [
        "// Written by scripts/gen_tokens.py (fixed seed); do not edit by hand.",
        "// Wire strings of the ids that the server's protocol leaves to this library.",
    ]
    for i in missing:
        lines.append('{%d, R"~(%s)~"},' % (i, made[i]))
    return "\n".join(lines) + "\n"


def main():
    text = generate()
    if "--check" in sys.argv[1:]:
        current = OUTPUT.read_text(encoding="latin-1") if OUTPUT.exists() else ""
        sys.exit(0 if current == text else 1)
    OUTPUT.write_text(text, encoding="latin-1")


if __name__ == "__main__":
    main()
