#!/usr/bin/env bash
# Rebuilds the case_* files of fuzz/corpus/ from the end-to-end cases: for each case whose
# first argument names a source file in its in/ directory, one fuzz input made of the
# command-line byte (as many argument words as the case has, at most 6; the source and output
# names the fuzz target chooses for choice 0) and the source. A symbol file that the source
# loads with a symbols directive and that the case ships is appended after the separator
# line, and the directive is renamed to the file the fuzz target writes. The hand-written
# seed_* files stay as they are. Cases with generated inputs keep only what in/ holds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

python3 - "$root" <<'EOF'
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
corpus = root / "fuzz" / "corpus"
corpus.mkdir(exist_ok=True)
for old in corpus.glob("case_*"):
    old.unlink()

separator = b"\n%%SYMS%%\n"
symbols_line = re.compile(rb"^\.symbols.(.*?)(\r?)$", re.M)
made = 0
for case in sorted((root / "tests" / "cases").glob("*/")):
    args_file = case / "args"
    if not args_file.is_file():
        continue
    words = args_file.read_bytes().split(b"\n")[:-1]
    if not words:
        continue
    # Only a source the case ships: an absolute name (a device, /proc) is no input of its own.
    source_name = words[0].decode("latin-1")
    source_file = case / "in" / source_name
    if source_name.startswith("/") or not source_file.is_file():
        continue
    source = source_file.read_bytes()
    symbols = b""
    for match in symbols_line.finditer(source):
        sym_file = case / "in" / match.group(1).decode("latin-1")
        if sym_file.is_file() and "/" not in match.group(1).decode("latin-1"):
            symbols = sym_file.read_bytes()
            break
    if symbols:
        source = symbols_line.sub(rb".symbols syms.SYM\2", source)
        if not source.endswith(b"\n"):
            source += b"\n"
        source += separator[1:] + symbols
    choice = min(len(words), 6) - 1
    (corpus / ("case_" + case.name)).write_bytes(bytes([choice]) + source)
    made += 1
print(f"{made} case inputs written to {corpus}")
EOF
