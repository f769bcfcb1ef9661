#!/usr/bin/env python3
"""Checks editors/vscode without VS Code: its JSON files read, the files they name exist, every pattern
of the grammar compiles, and the grammar marks the command word of an event; node checks the script's
syntax where it is installed."""
import json
import pathlib
import re
import shutil
import subprocess
import sys

folder = pathlib.Path(sys.argv[1])
package = json.loads((folder / "package.json").read_text(encoding="utf-8"))
language = package["contributes"]["languages"][0]
grammar_entry = package["contributes"]["grammars"][0]
assert grammar_entry["language"] == language["id"], "the grammar is for the extension's language"
json.loads((folder / language["configuration"]).read_text(encoding="utf-8"))
grammar = json.loads((folder / grammar_entry["path"]).read_text(encoding="utf-8"))
assert grammar["scopeName"] == grammar_entry["scopeName"]
assert (folder / package["main"]).is_file()


def patterns(node):
    if isinstance(node, dict):
        for key in ("match", "begin", "end"):
            if key in node:
                yield node[key]
        for value in node.values():
            yield from patterns(value)
    elif isinstance(node, list):
        for value in node:
            yield from patterns(value)


for pattern in patterns(grammar):
    re.compile(pattern)

event = re.compile(grammar["repository"]["event"]["begin"])
found = event.search("    <EVT><TXT>대사</TXT><TXT>안녕</TXT></EVT>")
assert found and found.group(7) == "대사", "the first TXT of an EVT is its command word"
script = re.compile(grammar["repository"]["script"]["match"]).search('<SCRIPT NAME="Game_First">')
assert script and script.group(6) == "Game_First"

if shutil.which("node"):
    subprocess.run(["node", "--check", str(folder / package["main"])], check=True)
print("editors/vscode: well-formed")
