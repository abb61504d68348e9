#!/usr/bin/env python3
"""Checks docs/HACKING.md against the tree: every file and folder it names exists, and it names
every start-up and end call of src/app/main.cpp.

Usage: HackingTest.py <source tree>. Names in backticks that start with a folder of the tree
count as paths (globs must match); placeholders (<Name>) and the recipes' example plug-in are
not files.
"""
import glob
import os
import re
import sys

TREE_FOLDERS = ("src/", "include/", "tests/", "examples/", "bench/", "fuzz/", "scripts/",
                "data/", "docs/", ".ci/")
EXAMPLE_NAMES = ("UpperCaseNames",)


def backticked(text):
    return set(re.findall(r"`([^`\s]+)`", text))


def named_paths(text):
    for name in backticked(text):
        if not name.startswith(TREE_FOLDERS) and name not in ("README.md", "CMakeLists.txt"):
            continue
        if "<" in name or any(example in name for example in EXAMPLE_NAMES):
            continue
        yield name


def missing_paths(root, text):
    return sorted(name for name in named_paths(text)
                  if not glob.glob(os.path.join(root, name)))


def unnamed_main_calls(main_source, text):
    calls = set(re.findall(r"\b(\w+_(?:Initialize|Finalize))\(\)", main_source))
    return sorted(calls - backticked(text))


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def main():
    root = sys.argv[1]
    text = read(os.path.join(root, "docs", "HACKING.md"))
    faults = [f"docs/HACKING.md names {name}, which is not in the tree"
              for name in missing_paths(root, text)]
    faults += [f"docs/HACKING.md does not name {call}, which src/app/main.cpp calls"
               for call in unnamed_main_calls(read(os.path.join(root, "src/app/main.cpp")), text)]
    for fault in faults:
        print(fault)
    checked = len(set(named_paths(text)))
    print(f"{checked} paths named, {len(faults)} faults")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
